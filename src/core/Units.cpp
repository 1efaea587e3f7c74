/*
 * Converts system values to the pilot's units and writes them, like coordinates and times, as text
 * into the caller's buffer. The chosen units are static members: NotifyUnitChanged derives them
 * from the stored settings together with the global multipliers, and the setters replace one unit
 * at a time. A value is multiplied by the factor from UnitDescriptors, gets its unit name in
 * FormatValue and is cut to the buffer in CopyText. Coordinate texts go through CoordinateText,
 * except in the UTM format, and time texts start from SplitTime. Nothing here takes a lock around
 * the shared units.
 */
#include "core/Units.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GlobalsState.h"
#include "core/MsgToken.h"
#include "core/Settings.h"
#include "lib/TextParse.h"
#include "lib/math/Utm.h"

// Rows are found by the numeric value of Units_t, so they must keep the order of the enum. A unit
// added without its row would shift the rows after it or leave a zero factor at the end, by which
// the ToSys conversions would divide.
UnitDescriptor_t Units::UnitDescriptors[unLastUnit] = {
    {nullptr, 1.0, 0.0},     // unUndef
    {"km", 0.001, 0.0},      // unKiloMeter
    {"nm", 0.00053996, 0.0}, // unNauticalMiles
    {"mi", 0.0006214, 0.0},  // unStatuteMiles
    {"kh", 3.6, 0.0},        // unKiloMeterPerHour
    {"kt", 1.944, 0.0},      // unKnots
    {"mh", 2.237, 0.0},      // unStatuteMilesPerHour
    {"ms", 1.0, 0.0},        // unMeterPerSecond
    {"fm", 196.9, 0.0},      // unFeetPerMinutes
    {"m", 1.0, 0.0},         // unMeter
    {"ft", 3.281, 0.0},      // unFeet
    {"FL", 0.03281, 0.0},    // unFligthLevel: hundreds of feet
    {"K", 1.0, 273.15},      // unKelvin
    {nullptr, 1.0, 0.0},     // unGradCelcius: its name is a language text
    {nullptr, 1.8, 32.0},    // unGradFahrenheit: its name is a language text
};

Units_t Units::UserDistanceUnit = unKiloMeter;
Units_t Units::UserAltitudeUnit = unMeter;
Units_t Units::UserHorizontalSpeedUnit = unKiloMeterPerHour;
Units_t Units::UserVerticalSpeedUnit = unMeterPerSecond;
Units_t Units::UserWindSpeedUnit = unKiloMeterPerHour;
Units_t Units::UserTaskSpeedUnit = unKiloMeterPerHour;
CoordinateFormats_t Units::CoordinateFormat = cfDDMMSS;

