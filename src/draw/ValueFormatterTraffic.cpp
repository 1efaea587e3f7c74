// The value formatter's family of the selected traffic target.
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "draw/ZVTraffic.h"

namespace valueformat {

namespace {

// Fills an Out with the title, value and unit of one field of the selected target. The title is
// set before the target is looked at, so an empty selection still has its heading. The result has
// three states: true for a value to show, false for a known id with nothing valid, nullopt for an
// id of another family. TargetPresent tests the index before it reads the entry, and ZVTargetIndex
// then serves both traffic arrays.
bool TargetPresent() {
  return ZVTargetIndex >= 0 && ZVTargetIndex < FLARM_MAX_TRAFFIC && GI().FLARM_Traffic[ZVTargetIndex].ID >= 1;
}

}  // namespace

Family FormatTrafficValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  switch (id) {
    case VID_TARGET_DISTANCE:
    case VID_TARGET_BEARING_DIFF:
    case VID_TARGET_BEARING:
    case VID_TARGET_SPEED:
    case VID_TARGET_ALTITUDE:
    case VID_TARGET_ALTITUDE_DIFF:
    case VID_TARGET_CLIMB:
    case VID_TARGET_CLIMB_AVERAGE:
    case VID_TARGET_ARRIVAL:
    case VID_TARGET_GLIDE_RATIO: {
      // Indexed by the offset from VID_TARGET_DISTANCE, so the ten ids must be consecutive and
      // this list in the order of their values.
      static const unsigned titles[] = {1024, 1096, 1008, 1014, 1002, 1193, 1194, 1189, 1188, 1187};
      o.TokenTitle(titles[id - VID_TARGET_DISTANCE]);
      if (id == VID_TARGET_CLIMB || id == VID_TARGET_CLIMB_AVERAGE) o.Unit(Units::GetVerticalSpeedName());
      if (!TargetPresent()) {
        if (id == VID_TARGET_CLIMB || id == VID_TARGET_CLIMB_AVERAGE) o.Unit("");
        return false;
      }
      const FLARM_TRAFFIC& t = g.FLARM_Traffic[ZVTargetIndex];
      const FLARM_TRAFFIC& c = ZVTraffic[ZVTargetIndex];
      switch (id) {
        case VID_TARGET_DISTANCE:
          value = c.Distance * DISTANCEMODIFY;
          // The limit is in the user's unit; beyond it only the title has been set.
          if (value > 99) return false;
          o.Value("%.1f", value);
          o.Unit(Units::GetDistanceName());
          return true;
        case VID_TARGET_BEARING_DIFF: return o.BearingDiff(c.Bearing);
        case VID_TARGET_BEARING: {
          char text[N];
          if (c.Bearing == 360) snprintf(text, sizeof(text), "0%s", Deg());
          else snprintf(text, sizeof(text), "%2.0f%s", c.Bearing, Deg());
          o.ValueText(text);
          return true;
        }
        case VID_TARGET_SPEED:
          value = t.Speed * SPEEDMODIFY;
          // The range is tested on the converted speed, while o.Speed gets the unconverted one.
          if (value < 0 || value > 9999) return false;
          o.Speed(t.Speed, 9999);
          return true;
        case VID_TARGET_ALTITUDE: return o.Altitude(t.Altitude);
        case VID_TARGET_ALTITUDE_DIFF:
          // Signed from the own aircraft: a target above it reads with a plus.
          o.ValueInt("%+d", ClampInt((t.Altitude - d.NavAltitude) * ALTITUDEMODIFY));
          o.Unit(Units::GetAltitudeName());
          return true;
        case VID_TARGET_CLIMB:
        case VID_TARGET_CLIMB_AVERAGE:
          o.Value(varformat, (id == VID_TARGET_CLIMB ? t.ClimbRate : t.Average30s) * LIFTMODIFY);
          return true;
        case VID_TARGET_ARRIVAL: return o.ArrivalAltitude(c.AltArriv);
        default: return o.GlideRatio(c.GR);
      }
    }
    case VID_TARGET_AIRSPEED: {
      o.TokenTitle(1186);
      if (ZVTargetIndex < 0 || ZVTargetIndex >= FLARM_MAX_TRAFFIC) return false;
      value = ZVTraffic[ZVTargetIndex].EIAS * SPEEDMODIFY;
      o.Speed(ZVTraffic[ZVTargetIndex].EIAS);
      // The text is written in either case; the range decides only whether it counts as valid.
      return value >= 0 && value <= 999;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
