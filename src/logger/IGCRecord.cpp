/*
 * Formats IGC record lines and flight log names, and parses those names back into times. Fix and
 * turnpoint records share IGCCoordinate for their positions. LogFileName writes a long and a short
 * form, and the two parsers accept just those shapes, so IsOwnFlightLogName and LogFileDate agree
 * on which files count. The functions keep no state between calls.
 */
#include "logger/IGCRecord.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

const char kManufacturer[] = "XZV";

bool IsAssetChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a short-name character, -1 when it is none.
int StrictCharToNum(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 55;
  return -1;
}

bool HasIGCExtension(const char* name, size_t stem) { return strcasecmp(name + stem, ".IGC") == 0; }

// The pattern is matched before the numbers are taken, so atoi meets digits and stops at the next
// '-' or '.'. The outputs are set only when the pattern fits, and the day is checked against 31
// for any month.
bool ParseLongName(const char* name, int& year, int& month, int& day, int& k) {
  // dddd-dd-dd-XZV-AAA-dd.IGC
  if (strlen(name) != 25 || !HasIGCExtension(name, 21)) return false;
  static const char pattern[] = "dddd-dd-dd-MMM-AAA-dd";
  for (int i = 0; i < 21; i++) {
    const char c = name[i];
    switch (pattern[i]) {
      case 'd':
        if (!IsDigit(c)) return false;
        break;
      case 'A':
        if (!IsAssetChar(c)) return false;
        break;
      case 'M':
        // The manufacturer code starts at position 11 of the name.
        if (c != kManufacturer[i - 11]) return false;
        break;
      default:
        if (c != pattern[i]) return false;
    }
  }
  year = atoi(name);
  month = atoi(name + 5);
  day = atoi(name + 8);
  k = atoi(name + 19);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && k >= 1;
}

// Each field is one character, with letters going on from 10: '1' to '9' then 'A' to 'C' are the
// months, and 'V' is day 31. y is only the last digit of the year.
bool ParseShortName(const char* name, int& y, int& month, int& day, int& k) {
  // YMDXAAAK.IGC
  if (strlen(name) != 12 || !HasIGCExtension(name, 8)) return false;
  y = StrictCharToNum(name[0]);
  month = StrictCharToNum(name[1]);
  day = StrictCharToNum(name[2]);
  k = StrictCharToNum(name[7]);
  if (y < 0 || y > 9 || month < 1 || month > 12 || day < 1 || day > 31 || k < 1) return false;
  if (name[3] != 'X') return false;
  return IsAssetChar(name[4]) && IsAssetChar(name[5]) && IsAssetChar(name[6]);
}

}  // namespace

bool IsValidIGCChar(char ch) {
  const int c = static_cast<unsigned char>(ch);
  if (c < 32 || c > 126) return false;
  return strchr("!$*,\\^~", c) == nullptr;
}

// The last two characters are left alone as the line ending, so rec must already carry it. The
// early return also keeps len - 2 from wrapping below zero.
void CleanIGCRecord(char* rec) {
  const size_t len = strlen(rec);
  if (len <= 2) return;
  for (size_t i = 0; i < len - 2; i++) {
    if (!IsValidIGCChar(rec[i])) rec[i] = ' ';
  }
}

std::string IGCCoordinate(double value, bool longitude) {
  const bool negative = value < 0;
  if (!std::isfinite(value)) value = 0;
  // The whole value is rounded to thousandths of a minute before it is split, so the minutes can
  // never print as 60.000. 51.5 gives 3090000, which splits into 51 and 30000, or "5130000N".
  const long long thousandths = std::llround(std::fabs(value) * 60000.0);
  const long long degrees = thousandths / 60000;
  const long long minutes = thousandths % 60000;
  char out[16];
  if (longitude)
    snprintf(out, sizeof(out), "%03lld%05lld%c", degrees % 1000, minutes, negative ? 'W' : 'E');
  else
    snprintf(out, sizeof(out), "%02lld%05lld%c", degrees % 100, minutes, negative ? 'S' : 'N');
  return out;
}