namespace {

constexpr size_t kTextSize = 32;
constexpr int kDay = 86400;
constexpr unsigned kTokenDegree = 2179;
constexpr unsigned kTokenCelsius = 2180;
constexpr unsigned kTokenFahrenheit = 2181;
constexpr double kFeetPerMetre = 3.281;

// Copies a formatted text into the caller's buffer: whole when it fits
// (true), else its start cut at a character boundary (false).
bool CopyText(const char* text, char* Buffer, size_t size) {
  if (Buffer == nullptr || size == 0) return false;
  const size_t len = std::strlen(text);
  if (len < size) {
    std::memcpy(Buffer, text, len + 1);
    return true;
  }
  ZV_tcsncpy_internal(Buffer, text, size - 1);
  return false;
}

// The format must take an int precision, a double and a string, in that order: "%.*f%s" with 1,
// 12.34 and unKiloMeter gives "12.3km".
bool FormatValue(const char* format, int decimals, double value, Units_t unit, char* Buffer,
                 size_t size) {
  char text[kTextSize];
  std::snprintf(text, sizeof text, format, decimals, value, Units::GetUnitName(unit));
  return CopyText(text, Buffer, size);
}

// Changes only the unit. The global multipliers keep their values, and the next NotifyUnitChanged
// replaces the unit with the one from the settings.
Units_t SetUnit(Units_t& current, Units_t NewUnit) {
  const Units_t last = current;
  if (current != NewUnit) current = NewUnit;
  return last;
}

// There is no range check here, so the unit must be a real table row, below unLastUnit.
double Factor(Units_t unit) { return Units::UnitDescriptors[unit].ToUserFact; }

// Degrees of a coordinate as the texts split them. A value that is no
// coordinate at all (not a number, or beyond any map) is held to a bound so
// that the whole-number parts stay representable.
double CoordinateMagnitude(double value) {
  // NaN and the infinities become 0, since converting them to int is undefined.
  if (!std::isfinite(value)) return 0;
  return std::fmin(std::fabs(value), 1000.0);
}

// Splits the magnitude only; callers take the hemisphere from the sign themselves. Seconds are
// rounded, then carried: 47.99999 gives 47 degrees, 59 minutes and 60 seconds, which becomes 48, 0
// and 0.
void SplitDMS(double value, int* dd, int* mm, int* ss) {
  const double a = CoordinateMagnitude(value);
  int d = static_cast<int>(a);
  const double minutes = (a - d) * 60;
  int m = static_cast<int>(minutes);
  int s = static_cast<int>((minutes - m) * 60 + 0.5);
  if (s >= 60) {
    s -= 60;
    ++m;
  }
  if (m >= 60) {
    m -= 60;
    ++d;
  }
  *dd = d;
  *mm = m;
  *ss = s;
}

// width 2 for latitudes, 3 for longitudes.
bool CoordinateText(double value, char positive, char negative, int width, char* Buffer,
                    size_t size) {
  // The sign must come from the original value because the magnitude has lost it. NaN, printed as
  // 0, gets the positive letter like zero does.
  const char sign = (value >= 0 || std::isnan(value)) ? positive : negative;
  const char* degree = MsgToken(kTokenDegree);
  const double a = CoordinateMagnitude(value);
  char text[kTextSize] = "";
  int n = 0;
  switch (Units::CoordinateFormat) {
    case cfDDMMSS: {
      int dd, mm, ss;
      SplitDMS(value, &dd, &mm, &ss);
      // The star takes the width as an argument, so degrees are padded with zeros: latitude 7
      // prints as 07 and longitude 7 as 007.
      n = std::snprintf(text, sizeof text, "%c%0*d%s%02d'%02d\"", sign, width, dd, degree, mm, ss);
      break;
    }
    case cfDDMMSSss: {
      // Rounded to hundredths of a second first, so 59.996" carries into the
      // minutes instead of printing 60.00".
      const long long hundredths = std::llround(a * 360000.0);
      // A degree has 360,000 hundredths of a second and a minute 6,000. For 47.5125 the total is
      // 17,104,500, which splits into 47 degrees, 30 minutes and 45.00 seconds.
      const int dd = static_cast<int>(hundredths / 360000);
      const int mm = static_cast<int>(hundredths / 6000 % 60);
      const double ss = static_cast<double>(hundredths % 6000) / 100.0;
      n = std::snprintf(text, sizeof text, "%c%0*d%s%02d'%05.2f\"", sign, width, dd, degree, mm,
                        ss);
      break;
    }
    case cfDDMMmmm: {
      // Rounded to thousandths of a minute first, so 59.9996' carries into the degrees.
      const long long thousandths = std::llround(a * 60000.0);
      // A degree has 60,000 thousandths of a minute: 47.5125 gives 2,850,750, which splits into 47
      // degrees and 30.750 minutes.
      const int dd = static_cast<int>(thousandths / 60000);
      const double mm = static_cast<double>(thousandths % 60000) / 1000.0;
      n = std::snprintf(text, sizeof text, "%c%0*d%s%06.3f'", sign, width, dd, degree, mm);
      break;
    }
    case cfDDdddd:
      // The extra 5 covers the decimal point and four decimals, so longitude 8.25 is padded to
      // 008.2500.
      n = std::snprintf(text, sizeof text, "%c%0*.4f%s", sign, width + 5, a, degree);
      break;
    // A UTM position needs latitude and longitude together, so a single coordinate yields an empty
    // text; CoordinateToString handles this format itself.
    case cfUTM:
    default:
      break;
  }
  // Only a degree mark from a language file longer than the field can cut the text.
  if (n < 0) text[0] = '\0';
  CopyText(text, Buffer, size);
  return true;
}

// Hours, minutes and seconds of a time, days dropped; negative tells the sign.
struct TimeParts {
  bool negative;
  int h, m, s;
};

// The sign is noted before whole days are dropped. For example, -3725 gives negative, 1, 2 and 5,
// while 90000 gives 1 hour, the same as 3600.
TimeParts SplitTime(int d) {
  // In 64 bits the magnitude of the most negative int is representable.
  long long t = d;
  TimeParts p{t < 0, 0, 0, 0};
  t = std::llabs(t) % kDay;
  p.h = static_cast<int>(t / 3600);
  p.m = static_cast<int>(t / 60 % 60);
  p.s = static_cast<int>(t % 60);
  return p;
}

}  // namespace

