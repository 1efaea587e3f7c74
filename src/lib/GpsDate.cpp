/*
 * Turns calendar dates into day numbers, so that a GPS date can be moved on by whole roll-over
 * periods and turned back. The limit comes from an override packed into one atomic number, or else
 * from the compiler's date. A limit of year 0 switches the correction off.
 */
#include "lib/GpsDate.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr long kRolloverDays = 1024L * 7;

// __DATE__ is "Mmm dd yyyy".
CalendarDate BuildDate() {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char name[4] = {};
  CalendarDate d;
  if (sscanf(__DATE__, "%3s %d %d", name, &d.day, &d.year) != 3) return {};
  const char* at = strstr(months, name);
  d.month = at != nullptr ? static_cast<int>(at - months) / 3 + 1 : 0;
  return d;
}

std::atomic<long> earliestOverride{0};  // yyyymmdd, 0 for the build date

// Days since 1970-01-01 of a proleptic Gregorian date, and back; plain
// arithmetic, so no 32-bit time_t bounds the dates.
long DaysFromCivil(int y, int m, int d) {
  // Years begin in March here, which puts the leap day last: 1970-01-01 counts as month 10 of
  // 1969, gives era 4 and doe 135080, and so day 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month 0 is March; mp 10 and 11 are January and February of the next civil year.
  const long mp = (5 * doy + 2) / 153;
  CalendarDate out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
  return out;
}

}  // namespace

CalendarDate EarliestPlausibleDate() {
  // A single load yields the whole date, so a concurrent change cannot mix two: 20190407 splits
  // into 2019, 4 and 7.
  const long packed = earliestOverride.load();
  if (packed == 0) {
    static const CalendarDate build = BuildDate();
    return build;
  }
  return {static_cast<int>(packed / 10000), static_cast<int>(packed / 100 % 100), static_cast<int>(packed % 100)};
}

void SetEarliestPlausibleDate(CalendarDate date) {
  earliestOverride = date.year == 0 ? 0 : date.year * 10000L + date.month * 100L + date.day;
}

bool CorrectGpsWeekRollover(int& year, int& month, int& day) {
  if (year < 1980 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const CalendarDate earliest = EarliestPlausibleDate();
  if (earliest.year == 0) return false;
  const long limit = DaysFromCivil(earliest.year, earliest.month, earliest.day);
  // With a limit of 2019-01-01, 1999-08-22 gains 7168 days once and becomes 2019-04-07.
  long days = DaysFromCivil(year, month, day);
  if (days >= limit) return false;
  while (days < limit) days += kRolloverDays;
  const CalendarDate out = CivilFromDays(days);
  year = out.year;
  month = out.month;
  day = out.day;
  return true;
}
