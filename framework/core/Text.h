// Bounded text helpers for the fixed-width fields of the program.
//
// Every copy into a char[N] field goes through CopyText: it copies at most
// N-1 bytes, always terminates, and never writes past N. A text that does not
// fit is cut at N-1 bytes. Use the array overload wherever the destination is
// a real array, so the capacity cannot be given wrong.
//
//   char szName[32];
//   fw::CopyText(szName, someText);          // capacity from the array
//   fw::CopyText(buf, cap, someText);        // raw buffer of known size
//   fw::StoreText(szName, edited);           // an edited text back into its field
//   std::string p = fw::JoinPath(dir, "config.dmc");
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// Copies src into dst[0..cap), cut to cap-1 bytes and terminated. Returns
// the number of bytes copied (without the terminator). cap 0 writes nothing.
std::size_t CopyText(char* dst, std::size_t cap, std::string_view src);

template <std::size_t N>
std::size_t CopyText(char (&dst)[N], std::string_view src) {
  return CopyText(dst, N, src);
}

// Stores a text the operator may have edited into dst[0..cap). A text equal
// to the field's text (FieldText) writes nothing: the field keeps every byte,
// those after its terminator too. Any other text replaces the field whole:
// it is cut as CopyText cuts it and every byte after it is zero, so nothing
// of the old text stays behind it. True when the field was written.
bool StoreText(char* dst, std::size_t cap, std::string_view text);

template <std::size_t N>
bool StoreText(char (&dst)[N], std::string_view text) {
  return StoreText(dst, N, text);
}

// Length of a field that may lack its terminator: never reads past cap.
std::size_t FieldLength(const char* field, std::size_t cap);

template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, FieldLength(field, N));
}

// The words for an error number (errno) as strerror gives them, in the
// program's language, from any thread.
std::string ErrorText(int error);

// A failure told the way the layer's file calls tell theirs: *reason gets
// words (those of the error number when none are given), *error (when
// given) the number. Always false, to be returned at once.
bool Failed(int number, std::string* reason, int* error, const char* words = nullptr);

// dir + native separator + name. An empty dir is the working directory: it
// gives name alone, never a path from the root of the file system.
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace fw
