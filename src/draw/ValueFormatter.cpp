// MapWindow::ZVFormatValue: the value, unit and title texts of every value
// identifier, from the draw thread's copies of the flight records. The rules
// many values share are here; each family formats its values in its own
// ValueFormatter<Family>.cpp, so searching a value's name (VID_...) finds its
// code.
#include <cmath>
#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/ValueFormatterParts.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

// The number last worked on by the helpers and families, shared between calls. Altitude, Time and
// TimeDown format without setting it, so after them it still holds an earlier value.
double value = 0;
// Replaced by ZVFormatValue while DoInit[MDI_ZVPROCESS] is set.
char varformat[10] = "%+0.1f";

const char* Deg() { return MsgToken(2179); }

// Casting a double outside int's range is undefined in C++, so 3e9 becomes 2000000000 first. NaN
// passes neither comparison and needs its own test. The cast drops the fraction: 1234.9 gives
// 1234.
int ClampInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(v);
}

// Only the upper bound is tested here; ZVFormatValue has already turned negative identifiers away.
const char* RowTitle(int id) { return id < NumDataOptions ? ZVDataOptionTitle(id) : ""; }

const DERIVED_INFO& DI() { return MapWindow::DerivedDrawInfo; }
const NMEA_INFO& GI() { return MapWindow::DrawInfo; }

void Out::Value(const char* fmt, double x) { snprintf(v, N, fmt, x); }
void Out::ValueInt(const char* fmt, int x) { snprintf(v, N, fmt, x); }
void Out::ValueText(const char* text) { CopyTruncateString(v, N, text ? text : ""); }
void Out::Unit(const char* text) { CopyTruncateString(u, N, text ? text : ""); }
void Out::Title(const char* text) { CopyTruncateString(t, N, text ? text : ""); }
void Out::TableTitle() { Title(valueformat::RowTitle(id)); }
// With own set the title is the token's text, otherwise the row title of the identifier being
// formatted.
void Out::OwnTitle(unsigned token) { Title(own ? MsgToken(token) : valueformat::RowTitle(id)); }
void Out::TokenTitle(unsigned token) { Title(MsgToken(token)); }

// A value that was not measured gets an "e" before its title, so "XYZ" becomes "eXYZ".
void Out::EstimatedTitle(unsigned token, bool measured) {
  if (measured) {
    TokenTitle(token);
  } else {
    char text[N];
    snprintf(text, sizeof(text), "e%s", MsgToken(token));
    Title(text);
  }
}

void Out::OwnEstimatedTitle(unsigned token, bool measured) {
  if (!own) return TableTitle();
  EstimatedTitle(token, measured);
}

// The format is chosen after conversion to the user's unit: 42.35 keeps one decimal, 120.4 shows
// "120".
bool Out::Distance(double m) {
  value = m * DISTANCEMODIFY;
  Value(value > 99 ? "%.0f" : "%.1f", value);
  Unit(Units::GetDistanceName());
  return true;
}

// Takes x already in the user's unit; FineDistance converts metres first. Category 1 gets two
// decimals up to 10 (9.87) and one up to 99; other categories get one throughout. With zeroWhole
// an exact 0 reads "0" instead of "0.0".
bool Out::FineDistanceUser(double x, bool zeroWhole) {
  value = x;
  const char* fmt = "%.1f";
  if (value > 99 || (zeroWhole && value == 0))
    fmt = "%.0f";
  else if (AircraftCategory == 1)
    fmt = value > 10 ? "%.1f" : "%.2f";
  Value(fmt, value);
  Unit(Units::GetDistanceName());
  return true;
}

bool Out::FineDistance(double m, bool zeroWhole) { return FineDistanceUser(m * DISTANCEMODIFY, zeroWhole); }

// Only ratios from 1 to just under 200 are shown: 45.26 as "45.3", 150.4 as "150". NaN fails the
// range test too and ends as "---". The unit is left to the caller.
bool Out::GlideRatio(double ratio) {
  value = ratio;
  if (value >= 1 && value < 200) {
    Value(value >= 100 ? "%.0lf" : "%.1lf", value);
    return true;
  }
  ValueText("---");
  return false;
}

