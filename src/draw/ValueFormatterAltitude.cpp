// The value formatter's family of altitudes, heights and arrival altitudes.
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

// Altitudes and heights of the aircraft and the terrain.
Family FormatAltitudeValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  switch (id) {
    case VID_ALTITUDE:
      o.OwnTitle(1002);
      return o.Altitude(d.NavAltitude);
    case VID_HEIGHT_AGL:
      o.OwnTitle(1004);
      // Written first for its unit; without terrain Unavailable then replaces just the number.
      o.Altitude(d.AltitudeAGL);
      if (!d.TerrainValid) return o.Unavailable();
      return true;
    case VID_TERRAIN_ELEVATION:
      o.OwnTitle(1042);
      // Returning before Altitude leaves the unit empty as well as the value at "---".
      if (!d.TerrainValid) return false;
      return o.Altitude(d.TerrainAlt);
    case VID_ALTITUDE_BARO:
      o.TableTitle();
      // The same order as for the height above ground: the unit survives when the barometric
      // altitude is missing.
      o.Altitude(g.BaroAltitude);
      if (!g.BaroAltitudeAvailable) return o.Unavailable();
      return true;
    case VID_ALTITUDE_QFE:
      o.TableTitle();
      // The offset is subtracted after conversion, so it has to be in the user's unit: 1200 less
      // an offset of 500 shows 700.
      o.ValueInt("%d", ClampInt(d.NavAltitude * ALTITUDEMODIFY - QFEAltitudeOffset));
      o.Unit(Units::GetAltitudeName());
      return true;
    case VID_FLIGHT_LEVEL: {
      o.TokenTitle(1148);
      // Without a barometric altitude g.Altitude stands in, unconverted.
      const double alt = g.BaroAltitudeAvailable ? QNHAltitudeToQNEAltitude(g.BaroAltitude) : g.Altitude;
      // Hundreds of feet, cut to a whole number: 3000 m is 9843 ft, or 98.43, and shows "98".
      // Below 1, about 30 m, the text is "--" but the value still counts as valid.
      value = alt * 3.281 / 100;
      if (value >= 1) o.ValueInt("%d", ClampInt(value));
      else o.ValueText("--");
      return true;
    }
    case VID_ALTITUDE_ALT_UNIT:
    case VID_HEIGHT_AGL_ALT_UNIT: {
      o.OwnTitle(id == VID_ALTITUDE_ALT_UNIT ? 1170 : 1172);
      const double m = id == VID_ALTITUDE_ALT_UNIT ? d.NavAltitude : d.AltitudeAGL;
      // Shows the unit the user did not choose: metres when ALTITUDEMODIFY converts, otherwise
      // feet, so 1000 m reads 3281.
      o.ValueInt("%d", ClampInt(ALTITUDEMODIFY != 1.0 ? m : m * 3.281));
      if (id == VID_HEIGHT_AGL_ALT_UNIT && !d.TerrainValid) {
        o.Unit(Units::GetAltitudeName());
        return o.Unavailable();
      }
      o.Unit(Units::GetInvAltitudeName());
      return true;
    }
    case VID_ALTITUDE_GPS:
      o.OwnTitle(1174);
      // A fix with a warning or no satellites leaves the placeholder and no unit.
      if (g.NAVWarning || g.SatellitesUsed == 0) return false;
      return o.Altitude(g.Altitude);
    case VID_ENERGY_HEIGHT:
      o.Title("hTE");
      o.Value("%3.0f", d.EnergyHeight * ALTITUDEMODIFY);
      o.Unit(Units::GetAltitudeName());
      return true;
    case VID_ALTITUDE_MAX: o.TableTitle(); return o.Altitude(d.MaxAltitude);
    case VID_HEIGHT_GAIN_MAX: o.TableTitle(); return o.Altitude(d.MaxHeightGain);
    case VID_ALTITUDE_QNE:
      o.TokenTitle(2324);
      if (!g.BaroAltitudeAvailable) o.ValueText("--");
      else o.ValueInt("%d", ClampInt(QNHAltitudeToQNEAltitude(g.BaroAltitude)));
      return true;
    default:
      // Tells FormatId to try the next family; false would end the search there.
      return std::nullopt;
  }
}

