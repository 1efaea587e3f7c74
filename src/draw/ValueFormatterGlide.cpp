// The value formatter's family of glide ratios, MacCready and the speeds to fly.
#include <cmath>

#include "calc/GlidePolar.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "draw/MapWindow.h"
#include "draw/ValueFormatterParts.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

namespace {

// The overtarget value: the glide ratio to the secondary target, as the
// identifier the target mode selects; always invalid.
bool Overtarget(Out& o) {
  // A mode outside 1 to 8 keeps this default, the glide ratio to the next task point.
  int as = VID_NEXT_GLIDE_RATIO;
  switch (OvertargetMode) {
    case 1: as = VID_TASKPOINT_GLIDE_RATIO; break;
    case 2: as = VID_BEST_ALTERNATE_GLIDE_RATIO; break;
    case 3: as = VID_ALTERNATE1_GLIDE_RATIO; break;
    case 4: as = VID_ALTERNATE2_GLIDE_RATIO; break;
    case 5: case 6: case 7: case 8: {
      // Home and the reserved targets: their glide ratio from the waypoint
      // results.
      const int wp = OvertargetMode == 5 ? HomeWaypoint : OvertargetMode - 5;
      // Mode 5 takes the home waypoint, and modes 6, 7 and 8 take waypoints 1, 2 and 3. The text
      // goes straight into the caller's value and unit buffers.
      MapWindow::ZVFormatGR(wp, OvertargetMode != 5, o.v, o.u);
      o.Title("E.Tar");
      return false;
    }
    default: break;
  }
  // The second Out points at the same buffers under another identifier, so the chosen family
  // writes directly into the caller's output. The title must be set after FormatId, because that
  // family writes its own, and the returned validity is dropped.
  Out inner{o.v, o.u, o.t, o.own, as};
  FormatId(inner, as);
  o.Title("E.Tar");
  return false;
}

}  // namespace

Family FormatGlideValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  const bool circling = MapWindow::mode.Is(MapWindow::Mode::MODE_FLY_CIRCLING);
  switch (id) {
    case VID_GLIDE_RATIO_CURRENT:
    case VID_GLIDE_RATIO_CRUISE: {
      o.OwnTitle(id == VID_GLIDE_RATIO_CURRENT ? 1010 : 1012);
      value = id == VID_GLIDE_RATIO_CURRENT ? d.LD : d.CruiseLD;
      // A ratio of exactly 0 means none. Circling hides only the current ratio; the cruise ratio
      // stays visible in a turn.
      if ((id == VID_GLIDE_RATIO_CURRENT && circling) || !d.Flying || value == 0) return false;
      // Ratios below -99 or from 200 up show as "oo" and still count as valid, while -50 prints as
      // "-50.0".
      if (value < -99 || value >= 200) o.ValueText("oo");
      else o.Value("%.1f", value);
      return true;
    }
    case VID_MACCREADY:
      if (o.own) o.TokenTitle(d.AutoMacCready ? 1184 : 1183);
      else o.TableTitle();
      // Rounding is done in user units to one decimal, so 1.26 is stored as 1.3 and the shared
      // value agrees with the text.
      value = std::round(MACCREADY * LIFTMODIFY * 10) / 10;
      o.Value("%2.1lf", value);
      return true;
    case VID_SPEED_MACCREADY: o.OwnTitle(1070); o.Speed(d.VMacCready); return true;
    case VID_SPEED_TO_FLY: {
      o.TableTitle();
      o.Speed(d.VOpt);
      const double v = d.VOpt * SPEEDMODIFY;
      // Speed has already written a text, so only the validity is decided here, from the unclamped
      // speed.
      return v >= 0 && v <= 999;
    }
    case VID_GLIDE_RATIO_VARIO:
      o.TableTitle();
      if (!g.AirspeedAvailable || !g.VarioAvailable) return false;
      return o.GlideRatio(d.LDvario);
    case VID_FINAL_GLIDE_RATIO:
      o.OwnTitle(1134);
      if (!ValidTaskPoint(ActiveTaskPoint) || TaskIndex() < 0) return false;
      return o.GlideRatio(d.GRFinish);
    case VID_ALTERNATE1_GLIDE_RATIO:
    case VID_ALTERNATE2_GLIDE_RATIO:
    case VID_BEST_ALTERNATE_GLIDE_RATIO: {
      // The subtraction turns the identifier into 0, 1 or 2, so the three identifiers must stay
      // consecutive in the order alternate 1, alternate 2, best. The title tokens follow with a
      // step of 2: 1136, 1138, 1140.
      const int wp = AlternateOf(id - VID_ALTERNATE1_GLIDE_RATIO);
      o.OwnTitle(1136 + 2 * (id - VID_ALTERNATE1_GLIDE_RATIO));
      if (!WPCValid(wp)) return false;
      // The label replaces the title set above, and only once the waypoint index has passed its
      // check.
      AlternateTitle(o, wp);
      return o.GlideRatio(WayPointCalc[wp].GR);
    }
    case VID_GLIDE_RATIO_AVERAGE:
      o.OwnTitle(1144);
      value = d.AverageLD;
      if (circling || !d.Flying || value == 0) return false;
      // Here every ratio below 1, negative ones included, shows as "oo", which is stricter than
      // for the current ratio.
      if (value < 1 || value >= 200) o.ValueText("oo");
      else o.Value(value < 100 ? "%.1f" : "%2.0f", value);
      return true;
    case VID_NEXT_GLIDE_RATIO:
    case VID_TASKPOINT_GLIDE_RATIO: {
      o.TokenTitle(1146);
      // The guard lives until the block ends, so it covers both the look-up of the index and the
      // reading of that waypoint's ratio.
      TaskLock lock;
      const int wp = id == VID_NEXT_GLIDE_RATIO ? NextPointIndex() : TaskIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      return o.GlideRatio(WayPointCalc[wp].GR);
    }
    case VID_MACCREADY_EQUIVALENT:
      o.TokenTitle(1176);
      // A negative equivalent means there is none, and it is hidden while circling or on the
      // ground.
      if (d.Circling || d.EqMc < 0 || d.OnGround) return false;
      o.Value("%2.1lf", std::round(d.EqMc * LIFTMODIFY * 10) / 10);
      return true;
    case VID_FLAPS:
      o.TokenTitle(1641);
      if (GlidePolar::FlapsPosCount < 1) return false;
      CopyTruncateStringUTF8(o.v, N, d.Flaps, 7);
      return true;
    case VID_VME: {
      o.TableTitle();
      value = d.Vme * SPEEDMODIFY;
      o.Speed(d.Vme);
      // This tests the shared number after Speed has run, so it sees whatever that rule left there
      // and not necessarily the product above.
      return value >= 0 && value <= 999;
    }
    case VID_OVERTARGET: return Overtarget(o);
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
