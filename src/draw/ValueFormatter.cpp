// MapWindow::ZVFormatValue: the value, unit and title texts of every value
// identifier, from the draw thread's copies of the flight records.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/TimeGates.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "draw/InfoBoxes.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/OlcResults.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/os/SystemInfo.h"

namespace {

constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

// Working state of the formatter (draw thread only).
double value = 0;
char varformat[10] = "%+0.1f";

const char* Deg() { return MsgToken(2179); }

// Whole part of a value from the flight records, which may hold anything:
// no number gives 0, and the range is that of an int.
int ClampInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(v);
}

const char* RowTitle(int id) { return id < NumDataOptions ? ZVDataOptionTitle(id) : ""; }

// The formatter's outputs and the rules shared by many identifiers.
struct Out {
  char* v;
  char* u;
  char* t;
  bool own;
  int id;

  void Value(const char* fmt, double x) { snprintf(v, N, fmt, x); }
  void ValueInt(const char* fmt, int x) { snprintf(v, N, fmt, x); }
  void ValueText(const char* text) { CopyTruncateString(v, N, text ? text : ""); }
  void Unit(const char* text) { CopyTruncateString(u, N, text ? text : ""); }
  void Title(const char* text) { CopyTruncateString(t, N, text ? text : ""); }
  void Row() { Title(RowTitle(id)); }
  void Own(unsigned token) { Title(own ? MsgToken(token) : RowTitle(id)); }
  void Token(unsigned token) { Title(MsgToken(token)); }
  void Estimated(unsigned token, bool measured) {
    if (measured) {
      Token(token);
    } else {
      char text[N];
      snprintf(text, sizeof(text), "e%s", MsgToken(token));
      Title(text);
    }
  }
  void OwnEstimated(unsigned token, bool measured) {
    if (!own) return Row();
    Estimated(token, measured);
  }