std::string FormatBRecord(int hour, int minute, int second, double lat, double lon, double baro,
                          double gpsalt) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  // Rounded to the nearest metre; the pressure field holds "-9999" to "99999".
  // Limited before the conversion: an absurd altitude from an instrument
  // must not wrap into the other end of the field.
  const auto metres = [](double value, double low) {
    if (!std::isfinite(value)) return 0L;
    return std::lround(std::clamp(value, low, 99999.0));
  };
  const long p = metres(baro, -9999.0);
  const long g = metres(gpsalt, 0.0);
  char out[64];
  snprintf(out, sizeof(out), "B%02d%02d%02d%s%sA%05ld%05ld", hour, minute, second,
           IGCCoordinate(lat, false).c_str(), IGCCoordinate(lon, true).c_str(), p, g);
  return out;
}

std::string FormatCPoint(double lat, double lon, const char* name) {
  std::string rec = "C" + IGCCoordinate(lat, false) + IGCCoordinate(lon, true);
  for (const char* p = name ? name : ""; *p; ++p) rec += static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  return rec;
}

// Adding 55 puts 10 at 'A' and 35 at 'Z'. n must lie in 0 to 35 to give a digit or capital letter.
char NumToIGCChar(int n) {
  if (n < 10) return static_cast<char>(n + 48);
  return static_cast<char>(n + 55);
}

// '0' and characters outside the set both give 0, so unlike StrictCharToNum this cannot tell them
// apart.
int IGCCharToNum(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 55;
  return 0;
}

// Pilot "jo" with type "ls8" gives "JOL", and with both missing the code is "DUM". A one-letter
// pilot "j" without a type gives "JAM", as the copied terminator is replaced by 'A' in the loop.
void BuildAssetCode(const char* pilot, const char* aircraftType, char out[4]) {
  if (pilot == nullptr || pilot[0] == '\0') {
    out[0] = 'D';
    out[1] = 'U';
  } else {
    out[0] = pilot[0];
    out[1] = pilot[1];  // the terminator when the name has one character
  }
  out[2] = (aircraftType == nullptr || aircraftType[0] == '\0') ? 'M' : aircraftType[0];
  out[3] = '\0';
  for (int i = 0; i < 3; i++) {
    const char c = static_cast<char>(toupper(static_cast<unsigned char>(out[i])));
    out[i] = IsAssetChar(c) ? c : 'A';
  }
}

// For 15 March 2024, asset "ABC" and k = 2 the forms are "43FXABC2.IGC" and
// "2024-03-15-XZV-ABC-02.IGC". asset must have three characters, and the short form has room for k
// only up to 35.
std::string LogFileName(bool shortForm, int year, int month, int day, const char* asset, int k) {
  char out[64];
  if (shortForm)
    snprintf(out, sizeof(out), "%c%c%cX%c%c%c%c.IGC", NumToIGCChar(((year % 10) + 10) % 10), NumToIGCChar(month),
             NumToIGCChar(day), asset[0], asset[1], asset[2], NumToIGCChar(k));
  else
    snprintf(out, sizeof(out), "%04d-%02d-%02d-%s-%c%c%c-%02d.IGC", year, month, day, kManufacturer, asset[0],
             asset[1], asset[2], k);
  return out;
}

bool IsOwnFlightLogName(const char* name) {
  int y, m, d, k;
  return ParseLongName(name, y, m, d, k) || ParseShortName(name, y, m, d, k);
}

time_t LogFileDate(const char* name, int currentYear) {
  int year, month, day, k;
  if (!ParseLongName(name, year, month, day, k)) {
    int y;
    if (!ParseShortName(name, y, month, day, k)) return 0;
    // The single year digit is placed in the current decade, or the one before if that would lie
    // in the future. In 2024 a '4' means 2024 and a '9' means 2019.
    year = (currentYear / 10) * 10 + y;
    if (year > currentYear) year -= 10;
  }
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // The flight number stands in for the hour, so flights of one day sort in order.
  t.tm_hour = k;
  return timegm(&t);
}

// True when name2 has the earlier date; equal dates give false. Long and short names can be
// compared with each other.
bool LogFileIsOlder(const char* name1, const char* name2, int currentYear) {
  return LogFileDate(name2, currentYear) < LogFileDate(name1, currentYear);
}
