// The value formatter's family of climb, speeds, wind, attitude and the air.
#include <cmath>
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "lib/TextParse.h"

namespace valueformat {

namespace {

// Direction and speed share one text, so the unit set at the end belongs to the speed alone.
bool WindText(Out& o) {
  const double speed = DI().WindSpeed * SPEEDMODIFY;
  o.TokenTitle(1185);
  // The limit applies after conversion to the user's unit, so the weakest wind shown depends on
  // the unit chosen.
  if (speed < 1) return o.Unavailable("--/--");
  char text[N];
  if (UseWindRose) {
    snprintf(text, sizeof(text), "%s/%1.0f", WindAngleToText(DI().WindBearing), speed);
  } else {
    double dir = DI().WindBearing;
    // The format rounds to whole degrees, so 359.7 would print as 360; folding it to 0 first
    // prints "000", while 359.4 still prints "359".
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

}  // namespace

// Speeds, track and heading, wind, attitude and the air.
Family FormatFlightValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  switch (id) {
    // The limit of 9999 replaces the default 999, so a fast ground speed is not shown as 0.
    case VID_GROUND_SPEED: o.OwnTitle(1014); o.Speed(g.Speed, 9999); return true;
    case VID_TRACK: {
      o.OwnTitle(1048);
      // The inner fmod brings the angle between -360 and 360, adding 360 makes it positive and the
      // outer one folds it below 360: -90 becomes 270 and 725 becomes 5.
      value = std::fmod(std::fmod(g.TrackBearing, 360) + 360, 360);
      char text[N];
      snprintf(text, sizeof(text), "%2.0f%s", value, Deg());
      o.ValueText(text);
      return true;
    }
    case VID_WIND_SPEED:
      o.TableTitle();
      value = d.WindSpeed * SPEEDMODIFY;
      o.Unit(Units::GetHorizontalSpeedName());
      // The unit is already set here, so a wind too weak to show still leaves the row with its
      // unit.
      if (value < 1) return false;
      o.Value("%1.0f", value);
      return true;
    case VID_WIND_BEARING: {
      o.TableTitle();
      if (d.WindSpeed * SPEEDMODIFY < 1) return false;
      // The same fold as in WindText keeps a rounded bearing from printing as 360.
      value = d.WindBearing >= 359.5 ? 0 : d.WindBearing;
      char text[N];
      snprintf(text, sizeof(text), "%1.0f%s", value, Deg());
      o.ValueText(text);
      return true;
    }
    case VID_AIRSPEED_INDICATED: {
      o.OwnEstimatedTitle(1066, g.AirspeedAvailable);
      // The measured airspeed wins when a sensor delivers it; otherwise the estimate is used, and
      // the title above is chosen by the same flag.
      const double ias = g.AirspeedAvailable ? g.IndicatedAirspeed : d.IndicatedAirspeedEstimated;
      o.Speed(ias);
      const double v = ias * SPEEDMODIFY;
      // Speed returns nothing and shows an out-of-range speed as 0, so the validity is worked out
      // here from the unclamped speed in user units.
      return v >= 0 && v <= 999;
    }
    case VID_G_LOAD:
      o.EstimatedTitle(1076, g.AccelerationAvailable);
      o.Value("%+.1f", g.AccelerationAvailable ? g.AccelZ : d.Gload);
      return true;
    case VID_OUTSIDE_TEMPERATURE:
      o.TableTitle();
      value = g.OutsideAirTemperature;
      // The limits -50 and 100 themselves still pass; a reading outside them is dropped even when
      // the sensor is reported as available.
      if (!g.TemperatureAvailable || value < -50 || value > 100) return false;
      o.Value("%.0lf", value);
      o.Unit(Deg());
      return true;
    case VID_RELATIVE_HUMIDITY:
      o.TableTitle();
      if (!g.HumidityAvailable) return false;
      o.Value("%.0lf", g.RelativeHumidity);
      o.Unit("%");
      return true;
    case VID_AIRSPEED_TRUE: {
      o.OwnEstimatedTitle(1110, g.AirspeedAvailable);
      value = (g.AirspeedAvailable ? g.TrueAirspeed : d.TrueAirspeedEstimated) * SPEEDMODIFY;
      // An airspeed out of range writes neither number nor unit, unlike the indicated airspeed,
      // which writes its text first and then reports itself invalid.
      if (value < 0 || value > 999) return false;
      // ClampInt takes the whole part and does not round, so 123.9 shows "123".
      o.ValueInt("%d", ClampInt(value));
      o.Unit(Units::GetHorizontalSpeedName());
      return true;
    }
    case VID_ODOMETER:
      o.OwnTitle(1168);
      if (d.Odometer <= 0) return false;
      return o.Distance(d.Odometer);
    case VID_HEAD_WIND:
      o.TableTitle();
      o.Unit(Units::GetHorizontalSpeedName());
      // Exactly -999 marks a missing head wind. It must be tested on the raw record, because the
      // scaled number would no longer match.
      if (d.HeadWind == -999) return false;
      value = d.HeadWind * SPEEDMODIFY;
      // The plus sign is forced for a head wind, while a tail wind brings its own minus. Anything
      // between -1 and 1 in user units, such as 0.6, is invalid.
      if (value >= 1) o.Value("%+1.0f", value);
      else if (value <= -1) o.Value("%-1.0f", value);
      else return false;
      return true;
    case VID_BANK_ANGLE: {
      o.EstimatedTitle(1197, g.GyroscopeAvailable);
      char text[N];
      snprintf(text, sizeof(text), "%.0f%s", g.GyroscopeAvailable ? g.Roll : d.BankAngle, Deg());
      o.ValueText(text);
      return true;
    }
    case VID_HEADING:
      o.Title(g.MagneticHeadingAvailable ? "HDG" : "eHDG");
      return o.Bearing(g.MagneticHeadingAvailable ? g.MagneticHeading : d.Heading);
    case VID_WIND: return WindText(o);
    default:
      return std::nullopt;
  }
}

// Climb, thermals and vario.
Family FormatClimbValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  switch (id) {
    case VID_AVERAGE_30S: o.OwnTitle(1006); return o.Climb(d.Average30s);
    case VID_LAST_THERMAL_AVERAGE: o.OwnTitle(1016); return o.Climb(d.LastThermalAverage);
    case VID_LAST_THERMAL_GAIN:
      o.OwnTitle(1018);
      return o.HeightGain(d.LastThermalGain);
    case VID_THERMAL_AVERAGE: o.OwnTitle(1044); return o.Climb(d.AverageThermal);
    case VID_THERMAL_GAIN:
      o.OwnTitle(1046);
      return o.HeightGain(d.ThermalGain);
    case VID_VARIO:
      o.OwnTitle(1050);
      // The instrument's vario is preferred and the derived one stands in for it; both pass
      // through the same conversion.
      value = (g.VarioAvailable ? g.Vario : d.Vario) * LIFTMODIFY;
      o.Value(varformat, value);
      o.Unit(Units::GetVerticalSpeedName());
      return true;
    case VID_PERCENT_CLIMB:
      o.TableTitle();
      o.ValueInt("%d", ClampInt(d.PercentCircling));
      o.Unit("%");
      return true;
    case VID_NETTO_VARIO:
      o.TableTitle();
      value = d.NettoVario * LIFTMODIFY;
      o.Unit(Units::GetVerticalSpeedName());
      // The range is checked in user units. Outside it the row gets a zero in the usual vario
      // format, but is still reported as invalid.
      if (value < -100 || value > 100) {
        o.Value(varformat, 0.0);
        return false;
      }
      o.Value(varformat, value);
      return true;
    case VID_CLIMB_AVERAGE_TOTAL:
      o.OwnTitle(1128);
      o.Unit(Units::GetVerticalSpeedName());
      // This also guards the division below against a circling time of 0.
      if (d.timeCircling <= 0) return false;
      // Height climbed over the time spent circling gives the mean climb: 600 m in 300 s is 2 m/s,
      // before the unit factor.
      value = d.TotalHeightClimb / d.timeCircling * LIFTMODIFY;
      // The decimal is dropped from 20 up, which keeps large numbers short: 19.5 shows "+19.5" and
      // 25.4 shows "+25".
      o.Value(value < 20 ? "%+.1lf" : "%+.0lf", value);
      return true;
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
