/*
 * Turns the glider's position into a short base-36 code, bearing first and range after it, both
 * measured from a reference waypoint, and turns a partner's code back into a position. Own and
 * partner positions are vectors from that waypoint, so the result holds only when both pilots use
 * the same one. The two Calculate functions are the periodic steps: they read the reference under
 * LockTaskData, write their results to Calculated, and share st for the timing and the arrival
 * event.
 */
#include "calc/TeamCode.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/PassSteps.h"
#include "calc/UiHooks.h"
#include "calc/ValidWayPoint.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/Clock.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr double kBearingUnits = 1296;  // two base-36 digits
constexpr double kRangeUnit = 100;      // metres per range unit
constexpr unsigned kOwnCodePeriodMS = 10000;
// Two bearing characters and three range characters, the same three that GetRange reads.
constexpr std::size_t kShownOwnCode = 5;
// Closer than this the partner counts as reached; farther than the second
// distance the event is armed again.
constexpr double kTeamReached = 100;
constexpr double kTeamLeft = 300;

struct TeamCodeState {
  bool ownCodeDone = false;
  unsigned lastTeamCodeUpdateTime = 0;
  bool InTeamSector = false;
};
TeamCodeState st;

char DigitChar(unsigned digit) {
  return static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
}

// Any other character, lower case included, counts as 0, so a "--" bearing decodes as 0 degrees.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

// The bearing in units of the code. A bearing decoded from a code is a
// multiple of 360/1296 that the division leaves a hair below its unit: the
// nudge gives it back, so a decoded code encodes to the same characters.
double BearingUnits(double bearing) {
  const double units = std::floor(bearing * kBearingUnits / 360 + 1e-9);
  // Keeps the result within two digits: 1295 is "ZZ", while 1296 would need a third.
  return units > kBearingUnits - 1 ? kBearingUnits - 1 : units;
}

// Distance and bearing from the reference waypoint to the glider; false
// without a valid reference. Called under LockTaskData.
bool FromReference(const NMEA_INFO* Basic, double* distance, double* bearing) {
  if (!ValidWayPoint(TeamCodeRefWaypoint)) return false;
  const WAYPOINT& ref = WayPointList[TeamCodeRefWaypoint];
  DistanceBearing(ref.Latitude, ref.Longitude, Basic->Latitude, Basic->Longitude, distance, bearing);
  return true;
}

}  // namespace

// Drops the fraction and writes base-36 digits from the right, with leading zeros up to
// minCiffers: 1000 is 27 * 36 + 28, so "RS". On failure with a usable buffer the code is left
// empty, never cut short.
bool NumberToTeamCode(double value, char* code, int minCiffers, std::size_t size) {
  if (code == nullptr || size == 0) return false;
  code[0] = '\0';
  const std::size_t room = size - 1;
  // 36^12 still fits 64 bits; no team code is ever that long.
  if (!std::isfinite(value) || value < 0 || room > 12 || value >= std::pow(36.0, double(room))) {
    return false;
  }
  uint64_t whole = static_cast<uint64_t>(value);
  std::size_t digits = 1;
  for (uint64_t rest = whole / 36; rest > 0; rest /= 36) ++digits;
  if (minCiffers > 0 && digits < static_cast<std::size_t>(minCiffers)) digits = static_cast<std::size_t>(minCiffers);
  if (digits > room) return false;
  for (std::size_t i = digits; i-- > 0;) {
    code[i] = DigitChar(static_cast<unsigned>(whole % 36));
    whole /= 36;
  }
  code[digits] = '\0';
  return true;
}

// A bearing of 90 degrees is 324 units, "90", and 12,345 m is 123 range units, "3F", giving
// "903F". Decoded, that is 90 degrees and 12,300 m, as the range is cut to whole units. If either
// half fails, the whole code is blanked.
void GetTeamCode(char* code, double bearing, double range) {
  std::memset(code, 0, TEAMCODE_SIZE);
  bool ok;
  if (bearing >= 360) {
    code[0] = code[1] = '-';
    ok = true;
  } else {
    ok = NumberToTeamCode(BearingUnits(bearing), code, 2, 3);
  }
  // Starts on the terminator of the bearing part, so the two halves join into one string.
  ok = ok && NumberToTeamCode(range / kRangeUnit, code + 2, 0, TEAMCODE_SIZE - 2);
  if (!ok) std::memset(code, 0, TEAMCODE_SIZE);
}

void ConvertHeadingToTeamCode(double heading, char* code) {
  if (heading >= 360) {
    code[0] = code[1] = '-';
    code[2] = '\0';
    return;
  }
  NumberToTeamCode(BearingUnits(heading), code, 2, 3);
}

double GetValueFromTeamCode(const char* code, int maxCount) {
  double value = 0;
  for (int i = 0; i < maxCount && code[i] != '\0'; ++i) value = value * 36 + DigitValue(code[i]);
  return value;
}