// Arrival altitudes and the altitudes required, at the next point, the
// finish, home and the alternates.
Family FormatArrivalValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  switch (id) {
    case VID_NEXT_ALTITUDE_DIFF:
    case VID_TASKPOINT_ALTITUDE_DIFF: {
      // Without own titles this value borrows the row title of the next point's difference.
      if (id == VID_TASKPOINT_ALTITUDE_DIFF && !o.own) o.Title(RowTitle(VID_NEXT_ALTITUDE_DIFF));
      else o.OwnTitle(1026);
      // Taken before the index is worked out and held until the return, so the active point and
      // the waypoint's values belong to the same task state.
      TaskLock lock;
      // The first identifier follows the optimized waypoint, the second stays with the task's own.
      const int wp = id == VID_NEXT_ALTITUDE_DIFF ? NextPointIndex() : TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      return o.ArrivalAltitude(WayPointCalc[wp].AltArriv[AltArrivMode]);
    }
    case VID_NEXT_ALTITUDE_REQUIRED: {
      o.OwnTitle(1028);
      TaskLock lock;
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      value = WayPointCalc[wp].AltReqd[AltArrivMode] * ALTITUDEMODIFY;
      // The bounds apply after conversion: in feet 3000 m (9843) is shown and 3100 m (10171) is
      // not. The unit is written only past this test.
      if (value <= -10000 || value >= 10000) return false;
      o.Value("%1.0f", value);
      o.Unit(Units::GetAltitudeName());
      return true;
    }
    case VID_FINAL_ALTITUDE_DIFF: {
      o.OwnTitle(1032);
      TaskLock lock;
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || NextPointIndex() < 0) return false;
      // For category 1 a positive difference is replaced by the arrival altitude; zero or a
      // shortfall still shows as the difference.
      return o.ArrivalAltitude(AircraftCategory == 1 && d.TaskAltitudeDifference > 0 ? d.TaskAltitudeArrival
                                                                        : d.TaskAltitudeDifference);
    }
    case VID_FINAL_ALTITUDE_REQUIRED: {
      o.OwnTitle(1034);
      TaskLock lock;
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || TaskIndex() < 0) return false;
      value = d.TaskAltitudeRequired * ALTITUDEMODIFY;
      if (value <= -10000 || value >= 10000) return false;
      o.Value("%1.0f", value);
      o.Unit(Units::GetAltitudeName());
      return true;
    }
    case VID_ALTERNATE1_ARRIVAL:
    case VID_ALTERNATE2_ARRIVAL:
    case VID_BEST_ALTERNATE_ARRIVAL: {
      // The subtraction needs the three identifiers to be consecutive: offsets 0, 1 and 2 pick the
      // alternate here and tokens 1152, 1154 and 1156 below.
      const int wp = AlternateOf(id - VID_ALTERNATE1_ARRIVAL);
      o.OwnTitle(1152 + 2 * (id - VID_ALTERNATE1_ARRIVAL));
      if (!WPCValid(wp)) return false;
      // Replaces the default title with the waypoint's name or number, once the waypoint is known
      // to be valid.
      AlternateTitle(o, wp);
      // With true, an arrival within one unit of zero reads "0", so 0.6 does not become "+1".
      return o.ArrivalAltitude(WayPointCalc[wp].AltArriv[AltArrivMode], true);
    }
    case VID_HOME_ARRIVAL:
      o.OwnTitle(1645);
      if (!WPCValid(HomeWaypoint)) return false;
      return o.ArrivalAltitude(WayPointCalc[HomeWaypoint].AltArriv[AltArrivMode]);
    case VID_FINAL_ALTITUDE_DIFF_MC0:
      o.TokenTitle(1191);
      // The figure comes from the derived record, not from WayPointCalc, so the index only has to
      // exist.
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart || TaskIndex() < 0) return false;
      return o.ArrivalAltitude(d.TaskAltitudeDifference0);
    case VID_NEXT_ALTITUDE_DIFF_MC0:
      o.TokenTitle(1190);
      if (!ValidTaskPoint(ActiveTaskPoint) || NextPointIndex() < 0) return false;
      return o.ArrivalAltitude(d.NextAltitudeDifference0);
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