// Each branch sets a unit and its multiplier side by side so that names and numbers change
// together. A setting outside the listed cases falls back to the metric unit.
void Units::NotifyUnitChanged() {
  switch (SpeedUnit_Config) {
    case 0:
      // Wind has no setting of its own here and follows the horizontal speed.
      UserHorizontalSpeedUnit = UserWindSpeedUnit = unStatuteMilesPerHour;
      SPEEDMODIFY = 2.237;
      break;
    case 1:
      UserHorizontalSpeedUnit = UserWindSpeedUnit = unKnots;
      SPEEDMODIFY = 1.944;
      break;
    default:
      UserHorizontalSpeedUnit = UserWindSpeedUnit = unKiloMeterPerHour;
      SPEEDMODIFY = 3.6;
      break;
  }
  switch (DistanceUnit_Config) {
    case 0:
      UserDistanceUnit = unStatuteMiles;
      DISTANCEMODIFY = 0.00062137;
      break;
    case 1:
      UserDistanceUnit = unNauticalMiles;
      DISTANCEMODIFY = 0.00053996;
      break;
    default:
      UserDistanceUnit = unKiloMeter;
      DISTANCEMODIFY = 0.001;
      break;
  }
  switch (AltitudeUnit_Config) {
    case 0:
      UserAltitudeUnit = unFeet;
      ALTITUDEMODIFY = 3.281;
      break;
    default:
      UserAltitudeUnit = unMeter;
      ALTITUDEMODIFY = 1.0;
      break;
  }
  // The cases are 0 and 2; a setting of 1 reaches the default, metres per second.
  switch (LiftUnit_Config) {
    case 0:
      UserVerticalSpeedUnit = unKnots;
      LIFTMODIFY = 1.944;
      break;
    case 2:
      UserVerticalSpeedUnit = unFeetPerMinutes;
      LIFTMODIFY = 196.9;
      break;
    default:
      UserVerticalSpeedUnit = unMeterPerSecond;
      LIFTMODIFY = 1.0;
      break;
  }
  switch (TaskSpeedUnit_Config) {
    case 0:
      UserTaskSpeedUnit = unStatuteMilesPerHour;
      TASKSPEEDMODIFY = 2.237;
      break;
    case 1:
      UserTaskSpeedUnit = unKnots;
      TASKSPEEDMODIFY = 1.944;
      break;
    default:
      UserTaskSpeedUnit = unKiloMeterPerHour;
      TASKSPEEDMODIFY = 3.6;
      break;
  }
}

Units_t Units::SetUserDistanceUnit(Units_t NewUnit) { return SetUnit(UserDistanceUnit, NewUnit); }
Units_t Units::SetUserAltitudeUnit(Units_t NewUnit) { return SetUnit(UserAltitudeUnit, NewUnit); }
Units_t Units::SetUserHorizontalSpeedUnit(Units_t NewUnit) {
  return SetUnit(UserHorizontalSpeedUnit, NewUnit);
}
Units_t Units::SetUserVerticalSpeedUnit(Units_t NewUnit) {
  return SetUnit(UserVerticalSpeedUnit, NewUnit);
}
Units_t Units::SetUserWindSpeedUnit(Units_t NewUnit) { return SetUnit(UserWindSpeedUnit, NewUnit); }
Units_t Units::SetUserTaskSpeedUnit(Units_t NewUnit) { return SetUnit(UserTaskSpeedUnit, NewUnit); }

// Any altitude unit other than feet, not just metres, has feet as its counterpart.
Units_t Units::GetUserInvAltitudeUnit() { return UserAltitudeUnit == unFeet ? unMeter : unFeet; }

