/*
 * Computes, checks and appends the XOR check value of a sentence. The check and both append
 * functions leave out the first character and sum through NMEAChecksumOf, so they agree as long as
 * the text holds no star of its own: the check stops at the first one.
 */
#include "comm/NMEAChecksum.h"

#include <cstdio>
#include <cstring>

unsigned char NMEAChecksumOf(const char* text, size_t length) {
  unsigned char sum = 0;
  for (size_t i = 0; i < length; ++i) sum ^= static_cast<unsigned char>(text[i]);
  return sum;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool EndOfLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

}  // namespace

bool NMEAChecksumValid(const char* line) {
  if (!line || !line[0]) return false;
  const char* star = std::strchr(line, '*');
  // A star first (noise on the line) leaves no text to sum.
  if (!star || star == line) return false;
  const int hi = HexDigit(star[1]);
  if (hi < 0) return false;
  int value;
  if (EndOfLine(star[2])) {
    value = hi;
  } else {
    const int lo = HexDigit(star[2]);
    if (lo < 0) return false;
    value = hi * 16 + lo;
  }
  return value == NMEAChecksumOf(line + 1, static_cast<size_t>(star - line - 1));
}

int NMEAAppendChecksumLine(char* text, size_t size, bool twoDigits) {
  if (text == nullptr || size == 0 || text[0] != '$') return -1;
  // Text with no terminator within size gives length equal to size, which the next test refuses.
  const size_t length = strnlen(text, size);
  if (length + 6 > size) return -1;  // "*hh\r\n" and the terminator
  const unsigned char sum = NMEAChecksumOf(text + 1, length - 1);
  std::snprintf(text + length, size - length, twoDigits ? "*%02X\r\n" : "*%X\r\n", sum);
  return sum;
}

bool NMEAAppendChecksum(char* text, size_t size) {
  const size_t len = std::strlen(text);
  // Room for the star, two digits and the terminator: 10 characters need a size of 14.
  if (len == 0 || len + 4 > size) return false;
  static const char hex[] = "0123456789ABCDEF";
  const unsigned char sum = NMEAChecksumOf(text + 1, len - 1);
  text[len] = '*';
  // High half first: a sum of 0x5A is written as 5, then A.
  text[len + 1] = hex[sum >> 4];
  text[len + 2] = hex[sum & 0x0F];
  text[len + 3] = '\0';
  return true;
}