double GetBearing(const char* code) {
  double bearing = GetValueFromTeamCode(code, 2) * 360 / kBearingUnits;
  if (bearing < 0) bearing += 360;
  return bearing;
}

double GetRange(const char* code) {
  if (std::strlen(code) < 2) return 0;
  // Three digits reach 46,655 units, or 4,665.5 km; further characters are ignored.
  return GetValueFromTeamCode(code + 2, 3) * kRangeUnit;
}

double GetTeammateBearingFromRef(const char* code) { return GetBearing(code); }
double GetTeammateRangeFromRef(const char* code) { return GetRange(code); }

// Subtracts the two vectors on a flat plane, own minus mate, so the bearing runs from the mate to
// the glider. Own at 0 degrees and mate at 90, both 1,000 m out, give north 1000 and east -1000:
// 1,414 m at 315 degrees. Either output pointer may be null.
void CalcTeamMatePos(double ownBear, double ownDist, double mateBear, double mateDist,
                     double* bearToMate, double* distToMate) {
  constexpr double rad = M_PI / 180;
  const double north = ownDist * std::cos(ownBear * rad) - mateDist * std::cos(mateBear * rad);
  const double east = ownDist * std::sin(ownBear * rad) - mateDist * std::sin(mateBear * rad);
  if (distToMate) *distToMate = std::hypot(north, east);
  if (bearToMate) {
    double b = std::atan2(east, north) / rad;
    if (b < 0) b += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
    if (b >= 360) b -= 360;
    *bearToMate = b;
  }
}

void CalcTeammateBearingRange(double ownBear, double ownDist, const char* TeamMateCode,
                              double* bearToMate, double* distToMate) {
  CalcTeamMatePos(ownBear, ownDist, GetBearing(TeamMateCode), GetRange(TeamMateCode), bearToMate,
                  distToMate);
}

void ResetTeamCodeState() { st = TeamCodeState{}; }

void CalculateOwnTeamCode(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const unsigned now = MonotonicClockMS();
  // The unsigned difference stays right when the millisecond counter wraps. Without a valid
  // reference the period is not started, so the next call tries again.
  if (st.ownCodeDone && now - st.lastTeamCodeUpdateTime < kOwnCodePeriodMS) return;
  double distance = 0, bearing = 0;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!FromReference(Basic, &distance, &bearing)) return;
  }
  st.ownCodeDone = true;
  st.lastTeamCodeUpdateTime = now;
  char code[TEAMCODE_SIZE];
  GetTeamCode(code, bearing, distance);
  CopyTruncateString(Calculated->OwnTeamCode, sizeof Calculated->OwnTeamCode, code, kShownOwnCode);
}

// Without a valid reference the earlier results stay as they are; without a valid partner code
// they are cleared and the partner's waypoint is marked invalid.
void CalculateTeammateBearingRange(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  bool reached = false;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    double ownDist = 0, ownBear = 0;
    if (!FromReference(Basic, &ownDist, &ownBear)) return;
    if (WayPointList.size() <= static_cast<std::size_t>(RESWP_TEAMMATE)) return;
    WAYPOINT& mate = WayPointList[RESWP_TEAMMATE];
    if (!TeammateCodeValid) {
      Calculated->TeammateBearing = 0;
      Calculated->TeammateRange = 0;
      mate.Latitude = mate.Longitude = mate.Altitude = RESWP_INVALIDNUMBER;
      return;
    }
    char code[TEAMCODE_SIZE];
    CopyTruncateString(code, sizeof code, TeammateCode);
    double bearing = 0, distance = 0;
    CalcTeammateBearingRange(ownBear, ownDist, code, &bearing, &distance);
    // From the partner to the glider: turn it round.
    bearing = bearing > 180 ? bearing - 180 : bearing + 180;
    Calculated->TeammateBearing = bearing;
    Calculated->TeammateRange = distance;
    FindLatitudeLongitude(Basic->Latitude, Basic->Longitude, bearing, distance, &TeammateLatitude,
                          &TeammateLongitude);
    mate.Latitude = TeammateLatitude;
    mate.Longitude = TeammateLongitude;
    // The code carries no height, so the partner is given the glider's own.
    mate.Altitude = Calculated->NavAltitude;

    // The gap between the two distances stops repeated events: arriving at 90 m reports once,
    // drifting to 250 m and back stays silent, and only going beyond 300 m arms it again.
    if (distance < kTeamReached && !st.InTeamSector) {
      st.InTeamSector = true;
      reached = true;
    } else if (distance > kTeamLeft) {
      st.InTeamSector = false;
    }
  }
  // Raised after the block has released LockTaskData, so the event is not handled under that lock.
  if (reached) CalcGlideComputerEvent(CalcEvent::TeamPositionReached);
}
