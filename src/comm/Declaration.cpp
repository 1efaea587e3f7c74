/*
 * Chooses the date and time for a declaration: the GPS's when they are plausible, the system
 * clock's otherwise.
 */
#include "comm/Declaration.h"

#include <ctime>

#include "core/NMEAInfo.h"

namespace {

DeclarationTime SystemUTC() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

}  // namespace

DeclarationTime DeclarationTimeOf(const NMEA_INFO& info) {
  const bool fix = !info.NAVWarning && info.SatellitesUsed > 0;
  if (!fix || info.Day < 1 || info.Day > 31 || info.Month < 1 || info.Month > 12) return SystemUTC();
  return {info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second};
}

DeclarationTime DeclarationTimeOrNow(const Declaration_t& decl) {
  if (decl.time.Month < 1 || decl.time.Month > 12) return SystemUTC();
  return decl.time;
}