Units_t Units::GetUserUnitByGroup(UnitGroup_t UnitGroup) {
  switch (UnitGroup) {
    case ugDistance: return UserDistanceUnit;
    case ugAltitude: return UserAltitudeUnit;
    case ugHorizontalSpeed: return UserHorizontalSpeedUnit;
    case ugVerticalSpeed: return UserVerticalSpeedUnit;
    case ugWindSpeed: return UserWindSpeedUnit;
    case ugTaskSpeed: return UserTaskSpeedUnit;
    case ugInvAltitude: return GetUserInvAltitudeUnit();
    default: return unUndef;
  }
}

const char* Units::GetUnitName(Units_t Unit) {
  const int u = static_cast<int>(Unit);
  // The range check must come before the table access, since a stored or cast value may lie
  // outside the enum.
  if (u < 0 || u >= unLastUnit) return "";
  if (Unit == unGradCelcius) return MsgToken(kTokenCelsius);
  if (Unit == unGradFahrenheit) return MsgToken(kTokenFahrenheit);
  const char* name = UnitDescriptors[u].Name;
  return name ? name : "";
}

const char* Units::GetInvAltitudeName() { return GetUnitName(GetUserInvAltitudeUnit()); }

double Units::ToUserAltitude(double m) { return m * Factor(UserAltitudeUnit); }
// Divides by the same factor that ToUserAltitude multiplies by, so the two undo each other up to
// rounding: 100 ft gives about 30.48 m.
double Units::ToSysAltitude(double v) { return v / Factor(UserAltitudeUnit); }
double Units::ToUserDistance(double m) { return m * Factor(UserDistanceUnit); }
double Units::ToSysDistance(double v) { return v / Factor(UserDistanceUnit); }

bool Units::FormatUserAltitude(double m, char* Buffer, size_t size) {
  return FormatValue("%.*f%s", 0, m * Factor(UserAltitudeUnit), UserAltitudeUnit, Buffer, size);
}

// Shows the altitude in the unit the pilot has not chosen: 100 m prints as "328ft" when the unit
// is metres, and as "100m" otherwise.
bool Units::FormatAlternateUserAltitude(double m, char* Buffer, size_t size) {
  if (UserAltitudeUnit == unMeter) return FormatValue("%.*f%s", 0, m * kFeetPerMetre, unFeet, Buffer, size);
  return FormatValue("%.*f%s", 0, m, unMeter, Buffer, size);
}

// The plus flag in the format prints a sign for positive heights too, so 120 m reads "+120m" and a
// shortfall reads "-120m".
bool Units::FormatUserArrival(double m, char* Buffer, size_t size) {
  return FormatValue("%+.*f%s", 0, m * Factor(UserAltitudeUnit), UserAltitudeUnit, Buffer, size);
}

// Decimals shrink as the distance grows. In kilometres, 123400 m prints as "123km", 45670 m as
// "45.7km", 5432 m as "5.43km" and 850 m as "850m". Exactly 1000 m still prints as "1000m",
// because the test asks for more than 1.
bool Units::FormatUserDistance(double m, char* Buffer, size_t size) {
  const Units_t unit = UserDistanceUnit;
  const double v = m * Factor(unit);
  if (v >= 100) return FormatValue("%.*f%s", 0, v, unit, Buffer, size);
  if (v > 10) return FormatValue("%.*f%s", 1, v, unit, Buffer, size);
  if (v > 1) return FormatValue("%.*f%s", 2, v, unit, Buffer, size);
  if (unit == unKiloMeter) return FormatValue("%.*f%s", 0, m, unMeter, Buffer, size);
  if (unit == unNauticalMiles || unit == unStatuteMiles) {
    const double f = m * kFeetPerMetre;
    // Short distances in miles switch to feet below 1000 ft: with nautical miles, 200 m prints as
    // "656ft", while 500 m, about 1640 ft, prints as "0.3nm".
    if (f < 1000) return FormatValue("%.*f%s", 0, f, unFeet, Buffer, size);
    return FormatValue("%.*f%s", 1, v, unit, Buffer, size);
  }
  return FormatValue("%.*f%s", 3, v, unit, Buffer, size);
}

