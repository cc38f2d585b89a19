#include "Text.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace fw {

std::size_t CopyText(char* dst, std::size_t cap, std::string_view src) {
  if (cap == 0) return 0;
  std::size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
  if (n) std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
  return n;
}

std::size_t FieldLength(const char* field, std::size_t cap) {
  const void* end = std::memchr(field, '\0', cap);
  return end ? static_cast<const char*>(end) - field : cap;
}

bool StoreText(char* dst, std::size_t cap, std::string_view text) {
  if (cap == 0 || text == std::string_view(dst, FieldLength(dst, cap))) return false;
  // Cut as CopyText cuts; a text taken from the field itself may overlap it.
  const std::size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
  if (n) std::memmove(dst, text.data(), n);
  std::memset(dst + n, 0, cap - n);
  return true;
}

std::string ErrorText(int error) {
  char buf[256];
  // The GNU form: the words may be a constant of the library's, not buf.
  const char* text = strerror_r(error, buf, sizeof buf);
  return text ? std::string(text) : std::string("Unknown error ") + std::to_string(error);
}

bool Failed(int number, std::string* reason, int* error, const char* words) {
  *reason = words ? std::string(words) : ErrorText(number);
  if (error) *error = number;
  return false;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  out += static_cast<char>(std::filesystem::path::preferred_separator);
  out += name;
  return out;
}

}  // namespace fw