bool Out::ArrivalAltitude(double m, bool zeroNearZero) {
  value = m * ALTITUDEMODIFY;
  Unit(Units::GetAltitudeName());
  // The floor is scaled like the value, so it stays at -3000 m in whichever unit is shown.
  if (value > -3000 * ALTITUDEMODIFY) {
    // The signed format would print 0.3 as "+0" and -0.3 as "-0"; callers that ask for it get a
    // plain "0" between -1 and 1.
    if (zeroNearZero && value > -1 && value < 1)
      ValueText("0");
    else
      Value("%+1.0f", value);
    return true;
  }
  ValueText("---");
  return false;
}

bool Out::Climb(double ms) {
  value = ms * LIFTMODIFY;
  Unit(Units::GetVerticalSpeedName());
  // An exact zero counts as no value, though the unit is already written.
  if (value == 0) {
    ValueText("---");
    return false;
  }
  Value(value < 20 ? "%+.1lf" : "%+.0lf", value);
  return true;
}

// The limit is in the user's unit, as it is compared after conversion. A negative speed or one
// above the limit shows 0, not a placeholder.
void Out::Speed(double ms, double limit) {
  value = ms * SPEEDMODIFY;
  if (value < 0 || value > limit) value = 0;
  ValueInt("%d", ClampInt(value));
  Unit(Units::GetHorizontalSpeedName());
}

// The sign is dropped, so -45 reads 45; anything from -1 to 1 reads 0.
bool Out::Bearing(double deg) {
  value = deg;
  char text[N];
  if (value > 1)
    snprintf(text, sizeof(text), "%2.0f%s", value, Deg());
  else if (value < -1)
    snprintf(text, sizeof(text), "%2.0f%s", -value, Deg());
  else
    snprintf(text, sizeof(text), "0%s", Deg());
  ValueText(text);
  return true;
}

bool Out::BearingDiff(double bearing) {
  // One correction is enough for bearings within 0 to 360. Bearing 10 on track 350 gives -340,
  // then 20; bearing 350 on track 10 gives 340, then -20.
  double d = bearing - MapWindow::DrawInfo.TrackBearing;
  if (d < -180)
    d += 360;
  else if (d > 180)
    d -= 360;
  value = d;
  char text[N];
  // Positive differences carry their mark after the number, negative ones before it, with another
  // pair of marks beyond 30 degrees. Within 2 degrees both marks stand without a number.
  if (d > 30)
    snprintf(text, sizeof(text), "%2.0f%s%s", d, Deg(), MsgToken(2183));
  else if (d > 2)
    snprintf(text, sizeof(text), "%2.0f%s%s", d, Deg(), MsgToken(2185));
  else if (d < -30)
    snprintf(text, sizeof(text), "%s%2.0f%s", MsgToken(2182), -d, Deg());
  else if (d < -2)
    snprintf(text, sizeof(text), "%s%2.0f%s", MsgToken(2184), -d, Deg());
  else
    snprintf(text, sizeof(text), "%s%s", MsgToken(2182), MsgToken(2183));
  ValueText(text);
  return true;
}

bool Out::Time(double seconds, const char* unit) {
  char text[32];
  Units::TimeToText(text, ClampInt(seconds));
  ValueText(text);
  Unit(unit);
  return true;
}

bool Out::TimeDown(double seconds, const char* minuteUnit) {
  char text[32];
  // The result tells whether the text is in hours, which decides between "h" and the caller's
  // unit.
  const bool hours = Units::TimeToTextDown(text, ClampInt(seconds));
  ValueText(text);
  Unit(hours ? "h" : minuteUnit);
  return true;
}

// Overwrites only the value text, so a unit or title set earlier stays. It returns false so that a
// case can return it directly.
bool Out::Unavailable(const char* placeholder) {
  ValueText(placeholder);
  return false;
}

bool Out::HeightGain(double m) {
  value = m * ALTITUDEMODIFY;
  Unit(Units::GetAltitudeName());
  // Nothing is written for zero: the "---" that FormatId put there stays.
  if (value == 0) return false;
  ValueInt("%+d", ClampInt(value));
  return true;
}