  // Rule D: distance in metres.
  bool D(double m) {
    value = m * DISTANCEMODIFY;
    Value(value > 99 ? "%.0f" : "%.1f", value);
    Unit(Units::GetDistanceName());
    return true;
  }
  // Rule P: a distance already in user units.
  bool PUser(double x, bool zeroWhole = true) {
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
  bool P(double m, bool zeroWhole = true) { return PUser(m * DISTANCEMODIFY, zeroWhole); }
  // Rule G: glide ratio.
  bool G(double ratio) {
    value = ratio;
    if (value >= 1 && value < 200) {
      Value(value >= 100 ? "%.0lf" : "%.1lf", value);
      return true;
    }
    ValueText("---");
    return false;
  }
  // Rule A: arrival altitude in metres.
  bool A(double m, bool zeroNearZero = false) {
    value = m * ALTITUDEMODIFY;
    Unit(Units::GetAltitudeName());
    if (value > -3000 * ALTITUDEMODIFY) {
      if (zeroNearZero && value > -1 && value < 1)
        ValueText("0");
      else
        Value("%+1.0f", value);
      return true;
    }
    ValueText("---");
    return false;
  }
  // Rule L: a climb in m/s.
  bool L(double ms) {
    value = ms * LIFTMODIFY;
    Unit(Units::GetVerticalSpeedName());
    if (value == 0) {
      ValueText("---");
      return false;
    }
    Value(value < 20 ? "%+.1lf" : "%+.0lf", value);
    return true;
  }
  // Rule S: a speed in m/s, out-of-range values shown as 0.
  void S(double ms, double limit = 999) {
    value = ms * SPEEDMODIFY;
    if (value < 0 || value > limit) value = 0;
    ValueInt("%d", ClampInt(value));
    Unit(Units::GetHorizontalSpeedName());
  }
  // Rule B: a bearing in degrees.
  bool B(double deg) {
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
  // Rule R: a bearing difference to the track, with turn arrows.
  bool R(double bearing) {
    double d = bearing - MapWindow::DrawInfo.TrackBearing;
    if (d < -180)
      d += 360;
    else if (d > 180)
      d -= 360;
    value = d;
    char text[N];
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
  bool Time(double seconds, const char* unit = "") {
    char text[32];
    Units::TimeToText(text, ClampInt(seconds));
    ValueText(text);
    Unit(unit);
    return true;
  }
  bool TimeDown(double seconds, const char* minuteUnit = "") {
    char text[32];
    const bool hours = Units::TimeToTextDown(text, ClampInt(seconds));
    ValueText(text);
    Unit(hours ? "h" : minuteUnit);
    return true;
  }
  bool Unavailable(const char* placeholder = "---") {
    ValueText(placeholder);
    return false;
  }
  // A height gain in metres, signed; none when 0.
  bool Gain(double m) {
    value = m * ALTITUDEMODIFY;
    Unit(Units::GetAltitudeName());
    if (value == 0) return false;
    ValueInt("%+d", ClampInt(value));
    return true;
  }
  bool AltitudeInt(double m) {
    ValueInt("%d", ClampInt(m * ALTITUDEMODIFY));
    Unit(Units::GetAltitudeName());
    return true;
  }
};

const DERIVED_INFO& DI() { return MapWindow::DerivedDrawInfo; }
const NMEA_INFO& GI() { return MapWindow::DrawInfo; }

bool WaypointIndexValid(int i) { return ValidWayPoint(i) && i < static_cast<int>(WayPointCalc.size()); }

// Rule 2: the waypoint of the next task point, -1 when none.
int NextPointIndex() {
  if (!ValidTaskPoint(ActiveTaskPoint)) return -1;
  if ((AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) || DoOptimizeRoute())
    return 4;  // RESWP_OPTIMIZED
  return Task[ActiveTaskPoint].Index;
}

int TaskIndex() { return ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1; }

class TaskLock {
public:
  TaskLock() { LockTaskData(); }
  ~TaskLock() { UnlockTaskData(); }
};

bool WPCValid(int i) { return i >= 0 && WaypointIndexValid(i); }

// Rule W: the title of an alternate becomes its label.
void AlternateTitle(Out& o, int wp) {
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

int AlternateOf(int k) { return k == 0 ? Alternate1 : k == 1 ? Alternate2 : BestAlternate; }

bool TargetPresent() {
  return ZVTargetIndex >= 0 && ZVTargetIndex < FLARM_MAX_TRAFFIC && GI().FLARM_Traffic[ZVTargetIndex].ID >= 1;
}

bool FormatId(Out& o, int id);

// Identifiers 90 to 112: distance, speed and score of the contest kinds, from
// the display's copies of the results.
bool ContestResult(Out& o, int id) {
  using T = CContestMgr;
  static const T::TType kinds[] = {T::TYPE_OLC_CLASSIC,           T::TYPE_OLC_FAI,
                                   T::TYPE_OLC_LEAGUE,            T::TYPE_FAI_3_TPS,
                                   T::TYPE_OLC_CLASSIC_PREDICTED, T::TYPE_OLC_FAI_PREDICTED,
                                   T::TYPE_FAI_3_TPS_PREDICTED,   T::TYPE_OLC_PLUS,
                                   T::TYPE_OLC_PLUS_PREDICTED};
  o.Row();
  if (id <= 96) {
    const T::CResult r = GetOlcResult(kinds[id - 90]);
    o.Unit(Units::GetDistanceName());
    if (r._type == T::TYPE_INVALID) return false;
    value = r._distance * DISTANCEMODIFY;
    o.Value("%5.0f", value);
    return true;
  }
  if (id <= 103) {
    const T::CResult r = GetOlcResult(kinds[id - 97]);
    o.Unit(Units::GetHorizontalSpeedName());
    if (r._type == T::TYPE_INVALID || r._speed > 999) return false;
    value = r._speed * SPEEDMODIFY;
    o.Value("%3.1f", value);
    return true;
  }
  const T::CResult r = GetOlcResult(kinds[id - 104]);
  o.Unit("pt");
  if (r._type == T::TYPE_INVALID) return false;
  value = r._score;
  o.Value("%3.0f", value);
  return true;
}

// Identifiers 125 and 126: the distance still to fly to close the FAI
// triangle, and that as a share of the triangle.
bool ContestClosing(Out& o, int id) {
  CContestMgr& mgr = CContestMgr::Instance();
  if (o.own && mgr.FAI()) {
    char text[N];
    snprintf(text, sizeof(text), "FAI %s", MsgToken(1508));
    o.Title(text);
  } else {
    o.Own(1508);
  }
  const double togo = mgr.GetClosingPointDist();
  if (id == 125) {
    if (!(togo > 0)) return false;
    return o.D(togo);
  }
  const unsigned triangle = mgr.Result(CContestMgr::TYPE_FAI_TRIANGLE)._distance;
  o.Unit("%");
  if (triangle == 0 || !(togo > 0)) return false;
  value = togo / triangle * 100;
  o.Value("%.1f", value);
  return true;
}

// Identifier 134: the glide ratio to the secondary target, as the identifier
// the target mode selects; always invalid.
bool Overtarget(Out& o) {
  int as = 72;
  switch (OvertargetMode) {
    case 1: as = 167; break;
    case 2: as = 69; break;
    case 3: as = 67; break;
    case 4: as = 68; break;
    case 5: case 6: case 7: case 8: {
      // Home and the reserved targets: their glide ratio from the waypoint
      // results.
      const int wp = OvertargetMode == 5 ? HomeWaypoint : OvertargetMode - 5;
      MapWindow::ZVFormatGR(wp, OvertargetMode != 5, o.v, o.u);
      o.Title("E.Tar");
      return false;
    }
    default: break;
  }
  Out inner{o.v, o.u, o.t, o.own, as};
  FormatId(inner, as);
  o.Title("E.Tar");
  return false;
}

bool TimeToFinish(Out& o) {
  TaskLock lock;
  double t = 0;
  const int ti = TaskIndex();
  if (AircraftCategory == 2 || AircraftCategory == 3) {
    if (ValidTaskPoint(ActiveTaskPoint)) {
      if (DI().ZVTaskETE > 0) t = DI().ZVTaskETE;
      else if (WPCValid(ti) && WayPointCalc[ti].NextETE > 0) t = WayPointCalc[ti].NextETE;
    }
  } else if (ValidTaskPoint(ActiveTaskPoint) && DI().ValidStart) {
    if (DI().TaskTimeToGo > 0) t = DI().TaskTimeToGo;
    else if (WPCValid(ti) && WayPointCalc[ti].NextETE > 0 && !ValidTaskPoint(1)) t = WayPointCalc[ti].NextETE;
  }
  if (t <= 0) return o.Unavailable("--:--");
  value = t;
  return o.TimeDown(t);
}

bool ZoneDistance(Out& o) {
  // Undefined for zones that are not circles: shown as unavailable, but the
  // row stays valid as the table has it.
  double v = 0;
  bool defined = false;
  const int ti = TaskIndex();
  if (ValidTaskPoint(ActiveTaskPoint) && WPCValid(ti)) {
    const double d = WayPointCalc[ti].Distance;
    if (ActiveTaskPoint == 0) {
      if (StartLine == 0) { v = d - StartRadius; defined = true; }
    } else if (!ValidTaskPoint(ActiveTaskPoint + 1)) {
      if (FinishLine == 0) { v = DI().WaypointDistance - FinishRadius; defined = true; }
    } else if (AATEnabled || DoOptimizeRoute()) {
      const int type = Task[ActiveTaskPoint].AATType;
      if (type == 0 || type == 2 || type == 3) { v = d - Task[ActiveTaskPoint].AATCircleRadius; defined = true; }
    } else if (SectorType == 0) {
      v = d - SectorRadius;
      defined = true;
    }
  }
  o.Unit(Units::GetDistanceName());
  if (!defined) {
    o.ValueText("---");
    return true;
  }
  o.PUser(Units::ToUserDistance(v));
  return true;
}

bool StartDistance(Out& o) {
  if (!ValidTaskPoint(0) || !ValidTaskPoint(1)) return o.Unavailable();
  bool valid = true;
  if (DoOptimizeRoute() && ActiveTaskPoint == 0) {
    value = WPCValid(4) ? WayPointCalc[4].Distance * DISTANCEMODIFY : 0;
    valid = false;
  } else {
    if (Task[0].Index < 0) return o.Unavailable();
    value = std::fabs(DI().WaypointDistance - StartRadius) * DISTANCEMODIFY;
  }
  o.Value(value > 99 || value == 0 ? "%.0f" : value > 10 ? "%.1f" : "%.3f", value);
  o.Unit(Units::GetDistanceName());
  return valid;
}

bool GateSpeed(Out& o) {
  if (!UseGates() || !HaveGates()) return false;
  const double t = GateTime(ActiveGate) - LocalTime();
  if (t < 1) return false;
  const int wp = DoOptimizeRoute() ? 4 : Task[0].Index;
  const double s = WPCValid(wp) ? WayPointCalc[wp].Distance / t : 0;
  if (s > 300) {
    o.ValueText("oo");
    return true;
  }
  const int v = ClampInt(std::round(s * SPEEDMODIFY));
  if (v < 1) {
    o.ValueText("---");
    return true;
  }
  o.ValueInt("%d", v);
  o.Unit(Units::GetHorizontalSpeedName());
  return true;
}

bool WindText(Out& o) {
  const double speed = DI().WindSpeed * SPEEDMODIFY;
  o.Token(1185);
  if (speed < 1) return o.Unavailable("--/--");
  char text[N];
  if (UseWindRose) {
    snprintf(text, sizeof(text), "%s/%1.0f", WindAngleToText(DI().WindBearing), speed);
  } else {
    double dir = DI().WindBearing;
    if (dir >= 359.5) dir = 0;
    if (HideUnits)
      snprintf(text, sizeof(text), "%03.0f/%1.0f", dir, speed);
    else
      snprintf(text, sizeof(text), "%03.0f%s/%1.0f", dir, Deg(), speed);
  }
  o.ValueText(text);
  o.Unit(Units::GetUnitName(Units::GetUserWindSpeedUnit()));
  return true;
}

bool FormatId(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  const bool circling = MapWindow::mode.Is(MapWindow::Mode::MODE_FLY_CIRCLING);
  o.ValueText("---");

  switch (id) {
    case 0:
      o.Own(1002);
      return o.AltitudeInt(d.NavAltitude);
    case 1:
      o.Own(1004);
      o.AltitudeInt(d.AltitudeAGL);
      if (!d.TerrainValid) return o.Unavailable();
      return true;
    case 2: o.Own(1006); return o.L(d.Average30s);
    case 3: {
      o.Own(1008);
      const int ti = TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || ti < 0 || !WPCValid(ti)) return false;
      return o.B(AATEnabled ? d.WaypointBearing : WayPointCalc[ti].Bearing);
    }
    case 4:
    case 5: {
      o.Own(id == 4 ? 1010 : 1012);
      value = id == 4 ? d.LD : d.CruiseLD;
      if ((id == 4 && circling) || !d.Flying || value == 0) return false;
      if (value < -99 || value >= 200) o.ValueText("oo");
      else o.Value("%.1f", value);
      return true;
    }
    case 6: o.Own(1014); o.S(g.Speed, 9999); return true;
    case 7: o.Own(1016); return o.L(d.LastThermalAverage);
    case 8:
      o.Own(1018);
      return o.Gain(d.LastThermalGain);
    case 9:
      o.Own(1020);
      o.Unit("h");
      if (d.LastThermalTime <= 0) return o.Unavailable("--:--");
      return o.Time(d.LastThermalTime, "h");
    case 10:
      if (o.own) o.Token(d.AutoMacCready ? 1184 : 1183);
      else o.Row();
      value = std::round(MACCREADY * LIFTMODIFY * 10) / 10;
      o.Value("%2.1lf", value);
      return true;
    case 11: {
      o.Own(1024);
      const int ti = TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || ti < 0) return false;
      const int next = NextPointIndex();
      if (next == 4) return WPCValid(4) ? o.P(WayPointCalc[4].Distance, false) : false;
      return o.P(d.WaypointDistance);
    }
    case 12:
    case 166: {
      if (id == 166 && !o.own) o.Title(RowTitle(12));
      else o.Own(1026);
      TaskLock lock;
      const int wp = id == 12 ? NextPointIndex() : TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      return o.A(WayPointCalc[wp].AltArriv[AltArrivMode]);
    }
    case 13: {
      o.Own(1028);
      TaskLock lock;
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      value = WayPointCalc[wp].AltReqd[AltArrivMode] * ALTITUDEMODIFY;
      if (value <= -10000 || value >= 10000) return false;
      o.Value("%1.0f", value);
      o.Unit(Units::GetAltitudeName());
      return true;
    }
    case 14: case 19: case 50: case 255:
      o.ValueText("000");
      o.Unit("e");
      o.Title("Err");
      return true;
    case 15: {
      o.Own(1032);
      TaskLock lock;
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || NextPointIndex() < 0) return false;
      return o.A(AircraftCategory == 1 && d.TaskAltitudeDifference > 0 ? d.TaskAltitudeArrival
                                                                        : d.TaskAltitudeDifference);
    }
    case 16: {
      o.Own(1034);
      TaskLock lock;
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || TaskIndex() < 0) return false;
      value = d.TaskAltitudeRequired * ALTITUDEMODIFY;
      if (value <= -10000 || value >= 10000) return false;
      o.Value("%1.0f", value);
      o.Unit(Units::GetAltitudeName());
      return true;
    }
    case 17: case 59: case 61: {
      o.Own(id == 17 ? 1036 : id == 59 ? 1120 : 1124);
      if (ActiveTaskPoint <= 0 || !ValidTaskPoint(ActiveTaskPoint)) return false;
      value = (id == 17 ? d.TaskSpeed : id == 59 ? d.TaskSpeedInstantaneous : d.TaskSpeedAchieved) * TASKSPEEDMODIFY;
      o.Unit(Units::GetTaskSpeedName());
      if ((id == 61 && (value < 0 || value > 999)) || (id != 61 && (value <= 0 || value > 999))) {
        o.ValueText("0.0");
        return false;
      }
      if (value < 99) o.Value("%.1f", value);
      else o.ValueInt("%d", ClampInt(value));
      return true;
    }
    case 18:
      o.Own(1038);
      if (!ValidTaskPoint(ActiveTaskPoint) || TaskIndex() < 0) return false;
      return o.D(d.ValidFinish ? d.WaypointDistance : d.TaskDistanceToGo);
    case 20:
      o.Own(1042);
      if (!d.TerrainValid) return false;
      return o.AltitudeInt(d.TerrainAlt);
    case 21: o.Own(1044); return o.L(d.AverageThermal);
    case 22:
      o.Own(1046);
      return o.Gain(d.ThermalGain);
    case 23: {
      o.Own(1048);
      value = std::fmod(std::fmod(g.TrackBearing, 360) + 360, 360);
      char text[N];
      snprintf(text, sizeof(text), "%2.0f%s", value, Deg());
      o.ValueText(text);
      return true;
    }
    case 24:
      o.Own(1050);
      value = (g.VarioAvailable ? g.Vario : d.Vario) * LIFTMODIFY;
      o.Value(varformat, value);
      o.Unit(Units::GetVerticalSpeedName());
      return true;
    case 25:
      o.Row();
      value = d.WindSpeed * SPEEDMODIFY;
      o.Unit(Units::GetHorizontalSpeedName());
      if (value < 1) return false;
      o.Value("%1.0f", value);
      return true;
    case 26: {
      o.Row();
      if (d.WindSpeed * SPEEDMODIFY < 1) return false;
      value = d.WindBearing >= 359.5 ? 0 : d.WindBearing;
      char text[N];
      snprintf(text, sizeof(text), "%1.0f%s", value, Deg());
      o.ValueText(text);
      return true;
    }
    case 27:
      o.Row();
      o.Unit("h");
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || d.AATTimeToGo >= 900000) return o.Unavailable("--:--");
      return o.Time(d.AATTimeToGo, "h");
    case 28: case 29: case 51:
      o.Row();
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || TaskIndex() < 0) return false;
      return o.D(id == 28 ? d.AATMaxDistance : id == 29 ? d.AATMinDistance : d.AATTargetDistance);
    case 30: case 31: case 52:
      o.Row();
      o.Unit(Units::GetTaskSpeedName());
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || TaskIndex() < 0 ||
          (id != 52 && d.AATTimeToGo < 1))
        return false;
      value = (id == 30 ? d.AATMaxSpeed : id == 31 ? d.AATMinSpeed : d.AATTargetSpeed) * TASKSPEEDMODIFY;
      o.Value("%.0f", value);
      return true;
    case 32: {
      o.OwnEstimated(1066, g.AirspeedAvailable);
      const double ias = g.AirspeedAvailable ? g.IndicatedAirspeed : d.IndicatedAirspeedEstimated;
      o.S(ias);
      const double v = ias * SPEEDMODIFY;
      return v >= 0 && v <= 999;
    }
    case 33:
      o.Row();
      o.AltitudeInt(g.BaroAltitude);
      if (!g.BaroAltitudeAvailable) return o.Unavailable();
      return true;
    case 34: o.Own(1070); o.S(d.VMacCready); return true;
    case 35:
      o.Row();
      o.ValueInt("%d", ClampInt(d.PercentCircling));
      o.Unit("%");
      return true;
    case 36:
      o.Own(1074);
      o.Unit("h");
      if (d.FlightTime <= 0) return o.Unavailable("--:--");
      return o.Time(d.FlightTime, "h");
    case 37:
      o.Estimated(1076, g.AccelerationAvailable);
      o.Value("%+.1f", g.AccelerationAvailable ? g.AccelZ : d.Gload);
      return true;
    case 38: case 254:
      o.ValueText("");
      return false;
    case 39: o.Own(1080); return o.Time(DetectCurrentTime());
    case 40: o.Own(1082); return o.Time(g.Time);
    case 41: case 143:
      if (o.own) o.Token(1084);
      else o.Title(RowTitle(41));
      return TimeToFinish(o);
    case 42: {
      o.Own(1086);
      TaskLock lock;
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      const double t = WayPointCalc[wp].NextETE;
      if (t >= 900000) return false;
      if (t <= 0) return o.Unavailable("--:--");
      return o.TimeDown(t, "m");
    }
    case 43: {
      o.Row();
      o.S(d.VOpt);
      const double v = d.VOpt * SPEEDMODIFY;
      return v >= 0 && v <= 999;
    }
    case 44:
      o.Row();
      value = d.NettoVario * LIFTMODIFY;
      o.Unit(Units::GetVerticalSpeedName());
      if (value < -100 || value > 100) {
        o.Value(varformat, 0.0);
        return false;
      }
      o.Value(varformat, value);
      return true;
    case 45: {
      o.Own(1092);
      o.Unit("h");
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart) return false;
      const double togo = (AircraftCategory == 2 || AircraftCategory == 3) ? d.ZVTaskETE : d.TaskTimeToGo;
      if (togo >= 900000) return false;
      if (togo <= 0) return o.Unavailable("--:--");
      return o.Time(DetectCurrentTime() + ClampInt(togo), "h");
    }
    case 46: {
      o.Own(1094);
      if (!ValidTaskPoint(ActiveTaskPoint)) return false;
      double t;
      if (AircraftCategory == 0 || AircraftCategory > 3) {
        t = d.LegTimeToGo;
      } else {
        TaskLock lock;
        const int wp = (AircraftCategory == 1 && DoOptimizeRoute()) ? 4 : TaskIndex();
        if (!WPCValid(wp)) return false;
        t = WayPointCalc[wp].NextETE;
      }
      if (t >= 900000) return false;
      if (t <= 0) return o.Unavailable("--:--");
      o.Time(DetectCurrentTime() + ClampInt(t));
      return true;
    }
    case 47: {
      o.Own(1096);
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      return o.R(AATEnabled && !DoOptimizeRoute() ? d.WaypointBearing : WayPointCalc[wp].Bearing);
    }
    case 48:
      o.Row();
      value = g.OutsideAirTemperature;
      if (!g.TemperatureAvailable || value < -50 || value > 100) return false;
      o.Value("%.0lf", value);
      o.Unit(Deg());
      return true;
    case 49:
      o.Row();
      if (!g.HumidityAvailable) return false;
      o.Value("%.0lf", g.RelativeHumidity);
      o.Unit("%");
      return true;
    case 53:
      o.Row();
      if (!g.AirspeedAvailable || !g.VarioAvailable) return false;
      return o.G(d.LDvario);
    case 54: {
      o.OwnEstimated(1110, g.AirspeedAvailable);
      value = (g.AirspeedAvailable ? g.TrueAirspeed : d.TrueAirspeedEstimated) * SPEEDMODIFY;
      if (value < 0 || value > 999) return false;
      o.ValueInt("%d", ClampInt(value));
      o.Unit(Units::GetHorizontalSpeedName());
      return true;
    }
    case 55: {
      o.Own(1112);
      if (!ValidWayPoint(TeamCodeRefWaypoint)) return o.Unavailable("----");
      CopyTruncateStringUTF8(o.v, N, d.OwnTeamCode, 5);
      return true;
    }
    case 56: case 57:
      o.Own(id == 56 ? 1114 : 1116);
      if (!ValidWayPoint(TeamCodeRefWaypoint) || !TeammateCodeValid) return false;
      return id == 56 ? o.B(d.TeammateBearing) : o.R(d.TeammateBearing);
    case 58:
      o.Own(1118);
      if (!TeammateCodeValid) return false;
      return o.D(d.TeammateRange);
    case 60:
      o.Own(1122);
      if (HomeWaypoint < 0 || !ValidWayPoint(HomeWaypoint)) return false;
      return o.D(d.HomeDistance);
    case 62: {
      o.Row();
      o.Unit("h");
      if (!AATEnabled || !ValidTaskPoint(ActiveTaskPoint)) return o.Unavailable("--:--");
      double t = d.TaskTimeToGo;
      if (d.TaskStartTime > 0 && d.Flying && ActiveTaskPoint > 0) t += g.Time - d.TaskStartTime;
      t = std::fmax(0, std::fmin(86400, t));
      value = t - AATTaskLength * 60;
      if (value >= 900000) return o.Unavailable("--:--");
      return o.Time(value, "h");
    }
    case 63:
      o.Own(1128);
      o.Unit(Units::GetVerticalSpeedName());
      if (d.timeCircling <= 0) return false;
      value = d.TotalHeightClimb / d.timeCircling * LIFTMODIFY;
      o.Value(value < 20 ? "%+.1lf" : "%+.0lf", value);
      return true;
    case 64:
      o.Token(1695);
      o.ValueText(MsgToken(LoggerActive ? 1700 : DisableAutoLogger ? 1701 : 1696));
      return true;
    case 65: {
      o.Row();
      value = PDABatteryPercent;
      if (!HaveBatteryInfo || value < 1 || value > 100) return false;
      o.Value(PDABatteryFlag == 8 || PDABatteryStatus == 1 ? "%2.0f%%C" : "%2.0f%%D", value);
      return true;
    }
    case 66:
      o.Own(1134);
      if (!ValidTaskPoint(ActiveTaskPoint) || TaskIndex() < 0) return false;
      return o.G(d.GRFinish);
    case 67: case 68: case 69: {
      const int wp = AlternateOf(id - 67);
      o.Own(1136 + 2 * (id - 67));
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      return o.G(WayPointCalc[wp].GR);
    }
    case 70:
      o.Row();
      o.ValueInt("%d", ClampInt(d.NavAltitude * ALTITUDEMODIFY - QFEAltitudeOffset));
      o.Unit(Units::GetAltitudeName());
      return true;
    case 71:
      o.Own(1144);
      value = d.AverageLD;
      if (circling || !d.Flying || value == 0) return false;
      if (value < 1 || value >= 200) o.ValueText("oo");
      else o.Value(value < 100 ? "%.1f" : "%2.0f", value);
      return true;
    case 72:
    case 167: {
      o.Token(1146);
      TaskLock lock;
      const int wp = id == 72 ? NextPointIndex() : TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      return o.G(WayPointCalc[wp].GR);
    }
    case 73: {
      o.Token(1148);
      const double alt = g.BaroAltitudeAvailable ? QNHAltitudeToQNEAltitude(g.BaroAltitude) : g.Altitude;
      value = alt * 3.281 / 100;
      if (value >= 1) o.ValueInt("%d", ClampInt(value));
      else o.ValueText("--");
      return true;
    }
    case 74:
      o.Own(1150);
      if (ActiveTaskPoint <= 0 || !ValidTaskPoint(ActiveTaskPoint)) return false;
      o.Value("%.0f", d.TaskDistanceCovered * DISTANCEMODIFY);
      o.Unit(Units::GetDistanceName());
      return true;
    case 75: case 76: case 77: {
      const int wp = AlternateOf(id - 75);
      o.Own(1152 + 2 * (id - 75));
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      return o.A(WayPointCalc[wp].AltArriv[AltArrivMode], true);
    }
    case 78:
      o.Own(1158);
      if (!ValidWayPoint(HomeWaypoint) || d.HomeDistance <= 10) return false;
      return o.B(d.HomeRadial);
    case 79:
      o.Own(1160);
      if (NearestAirspaceHDist <= 0) return false;
      value = NearestAirspaceHDist * DISTANCEMODIFY;
      o.Value(NearestAirspaceHDist < 1000 ? "%1.3f" : "%1.1f", value);
      o.Unit(Units::GetDistanceName());
      return true;
    case 80:
      o.Row();
      if (g.ExtBatt_Bank < 1) return false;
      o.ValueInt("%d", g.ExtBatt_Bank);
      return true;
    case 81: case 82: {
      o.Row();
      const double v = id == 81 ? g.ExtBatt1_Voltage : g.ExtBatt2_Voltage;
      if (v >= 1000) {
        if (v - 1000 <= 0) return false;
        o.Value("%.0f%%", v - 1000);
        return true;
      }
      if (v <= 0) return false;
      o.Value("%0.2fv", v);
      return true;
    }
    case 83:
      o.Own(1168);
      if (d.Odometer <= 0) return false;
      return o.D(d.Odometer);
    case 84: case 85: {
      o.Own(id == 84 ? 1170 : 1172);
      const double m = id == 84 ? d.NavAltitude : d.AltitudeAGL;
      o.ValueInt("%d", ClampInt(ALTITUDEMODIFY != 1.0 ? m : m * 3.281));
      if (id == 85 && !d.TerrainValid) {
        o.Unit(Units::GetAltitudeName());
        return o.Unavailable();
      }
      o.Unit(Units::GetInvAltitudeName());
      return true;
    }
    case 86:
      o.Own(1174);
      if (g.NAVWarning || g.SatellitesUsed == 0) return false;
      return o.AltitudeInt(g.Altitude);
    case 87:
      o.Token(1176);
      if (d.Circling || d.EqMc < 0 || d.OnGround) return false;
      o.Value("%2.1lf", std::round(d.EqMc * LIFTMODIFY * 10) / 10);
      return true;
    case 88:
      o.Title("RAM");
      snprintf(o.v, N, "%u", CheckFreeRam() >> 10);
      return true;
    case 89:
      o.Title("hTE");
      o.Value("%3.0f", d.EnergyHeight * ALTITUDEMODIFY);
      o.Unit(Units::GetAltitudeName());
      return true;
    case 113:
      o.Token(1641);
      if (GlidePolar::FlapsPosCount < 1) return false;
      CopyTruncateStringUTF8(o.v, N, d.Flaps, 7);
      return true;
    case 114:
      o.Own(1286);
      if (NearestAirspaceVDist == 0 || NearestAirspaceVDist < -9999 || NearestAirspaceVDist > 9999) return false;
      o.Value("%.0f", NearestAirspaceVDist * ALTITUDEMODIFY);
      o.Unit(Units::GetAltitudeName());
      return true;
    case 115:
      o.Own(1645);
      if (!WPCValid(HomeWaypoint)) return false;
      return o.A(WayPointCalc[HomeWaypoint].AltArriv[AltArrivMode]);
    case 116: case 117: case 118: {
      const int wp = AlternateOf(id - 116);
      o.Row();
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      return o.B(WayPointCalc[wp].Bearing);
    }
    case 119: case 120: case 121: case 131: case 132: {
      const int wp = AlternateOf(id >= 131 ? id - 131 : id - 119);
      o.Row();
      if (id >= 131) o.Unit("nm");
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      if (id >= 131) {
        o.PUser(WayPointCalc[wp].Distance * 0.00053996);
        o.Unit("nm");
        return true;
      }
      return o.P(WayPointCalc[wp].Distance);
    }
    case 122: o.Row(); return o.AltitudeInt(d.MaxAltitude);
    case 123: o.Row(); return o.AltitudeInt(d.MaxHeightGain);
    case 124:
      o.Row();
      o.Unit(Units::GetHorizontalSpeedName());
      if (d.HeadWind == -999) return false;
      value = d.HeadWind * SPEEDMODIFY;
      if (value >= 1) o.Value("%+1.0f", value);
      else if (value <= -1) o.Value("%-1.0f", value);
      else return false;
      return true;
    case 127: {
      o.Estimated(1197, g.GyroscopeAvailable);
      char text[N];
      snprintf(text, sizeof(text), "%.0f%s", g.GyroscopeAvailable ? g.Roll : d.BankAngle, Deg());
      o.ValueText(text);
      return true;
    }
    case 128: case 129: {
      const int wp = AlternateOf(id - 128);
      o.Row();
      if (!WPCValid(wp)) return false;
      const WAYPOINT& w = WayPointList[wp];
      char text[N];
      if (DisplayTextType == 1) snprintf(text, sizeof(text), "<%d", w.Number);
      else if (DisplayTextType == 3) snprintf(text, sizeof(text), "<%.3s", w.Name);
      else snprintf(text, sizeof(text), "<%.12s", w.Name);
      char cut[N];
      CopyTruncateStringUTF8(cut, sizeof(cut), text, o.own ? 12 : 8);
      o.Title(cut);
      double r = WayPointCalc[wp].Bearing + 180;
      if (r >= 360) r -= 360;
      return o.B(r);
    }
    case 130:
      o.Title(g.MagneticHeadingAvailable ? "HDG" : "eHDG");
      return o.B(g.MagneticHeadingAvailable ? g.MagneticHeading : d.Heading);
    case 133: {
      o.Row();
      value = d.Vme * SPEEDMODIFY;
      o.S(d.Vme);
      return value >= 0 && value <= 999;
    }
    case 134: return Overtarget(o);
    case 135:
      o.Token(2324);
      if (!g.BaroAltitudeAvailable) o.ValueText("--");
      else o.ValueInt("%d", ClampInt(QNHAltitudeToQNEAltitude(g.BaroAltitude)));
      return true;
    case 136: o.Row(); return ZoneDistance(o);
    case 141: return WindText(o);
    case 142:
      o.Token(1191);
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || TaskIndex() < 0) return false;
      return o.A(d.TaskAltitudeDifference0);
    case 144:
      o.Token(1190);
      if (!ValidTaskPoint(ActiveTaskPoint) || NextPointIndex() < 0) return false;
      return o.A(d.NextAltitudeDifference0);
    case 145: {
      o.Token(1080);
      char text[32];
      Units::TimeToTextS(text, DetectCurrentTime());
      o.ValueText(text);
      return true;
    }
    case 146: case 147: case 148: case 149: case 150: case 151: case 152: case 153: case 154: case 155: {
      static const unsigned titles[] = {1024, 1096, 1008, 1014, 1002, 1193, 1194, 1189, 1188, 1187};
      o.Token(titles[id - 146]);
      if (id == 152 || id == 153) o.Unit(Units::GetVerticalSpeedName());
      if (!TargetPresent()) {
        if (id == 152 || id == 153) o.Unit("");
        return false;
      }
      const FLARM_TRAFFIC& t = g.FLARM_Traffic[ZVTargetIndex];
      const FLARM_TRAFFIC& c = ZVTraffic[ZVTargetIndex];
      switch (id) {
        case 146:
          value = c.Distance * DISTANCEMODIFY;
          if (value > 99) return false;
          o.Value("%.1f", value);
          o.Unit(Units::GetDistanceName());
          return true;
        case 147: return o.R(c.Bearing);
        case 148: {
          char text[N];
          if (c.Bearing == 360) snprintf(text, sizeof(text), "0%s", Deg());
          else snprintf(text, sizeof(text), "%2.0f%s", c.Bearing, Deg());
          o.ValueText(text);
          return true;
        }
        case 149:
          value = t.Speed * SPEEDMODIFY;
          if (value < 0 || value > 9999) return false;
          o.S(t.Speed, 9999);
          return true;
        case 150: return o.AltitudeInt(t.Altitude);
        case 151:
          o.ValueInt("%+d", ClampInt((t.Altitude - d.NavAltitude) * ALTITUDEMODIFY));
          o.Unit(Units::GetAltitudeName());
          return true;
        case 152: case 153:
          o.Value(varformat, (id == 152 ? t.ClimbRate : t.Average30s) * LIFTMODIFY);
          return true;
        case 154: return o.A(c.AltArriv);
        default: return o.G(c.GR);
      }
    }
    case 156: {
      o.Token(1186);
      if (ZVTargetIndex < 0 || ZVTargetIndex >= FLARM_MAX_TRAFFIC) return false;
      value = ZVTraffic[ZVTargetIndex].EIAS * SPEEDMODIFY;
      o.S(ZVTraffic[ZVTargetIndex].EIAS);
      return value >= 0 && value <= 999;
    }
    case 157: o.Token(1192); return StartDistance(o);
    case 168: o.ValueText(""); return GateSpeed(o);
    case 253:
      o.Unit(".");
      o.Title("Dummy");
      return false;
    default:
      break;
  }

  if (id >= 90 && id <= 112) return ContestResult(o, id);
  if (id == 125 || id == 126) return ContestClosing(o, id);
  // Not a value.
  o.Unit(".");
  o.Title(id < NumDataOptions ? RowTitle(id) : "BadErr");
  return false;
}

}  // namespace

bool MapWindow::ZVFormatValue(short vindex, bool ownTitle, char* BufferValue, char* BufferUnit,
                              char* BufferTitle) {
  BufferValue[0] = BufferUnit[0] = BufferTitle[0] = '\0';
  if (DoInit[MDI_ZVPROCESS]) {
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
