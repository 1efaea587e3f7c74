// Time of day of a fix and the counting of days since the first date.
#include <cctype>
#include <cstdlib>

#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "core/RuntimeLog.h"

int StartDay = -1;

namespace {
int daysSinceStart = 0;  // days since StartDay in this month
int daysCarried = 0;     // days counted in earlier months
// A receiver that gives no date still passes midnight: its time of day
// falling back by more than half a day is the next day.
int undatedDays = 0;
double lastUndatedSeconds = -1;
constexpr double kHalfDay = 43200;

bool TwoDigits(const char* s, int& value) {
  if (!std::isdigit(static_cast<unsigned char>(s[0])) || !std::isdigit(static_cast<unsigned char>(s[1]))) return false;
  value = (s[0] - '0') * 10 + (s[1] - '0');
  return true;
}

double CountDays(NMEA_INFO* pGPS, int& startDay, double secondsOfDay) {
  if (startDay == -1) {
    if (pGPS->Day == 0) {
      if (lastUndatedSeconds >= 0 && secondsOfDay < lastUndatedSeconds - kHalfDay) ++undatedDays;
      lastUndatedSeconds = secondsOfDay;
      return secondsOfDay + 86400.0 * undatedDays;
    }
    StartupStore(". First GPS DATE: %d-%d-%d", pGPS->Year, pGPS->Month, pGPS->Day);
    daysSinceStart = 0;
    // The days passed before the date came go on counting.
    daysCarried = undatedDays;
    startDay = pGPS->Day;
  }
  if (pGPS->Day < startDay) {
    startDay = pGPS->Day;
    daysCarried += daysSinceStart + 1;
    daysSinceStart = 0;
    StartupStore(". Change GPS DATE to NEW MONTH: %d-%d-%d  (%d days running)", pGPS->Year, pGPS->Month,
                 pGPS->Day, daysCarried);
  }
  if (pGPS->Day - startDay != daysSinceStart) {
    StartupStore(". Change GPS DATE: %d-%d-%d", pGPS->Year, pGPS->Month, pGPS->Day);
    daysSinceStart = pGPS->Day - startDay;
  }
  const double total = secondsOfDay + 86400.0 * (daysSinceStart + daysCarried);
  return total > 0 ? total : secondsOfDay;
}

}  // namespace

void ResetNMEATimeState() {
  StartDay = -1;
  daysSinceStart = 0;
  daysCarried = 0;
  undatedDays = 0;
  lastUndatedSeconds = -1;
}

double TimeModify(const char* StrTime, NMEA_INFO* pGPS, int& startDay) {
  int v = 0;
  double fraction = 0;
  if (StrTime && StrTime[0] && StrTime[1]) {
    if (TwoDigits(StrTime, v) && v < 24) pGPS->Hour = v;
    if (StrTime[2] && StrTime[3]) {
      if (TwoDigits(StrTime + 2, v) && v < 60) pGPS->Minute = v;
      if (StrTime[4] && StrTime[5]) {
        if (TwoDigits(StrTime + 4, v) && v < 61) pGPS->Second = v;
        if (StrTime[6] == '.') {
          double scale = 0.1;
          for (const char* p = StrTime + 7; std::isdigit(static_cast<unsigned char>(*p)) && scale > 1e-9; ++p) {
            fraction += (*p - '0') * scale;
            scale /= 10;
          }
        }
      }
    }
  }
  const double seconds = pGPS->Hour * 3600.0 + pGPS->Minute * 60.0 + pGPS->Second + fraction;
  return CountDays(pGPS, startDay, seconds);
}

double TimeModify(NMEA_INFO* pGPS, int& startDay) {
  const double seconds = pGPS->Hour * 3600.0 + pGPS->Minute * 60.0 + pGPS->Second;
  return CountDays(pGPS, startDay, seconds);
}
