// Field scanning for server log lines, by hand and without copying.
//
// The log formats are read field by field with the rules of the C library's
// scanf conversions, so a line is accepted or ignored exactly as such a
// format would decide:
//   ScanInt    like %d: skips white space (' ' \t \n \v \f \r), takes an
//              optional sign and at least one digit. A value beyond the int
//              range saturates at INT_MIN / INT_MAX, so hostile numbers give
//              a fixed, in-range result.
//   ScanChar   a literal character of the format (no white space skipped).
//   ScanToken  like %s: skips white space, then takes one or more bytes up
//              to the next white space or the end of the text. Nothing is
//              copied; the token is returned as pointer and length.
//
//   const char* p = line;
//   int minutes, seconds;
//   if (ScanInt(p, &minutes) && ScanChar(p, ':') && ScanInt(p, &seconds)) ...
//
// Each function advances p past what it read and returns false when the
// field cannot be read (p is then unspecified).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace logfields {

// The class of each byte: 1 white space (' ' \t \n \v \f \r), 2 the end of
// the text, 0 any other byte; one table read per byte scanned.
struct ByteClasses {
  unsigned char of[256];
};
constexpr ByteClasses MakeByteClasses() {
  ByteClasses t{};
  t.of[0] = 2;
  for (int b = '\t'; b <= '\r'; ++b) t.of[b] = 1;
  t.of[static_cast<unsigned char>(' ')] = 1;
  return t;
}
inline constexpr ByteClasses kByteClasses = MakeByteClasses();

inline bool IsSpace(unsigned char c) { return kByteClasses.of[c] == 1; }

inline void SkipSpace(const char*& p) {
  while (kByteClasses.of[static_cast<unsigned char>(*p)] == 1) ++p;
}

inline bool ScanInt(const char*& p, std::int32_t* out) {
  SkipSpace(p);
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  // Magnitudes past 2^31 are held at 2^31, so the sum never overflows.
  std::int64_t value = 0;
  do {
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    ++p;
  } while (*p >= '0' && *p <= '9');
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  *out = static_cast<std::int32_t>(value);
  return true;
}

inline bool ScanChar(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

inline bool ScanToken(const char*& p, const char** start, std::size_t* len) {
  SkipSpace(p);
  const char* s = p;
  while (kByteClasses.of[static_cast<unsigned char>(*p)] == 0) ++p;
  if (p == s) return false;
  *start = s;
  *len = static_cast<std::size_t>(p - s);
  return true;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The stamp as the server prints it, "%3i:%i%i " with fewer than 1000
// minutes: minutes right-aligned in three columns, ':', two digits and a
// space. "%d:%d" reads such a stamp as its digits and ends at column 6.
// Stops at the first byte that does not fit, so a short text is not read
// past its end.
inline bool IsServerStamp(const char* s) {
  return ((s[0] == ' ' && (s[1] == ' ' || IsDigit(s[1]))) || (IsDigit(s[0]) && IsDigit(s[1]))) &&
         IsDigit(s[2]) && s[3] == ':' && IsDigit(s[4]) && IsDigit(s[5]) && s[6] == ' ';
}

// "%d:%d": the time stamp at the head of a line, as game seconds
// (minutes * 60 + seconds) held within the int range.
inline bool ScanTime(const char*& p, std::int32_t* time) {
  if (IsServerStamp(p)) {
    const int minutes = (p[0] == ' ' ? 0 : (p[0] - '0') * 100) + (p[1] == ' ' ? 0 : (p[1] - '0') * 10) +
                        (p[2] - '0');
    *time = minutes * 60 + (p[4] - '0') * 10 + (p[5] - '0');
    p += 6;
    return true;
  }
  std::int32_t minutes = 0, seconds = 0;
  if (!ScanInt(p, &minutes) || !ScanChar(p, ':') || !ScanInt(p, &seconds)) return false;
  std::int64_t t = static_cast<std::int64_t>(minutes) * 60 + seconds;
  if (t > INT32_MAX) t = INT32_MAX;
  if (t < INT32_MIN) t = INT32_MIN;
  *time = static_cast<std::int32_t>(t);
  return true;
}

// "%d:%d%s": the time stamp and the keyword of a line.
inline bool ScanHead(const char*& p, std::int32_t* time, const char** keyword,
                     std::size_t* keywordLen) {
  return ScanTime(p, time) && ScanToken(p, keyword, keywordLen);
}

}  // namespace logfields
