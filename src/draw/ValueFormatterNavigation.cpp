// The value formatter's family of the next point, home, alternates, team mate and airspace.
#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

// The next point, team mate, home and the nearest airspace.
Family FormatNavigationValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  switch (id) {
    case VID_NEXT_BEARING: {
      o.OwnTitle(1008);
      const int ti = TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || ti < 0 || !WPCValid(ti)) return false;
      // With assigned areas the bearing comes from the derived record; otherwise it is the one
      // calculated for the waypoint itself.
      return o.Bearing(AATEnabled ? d.WaypointBearing : WayPointCalc[ti].Bearing);
    }
    case VID_NEXT_DISTANCE: {
      o.OwnTitle(1024);
      const int ti = TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || ti < 0) return false;
      const int next = NextPointIndex();
      // Entry 4 has its own distance in the waypoint results and is shown with zeroWhole off. The
      // start distance, gate speed and next arrival time read the same entry when
      // DoOptimizeRoute() holds.
      if (next == 4) return WPCValid(4) ? o.FineDistance(WayPointCalc[4].Distance, false) : false;
      return o.FineDistance(d.WaypointDistance);
    }
    case VID_NEXT_BEARING_DIFF: {
      o.OwnTitle(1096);
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      // The derived bearing is used only with assigned areas and no optimized route; in the other
      // cases the result for the next point applies, which NextPointIndex() has already chosen.
      return o.BearingDiff(AATEnabled && !DoOptimizeRoute() ? d.WaypointBearing : WayPointCalc[wp].Bearing);
    }
    case VID_TEAM_CODE: {
      o.OwnTitle(1112);
      // Without a valid reference waypoint there is no code to show, so dashes take its place.
      if (!ValidWayPoint(TeamCodeRefWaypoint)) return o.Unavailable("----");
      CopyTruncateStringUTF8(o.v, N, d.OwnTeamCode, 5);
      return true;
    }
    case VID_TEAM_BEARING:
    case VID_TEAM_BEARING_DIFF:
      o.OwnTitle(id == VID_TEAM_BEARING ? 1114 : 1116);
      // A bearing needs both the reference waypoint and a valid code from the team mate, while the
      // range below asks only for the code.
      if (!ValidWayPoint(TeamCodeRefWaypoint) || !TeammateCodeValid) return false;
      return id == VID_TEAM_BEARING ? o.Bearing(d.TeammateBearing) : o.BearingDiff(d.TeammateBearing);
    case VID_TEAM_RANGE:
      o.OwnTitle(1118);
      if (!TeammateCodeValid) return false;
      return o.Distance(d.TeammateRange);
    case VID_HOME_DISTANCE:
      o.OwnTitle(1122);
      if (HomeWaypoint < 0 || !ValidWayPoint(HomeWaypoint)) return false;
      return o.Distance(d.HomeDistance);
    case VID_HOME_RADIAL:
      o.OwnTitle(1158);
      // Within 10 m of home the direction from it says little, so no radial is given.
      if (!ValidWayPoint(HomeWaypoint) || d.HomeDistance <= 10) return false;
      return o.Bearing(d.HomeRadial);
    case VID_AIRSPACE_DISTANCE:
      o.OwnTitle(1160);
      if (NearestAirspaceHDist <= 0) return false;
      value = NearestAirspaceHDist * DISTANCEMODIFY;
      // The number of decimals depends on the raw metres, not on the converted number: in
      // kilometres 850 m shows "0.850" and 1500 m shows "1.5".
      o.Value(NearestAirspaceHDist < 1000 ? "%1.3f" : "%1.1f", value);
      o.Unit(Units::GetDistanceName());
      return true;
    case VID_AIRSPACE_VERTICAL_DISTANCE:
      o.OwnTitle(1286);
      // Exactly 0 counts as no airspace found, and both this and the limits of 9999 are tested
      // before the conversion to the user's altitude unit. The sign is kept in the text.
      if (NearestAirspaceVDist == 0 || NearestAirspaceVDist < -9999 || NearestAirspaceVDist > 9999) return false;
      o.Value("%.0f", NearestAirspaceVDist * ALTITUDEMODIFY);
      o.Unit(Units::GetAltitudeName());
      return true;
    default:
      return std::nullopt;
  }
}

// Bearing, distance and radial of the alternates.
Family FormatAlternateValue(Out& o, int id) {
  switch (id) {
    case VID_ALTERNATE1_BEARING:
    case VID_ALTERNATE2_BEARING:
    case VID_BEST_ALTERNATE_BEARING: {
      // As with the glide ratios, the three identifiers must be consecutive for the subtraction to
      // give 0, 1 or 2.
      const int wp = AlternateOf(id - VID_ALTERNATE1_BEARING);
      o.TableTitle();
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      return o.Bearing(WayPointCalc[wp].Bearing);
    }
    case VID_ALTERNATE1_DISTANCE:
    case VID_ALTERNATE2_DISTANCE:
    case VID_BEST_ALTERNATE_DISTANCE:
    case VID_ALTERNATE1_DISTANCE_NM:
    case VID_ALTERNATE2_DISTANCE_NM: {
      // This comparison works only while the nautical mile identifiers are numbered above the
      // three plain distance identifiers of this case.
      const bool nm = id >= VID_ALTERNATE1_DISTANCE_NM;
      // Each group is counted from its own first identifier, so the second alternate gives 1 in
      // both.
      const int wp = AlternateOf(nm ? id - VID_ALTERNATE1_DISTANCE_NM : id - VID_ALTERNATE1_DISTANCE);
      o.TableTitle();
      // The unit is set before the validity check, so a row without a waypoint still carries it.
      if (nm) o.Unit("nm");
      if (!WPCValid(wp)) return false;
      AlternateTitle(o, wp);
      if (nm) {
        // The factor turns metres into nautical miles, so 18520 m gives about 10. The result is
        // already in the unit shown and therefore goes to the user-unit rule, not to FineDistance.
        o.FineDistanceUser(WayPointCalc[wp].Distance * 0.00053996);
        o.Unit("nm");
        return true;
      }
      return o.FineDistance(WayPointCalc[wp].Distance);
    }
    case VID_ALTERNATE1_RADIAL:
    case VID_ALTERNATE2_RADIAL: {
      const int wp = AlternateOf(id - VID_ALTERNATE1_RADIAL);
      o.TableTitle();
      if (!WPCValid(wp)) return false;
      const WAYPOINT& w = WayPointList[wp];
      char text[N];
      // The "<" marks a radial, seen from the alternate. Display type 1 shows the waypoint's
      // number, type 3 the first three bytes of its name, and the others up to twelve.
      if (DisplayTextType == 1) snprintf(text, sizeof(text), "<%d", w.Number);
      else if (DisplayTextType == 3) snprintf(text, sizeof(text), "<%.3s", w.Name);
      else snprintf(text, sizeof(text), "<%.12s", w.Name);
      char cut[N];
      // The cut respects UTF-8, and the leading "<" counts towards the limit of 12 or 8.
      CopyTruncateStringUTF8(cut, sizeof(cut), text, o.own ? 12 : 8);
      o.Title(cut);
      // The radial is the reverse of the bearing to the waypoint: 90 becomes 270, and 250 becomes
      // 430 and then 70. One subtraction is enough for bearings up to 360.
      double r = WayPointCalc[wp].Bearing + 180;
      if (r >= 360) r -= 360;
      return o.Bearing(r);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
