/*
 * Reads fields, numbers and times out of zero-terminated text, splits strings and paths, and
 * copies text into bounded buffers. The number readers go on to the first byte that does not fit,
 * and those with a Stop argument report that place so that the caller can continue from it. Bad
 * input raises no error but yields zero, a clamped value or an untouched output. strsep_r and
 * _tcstok_r write terminators into the string they split and keep their place in the caller's
 * lasts.
 */
#include "lib/TextParse.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "lib/UTF8.h"

// Fields count from 0, and the result is the length of Source whether or not the field exists.
// From "a,,c" field 1 gives an empty Destination, while field 3 leaves Destination as it was; both
// return 4.
size_t PExtractParameter(const char* Source, char* Destination, size_t dest_size, int DesiredFieldNumber) {
  if (Source == nullptr) return 0;
  const size_t length = std::strlen(Source);
  if (Destination == nullptr || dest_size == 0 || DesiredFieldNumber < 0) return length;
  const char* field = Source;
  for (int n = 0; n < DesiredFieldNumber; ++n) {
    field = std::strchr(field, ',');
    if (field == nullptr) return length;
    ++field;
  }
  size_t n = 0;
  while (field[n] != '\0' && field[n] != ',' && n + 1 < dest_size) {
    Destination[n] = field[n];
    ++n;
  }
  Destination[n] = '\0';
  return length;
}

// Takes no exponent: "1e3" gives 1 with Stop at the "e". Without digits the value is 0 and Stop
// lies after the blanks and sign, not back at Source.
double StrToDouble(const char* Source, const char** Stop) {
  if (Source == nullptr) {
    if (Stop) *Stop = Source;
    return 0;
  }
  const char* p = Source;
  while (*p == ' ' || *p == '\t' || *p == '+') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  // The first nine digits summed as an integer: the same double as summing
  // them in doubles (exact below 2^53), without the floating-point work a
  // digit that the e-reader's emulation does slowly.
  const char* digits = p;
  // Nine digits reach 999,999,999 at most, which fits 32 bits; a tenth could overflow, so the loop
  // in doubles takes over from there.
  unsigned whole = 0;
  while (*p >= '0' && *p <= '9' && p - digits < 9) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
  double value = whole;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    double scale = 10;
    while (*p >= '0' && *p <= '9') {
      // "12.25" adds 2 / 10 and then 5 / 100 to 12.
      value += (*p++ - '0') / scale;
      scale *= 10;
    }
  }
  if (Stop) *Stop = p;
  return negative ? -value : value;
}

double StrToDouble(char* Source, char** Stop) {
  const char* stop = nullptr;
  const double value = StrToDouble(static_cast<const char*>(Source), &stop);
  if (Stop) *Stop = const_cast<char*>(stop);
  return value;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

double HexStrToDouble(const char* Source, const char** Stop) {
  if (Source == nullptr) {
    if (Stop) *Stop = Source;
    return 0;
  }
  const char* p = Source;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  double value = 0;
  // "1F" gives 1 * 16 + 15 = 31. Long input loses low digits to rounding instead of wrapping
  // around.
  for (int d; (d = HexDigit(*p)) >= 0; ++p) value = value * 16 + d;
  if (Stop) *Stop = p;
  return negative ? -value : value;
}

int HexStrToInt(const char* Source) {
  if (Source == nullptr) return 0;
  unsigned value = 0;
  // Takes neither blanks nor a sign: " 1F" gives 0. Past eight digits the first ones are shifted
  // out, and "FFFFFFFF" comes back as -1.
  for (int d; (d = HexDigit(*Source)) >= 0; ++Source) value = (value << 4) | static_cast<unsigned>(d);
  return static_cast<int>(value);
}

namespace {

// Decimal integer at p, clamped to [0, limit]; advances p.
int ReadTimePart(const char*& p, int limit) {
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    // Once past the limit the value stops growing, so it cannot overflow, but the digits are still
    // skipped. With limit 23, "12345" stops at 123, returns 23 and leaves p after the 5.
    if (value <= limit) value = value * 10 + (*p - '0');
    ++p;
  }
  return value > limit ? limit : static_cast<int>(value);
}

}  // namespace

// Parts that are not reached keep the caller's values: "7:5" sets Hour to 7 and Min to 5 and
// leaves Sec alone, so the caller should set defaults first.
void StrToTime(const char* szString, int* Hour, int* Min, int* Sec) {
  if (szString == nullptr) return;
  const char* p = szString;
  const int h = ReadTimePart(p, 23);
  if (Hour) *Hour = h;
  if (*p != ':') return;
  ++p;
  const int m = ReadTimePart(p, 59);
  if (Min) *Min = m;
  if (Sec == nullptr || *p != ':') return;
  ++p;
  *Sec = ReadTimePart(p, 59);
}

char* _tcstok_r(char* p, const char* delim, char** lasts) { return strtok_r(p, delim, lasts); }