bool Units::FormatUserMapScale(Units_t* Unit, double m, char* Buffer, size_t size) {
  Units_t unit = UserDistanceUnit;
  const double v = m * Factor(unit);
  int decimals;
  double value = v;
  // The limits lie just under 10 and 1 so that a scale slightly short of the round number is still
  // treated as having reached it: 9.9995 km prints as "10km" and 999.5 m as "1.0km".
  if (v >= 9.999) {
    decimals = 0;
  } else if (v >= 0.999) {
    decimals = 1;
  } else if (unit == unKiloMeter) {
    unit = unMeter;
    value = m;
    decimals = 0;
  } else if ((unit == unNauticalMiles || unit == unStatuteMiles) && v < 0.16) {
    unit = unFeet;
    value = m * kFeetPerMetre;
    decimals = 0;
  } else {
    decimals = 2;
  }
  // The unit may have changed to metres or feet above, so it is reported only now; a caller that
  // does not need it passes null.
  if (Unit) *Unit = unit;
  return FormatValue("%.*f%s", decimals, value, unit, Buffer, size);
}

bool Units::LatitudeToString(double lat, char* Buffer, size_t size) {
  return CoordinateText(lat, 'N', 'S', 2, Buffer, size);
}

bool Units::LongitudeToString(double lon, char* Buffer, size_t size) {
  return CoordinateText(lon, 'E', 'W', 3, Buffer, size);
}

// Longitude comes first here, but LatLonToUtmWGS84 takes latitude first; swapping two doubles
// would compile silently.
bool Units::CoordinateToString(double lon, double lat, char* Buffer, size_t size) {
  char text[2 * kTextSize];
  if (CoordinateFormat == cfUTM) {
    int zone = 0;
    char band = '*';
    double easting = 0, northing = 0;
    LatLonToUtmWGS84(zone, band, easting, northing, lat, lon);
    // The grid values already hold half a metre for rounding: whole metres
    // are their integer parts (printing them rounded would round twice).
    std::snprintf(text, sizeof text, "UTM %d%c  %.0f  %.0f", zone, band, std::floor(easting),
                  std::floor(northing));
  } else {
    // With a degree mark of two bytes, the longest usual text, such as a longitude of 180 degrees
    // with hundredths of seconds, takes 15 bytes plus the terminator.
    char slat[16], slon[16];
    LatitudeToString(lat, slat, sizeof slat);
    LongitudeToString(lon, slon, sizeof slon);
    std::snprintf(text, sizeof text, "%s  %s", slat, slon);
  }
  CopyText(text, Buffer, size);
  return true;
}

// Zero and NaN count as north, matching the letter in CoordinateText. The output pointers are
// written without a check, so none may be null.
void Units::LatitudeToDMS(double Latitude, int* dd, int* mm, int* ss, bool* north) {
  *north = !(Latitude < 0);
  SplitDMS(Latitude, dd, mm, ss);
}

void Units::LongitudeToDMS(double Longitude, int* dd, int* mm, int* ss, bool* east) {
  *east = !(Longitude < 0);
  SplitDMS(Longitude, dd, mm, ss);
}

void Units::TimeToText(char* text, int d) {
  const TimeParts p = SplitTime(d);
  std::snprintf(text, 10, p.negative ? "-%02d:%02d" : "%02d:%02d", p.h, p.m);
}

void Units::TimeToTextSimple(char* text, int d) {
  const TimeParts p = SplitTime(d);
  std::snprintf(text, 10, p.negative ? "-%02d%02d" : "%02d%02d", p.h, p.m);
}

// The two fields change meaning at one hour, which is why the result must be read along with the
// text: 3725 gives "01:02" and true, 125 gives "02:05" and false.
bool Units::TimeToTextDown(char* text, int d) {
  const TimeParts p = SplitTime(d);
  const bool hours = p.h > 0;
  char body[10];
  std::snprintf(body, sizeof body, "%02d:%02d", hours ? p.h : p.m, hours ? p.m : p.s);
  std::snprintf(text, 10, p.negative ? "-%s" : "%s", body);
  return hours;
}

void Units::TimeToTextS(char* text, int d) {
  const TimeParts p = SplitTime(d);
  // The longest text, "-23:59:59", fills the 10 characters exactly, terminator included.
  std::snprintf(text, 10, p.negative ? "-%d:%02d:%02d" : "%d:%02d:%02d", p.h, p.m, p.s);
}
