/*
 * Tests, copies, trims and normalises byte strings in buffers that the caller owns;
 * DuplicateString alone hands over new memory. The StripRight forms that take an end or a length
 * only report where the text stops, while the one over a lone char* also cuts the string there.
 */
#include "lib/StringUtil.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

bool IsWhiteByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Zero is left out so that StripLeft stops at the terminator; bytes of 0x80 and above, as in
  // UTF-8 text, do not count.
  return u >= 1 && u <= 32;
}

char ToUpperASCII(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool StringEndsWith(const char* haystack, const char* needle) {
  const size_t h = std::strlen(haystack), n = std::strlen(needle);
  // The lengths are compared first, as haystack + h - n would otherwise point before the string.
  // An empty needle matches.
  return h >= n && std::memcmp(haystack + h - n, needle, n) == 0;
}

bool StringEndsWithIgnoreCase(const char* haystack, const char* needle) {
  const size_t h = std::strlen(haystack), n = std::strlen(needle);
  return h >= n && strncasecmp(haystack + h - n, needle, n) == 0;
}

const char* StringAfterPrefix(const char* string, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return std::strncmp(string, prefix, n) == 0 ? string + n : nullptr;
}

const char* StringAfterPrefixCI(const char* string, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return strncasecmp(string, prefix, n) == 0 ? string + n : nullptr;
}

char* CopyString(char* dest, const char* src, size_t size) {
  if (size == 0) return dest;
  size_t n = 0;
  if (src != nullptr) {
    // Looks at no more than size - 1 bytes of src: size 4 and "abcdef" give "abc" and dest + 3. A
    // null src gives an empty string.
    n = strnlen(src, size - 1);
    std::memcpy(dest, src, n);
  }
  dest[n] = '\0';
  return dest + n;
}

void CopyASCII(char* dest, size_t dest_size, const char* src) {
  if (dest_size == 0) return;
  // The slot kept for the terminator. Dropped bytes use up no room, so an "é" between "a" and "b"
  // still leaves "ab" in a dest_size of 3.
  char* const last = dest + dest_size - 1;
  for (; *src != '\0' && dest < last; ++src) {
    if (static_cast<unsigned char>(*src) < 0x80) *dest++ = *src;
  }
  *dest = '\0';
}

char* CopyASCII(char* dest, size_t dest_size, const char* src, const char* src_end) {
  char* const end = dest + dest_size;
  for (; src < src_end && dest < end; ++src) {
    if (static_cast<unsigned char>(*src) < 0x80) *dest++ = *src;
  }
  // With no terminator written, this end is how the caller learns the length.
  return dest;
}

void CopyASCIIUpper(char* dest, size_t dest_size, const char* src) {
  if (dest_size == 0) return;
  char* const last = dest + dest_size - 1;
  for (; *src != '\0' && dest < last; ++src) {
    if (static_cast<unsigned char>(*src) < 0x80) *dest++ = ToUpperASCII(*src);
  }
  *dest = '\0';
}

const char* StripLeft(const char* p) {
  while (IsWhiteByte(*p)) ++p;
  return p;
}

const char* StripRight(const char* p, const char* end) {
  while (end > p && IsWhiteByte(end[-1])) --end;
  return end;
}

size_t StripRight(const char* p, size_t length) {
  while (length > 0 && IsWhiteByte(p[length - 1])) --length;
  return length;
}

size_t StripRight(char* p) {
  const size_t length = StripRight(p, std::strlen(p));
  p[length] = '\0';
  return length;
}

char* NormalizeSearchString(char* dest, size_t dest_size, const char* src) {
  if (dest_size == 0) return dest;
  char* const last = dest + dest_size - 1;
  for (; *src != '\0' && dest < last; ++src) {
    const char c = *src;
    // Everything else is dropped, spaces and UTF-8 bytes included: "St. Gallen 2" becomes
    // "STGALLEN2".
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) *dest++ = c;
    else if (c >= 'a' && c <= 'z') *dest++ = ToUpperASCII(c);
  }
  *dest = '\0';
  return dest;
}

char* DuplicateString(const char* p, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  // Copies by count, zero bytes too, so p must have length readable bytes.
  std::memcpy(copy, p, length);
  copy[length] = '\0';
  return copy;
}

void trim_inplace(std::string& s) {
  const char* blanks = " \r\t";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return;
  const size_t last = s.find_last_not_of(blanks);
  s = s.substr(first, last - first + 1);
}