bool Out::Altitude(double m) {
  ValueInt("%d", ClampInt(m * ALTITUDEMODIFY));
  Unit(Units::GetAltitudeName());
  return true;
}

// The second test guards WayPointCalc, which callers index with the same number.
bool WaypointIndexValid(int i) { return ValidWayPoint(i) && i < static_cast<int>(WayPointCalc.size()); }

// A waypoint whose values no pass has computed yet (its distance still at
// the -1 it starts with) shows nothing, not a negative distance or its speed.
bool WPCValid(int i) { return i >= 0 && WaypointIndexValid(i) && WayPointCalc[size_t(i)].Distance >= 0; }

// Returns a waypoint index, or -1 without a valid active task point. In an AAT the optimized
// waypoint stands in only between the start and the last point; with DoOptimizeRoute it does so at
// every valid point.
int NextPointIndex() {
  if (!ValidTaskPoint(ActiveTaskPoint)) return -1;
  if ((AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) || DoOptimizeRoute())
    return 4;  // RESWP_OPTIMIZED
  return Task[ActiveTaskPoint].Index;
}

// Keeps to the task's own waypoint even where NextPointIndex gives the optimized one.
int TaskIndex() { return ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1; }

// Holds the task lock for the scope, so each early return releases it. It must be a named object,
// as a temporary would unlock at once.
TaskLock::TaskLock() { LockTaskData(); }
TaskLock::~TaskLock() { UnlockTaskData(); }

void AlternateTitle(Out& o, int wp) {
  // The title is left alone for an invalid waypoint, so callers set a default one first.
  if (!WPCValid(wp)) return;
  const WAYPOINT& w = WayPointList[wp];
  char text[N];
  if (DisplayTextType == 1)
    snprintf(text, sizeof(text), "%d", w.Number);
  else if (DisplayTextType == 3)
    CopyTruncateStringUTF8(text, sizeof(text), w.Name, 3);
  else
    CopyTruncateStringUTF8(text, sizeof(text), w.Name, o.own ? 12 : 8);
  o.Title(text);
}

// Any k other than 0 and 1 means the best alternate.
int AlternateOf(int k) { return k == 0 ? Alternate1 : k == 1 ? Alternate2 : BestAlternate; }

bool FormatId(Out& o, int id) {
  // Set before the families run, so a case that returns false without writing a value shows this.
  o.ValueText("---");
  for (Family (*family)(Out&, int) :
       {FormatAltitudeValue, FormatArrivalValue, FormatGlideValue, FormatClimbValue, FormatFlightValue,
        FormatNavigationValue, FormatAlternateValue, FormatTaskValue, FormatTimeValue, FormatContestValue,
        FormatTrafficValue, FormatDeviceValue}) {
    // The test asks whether the family knows the identifier, not whether the value is valid: a
    // returned false also ends the search. Only nullopt passes on to the next family.
    if (const Family valid = family(o, id)) return *valid;
  }
  // Not a value.
  o.Unit(".");
  o.Title(id < NumDataOptions ? RowTitle(id) : "BadErr");
  return false;
}

}  // namespace valueformat

bool MapWindow::ZVFormatValue(short vindex, bool ownTitle, char* BufferValue, char* BufferUnit,
                              char* BufferTitle) {
  using namespace valueformat;
  // Comes before the early returns, so a negative vindex leaves three empty strings.
  BufferValue[0] = BufferUnit[0] = BufferTitle[0] = '\0';
  if (DoInit[MDI_ZVPROCESS]) {
    // At a factor of 196.9 a climb of 1 m/s is already 197, so the decimal is dropped.
    CopyTruncateString(varformat, LIFTMODIFY == 196.9 ? "%+.0f" : "%+0.1f");
    DoInit[MDI_ZVPROCESS] = false;
  }
  if (vindex < 0) return false;
  Out o{BufferValue, BufferUnit, BufferTitle, ownTitle, vindex};
  if (vindex > 255) {
    o.ValueText("---");
    o.Unit(".");
    o.Title("BadErr");
    return false;
  }
  return FormatId(o, vindex);
}