// Unlike strtok_r it returns empty fields: "a,,b" gives "a", "", "b" and then null. A null lasts
// marks that the final field has been handed out.
char* strsep_r(char* s, const char* delim, char** lasts) {
  if (s == nullptr) {
    s = *lasts;
    if (s == nullptr) return nullptr;
  }
  char* end = std::strpbrk(s, delim);
  if (end != nullptr) {
    *end = '\0';
    *lasts = end + 1;
  } else {
    *lasts = nullptr;
  }
  return s;
}

void TrimRight(char* str) {
  if (str == nullptr) return;
  // isspace is defined only for unsigned char values and EOF, hence the cast in the loop.
  size_t n = std::strlen(str);
  while (n > 0 && std::isspace(static_cast<unsigned char>(str[n - 1]))) --n;
  str[n] = '\0';
}

// numofchars does not count the terminator, so dest needs numofchars + 1 bytes.
void ZV_tcsncpy_internal(char* dest, const char* src, size_t numofchars) {
  CopyTruncateString(dest, numofchars + 1, (src != nullptr) ? src : "");
}

const char* WindAngleToText(double angle) {
  // Each entry spans 11.25 degrees, so a name covers 22.5 degrees centred on its direction, and N
  // holds both the first and the last entry. An angle of 100 gives index 8, "E".
  static const char* const names[32] = {
      "N", "NNE", "NNE", "NE", "NE", "ENE", "ENE", "E", "E", "ESE", "ESE", "SE", "SE", "SSE", "SSE", "S",
      "S", "SSW", "SSW", "SW", "SW", "WSW", "WSW", "W", "W", "WNW", "WNW", "NW", "NW", "NNW", "NNW", "N"};
  // NaN fails every comparison; infinity has no direction either.
  if (!(angle >= 0) || std::isinf(angle)) return "---";
  if (angle >= 360) angle = std::fmod(angle, 360.0);
  int i = static_cast<int>(angle / 11.25);
  if (i > 31) i = 31;
  return names[i];
}

// "C:/maps/alps.v2.txt" splits into "C:", "/maps/", "alps.v2" and ".txt": dir keeps its last
// separator and ext its dot. An output that is null or of size 0 is skipped.
void ZV_tsplitpath(const char* path, char* drv, size_t drvSize, char* dir, size_t dirSize, char* name,
                   size_t nameSize, char* ext, size_t extSize) {
  auto put = [](char* out, size_t size, const char* from, size_t length) {
    if (out == nullptr || size == 0) return;
    const size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(out, from, n);
    out[n] = '\0';
    // The cut above counts bytes and may split a character, whose leftover bytes are dropped here.
    CropIncompleteUTF8(out);
  };
  if (path == nullptr) path = "";
  const char* p = path;
  if (p[0] != '\0' && p[1] == ':') {
    put(drv, drvSize, p, 2);
    p += 2;
  } else {
    put(drv, drvSize, "", 0);
  }
  // A later ':' ends the scan.
  const char* end = p;
  while (*end != '\0' && *end != ':') ++end;
  const char* lastSep = nullptr;
  for (const char* q = p; q < end; ++q) {
    if (*q == '/' || *q == '\\') lastSep = q;
  }
  const char* base = lastSep != nullptr ? lastSep + 1 : p;
  put(dir, dirSize, p, static_cast<size_t>(base - p));
  const char* dot = nullptr;
  // Searched only after the last separator, so a dot in a directory name does not start an
  // extension.
  for (const char* q = base; q < end; ++q) {
    if (*q == '.') dot = q;
  }
  if (dot == nullptr) dot = end;
  put(name, nameSize, base, static_cast<size_t>(dot - base));
  put(ext, extSize, dot, static_cast<size_t>(end - dot));
}

namespace {

// Returns the length of src capped at limit, not the bytes written: with size and limit 4,
// "abcdef" returns 4 though dst holds at most 3 bytes and the terminator.
int BoundedCopy(const char* src, char* dst, int size, int limit) {
  if (dst == nullptr || size <= 0) return 0;
  if (src == nullptr) src = "";
  CopyTruncateString(dst, static_cast<size_t>(size), src);
  const size_t length = std::strlen(src);
  return length < static_cast<size_t>(limit) ? static_cast<int>(length) : limit;
}

}  // namespace

int TCHAR2usascii(const char* src, char* dst, int outSize) { return BoundedCopy(src, dst, outSize, outSize); }
int TCHAR2ascii(const char* src, char* dst, int outSize) { return BoundedCopy(src, dst, outSize, outSize); }
int ascii2TCHAR(const char* src, char* dst, int outSize) { return BoundedCopy(src, dst, outSize, outSize); }
int utf2TCHAR(const char* src, char* dst, int outSize) { return BoundedCopy(src, dst, outSize, outSize); }
// The limit of maxChars - 1 leaves the terminator out of the count, unlike in the four functions
// above.
int TCHAR2utf(const char* src, char* dst, int maxChars) { return BoundedCopy(src, dst, maxChars, maxChars - 1); }
