// Field functions shared by the generic parser and the drivers.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "comm/NMEAChecksum.h"
#include "comm/NMEAParser.h"
#include "core/Globals.h"

bool NMEAParser::NMEAChecksum(const char* String) {
  if (!CheckSum) return true;
  return NMEAChecksumValid(String);
}

namespace {

bool EndOfText(char c) { return c == '\0' || c == '\r' || c == '\n'; }

}  // namespace

size_t NMEAParser::ExtractParameters(const char* src, char* dst, char** arr, size_t sz) {
  if (!src || !dst || !arr || sz == 0) return 0;
  // The copy stops at "*" and at the end of the line, and never exceeds the
  // line buffer a caller passes.
  size_t len = 0;
  while (len < NMEA_BUF_SIZE - 1 && src[len] != '*' && !EndOfText(src[len])) {
    dst[len] = src[len];
    ++len;
  }
  dst[len] = '\0';

  size_t count = 0;
  arr[count++] = dst;
  for (size_t i = 0; i < len && count < sz; ++i) {
    if (dst[i] == ',') {
      dst[i] = '\0';
      arr[count++] = dst + i + 1;
    }
  }
  // Text after the last field kept is dropped.
  if (count == sz) {
    char* last = arr[sz - 1];
    if (char* comma = std::strchr(last, ',')) *comma = '\0';
  }
  return count;
}

size_t NMEAParser::ValidateAndExtract(const char* src, char* dst, size_t dstsz, char** arr, size_t arrsz) {
  if (!src) return 0;
  const size_t len = strnlen(src, dstsz);
  if (len >= dstsz || len <= 6) return 0;
  if (!NMEAChecksum(src)) return 0;
  return ExtractParameters(src, dst, arr, arrsz);
}

void NMEAParser::ExtractParameter(const char* Source, char* Destination, size_t dstsize, int DesiredFieldNumber) {
  if (!Destination || dstsize == 0) return;
  Destination[0] = '\0';
  if (!Source || DesiredFieldNumber < 0) return;
  int field = 0;
  const char* p = Source;
  while (field < DesiredFieldNumber) {
    while (!EndOfText(*p) && *p != ',' && *p != '*') ++p;
    if (EndOfText(*p)) return;
    ++p;
    ++field;
  }
  size_t n = 0;
  while (!EndOfText(p[n]) && p[n] != ',' && p[n] != '*' && n + 1 < dstsize) {
    Destination[n] = p[n];
    ++n;
  }
  Destination[n] = '\0';
}

double NMEAParser::ParseAltitude(const char* value, const char* format) {
  if (!value || !format) return 0;
  double alt = std::strtod(value, nullptr);
  // Not a number, or one no instrument sends (a damaged field): 0, so that
  // nothing beyond the integers of the altitude checks enters the record.
  if (!(std::fabs(alt) <= kLargestMeasure)) return 0;
  if (format[0] == 'f' || format[0] == 'F') alt /= 3.281;
  return alt;
}

double MixedFormatToDegrees(double mixed) {
  const double degrees = std::trunc(mixed / 100.0);  // no integer cast: any number is safe
  return degrees + (mixed - degrees * 100.0) / 60.0;
}

double NorthOrSouth(double in, char code) { return code == 'S' ? -in : in; }

double EastOrWest(double in, char code) { return code == 'W' ? -in : in; }

bool NAVWarn(char c) { return c != 'A'; }
