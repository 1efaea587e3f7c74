// The pilot's units: factors between system values (SI) and the pilot's
// units, unit names, and the texts of values, coordinates and times.
#pragma once

#include <cstddef>

enum Units_t {
  unUndef = 0,
  unKiloMeter,
  unNauticalMiles,
  unStatuteMiles,
  unKiloMeterPerHour,
  unKnots,
  unStatuteMilesPerHour,
  unMeterPerSecond,
  unFeetPerMinutes,
  unMeter,
  unFeet,
  unFligthLevel,
  unKelvin,
  unGradCelcius,
  unGradFahrenheit,
  unLastUnit
};

enum UnitGroup_t {
  ugNone = 0,
  ugDistance,
  ugAltitude,
  ugHorizontalSpeed,
  ugVerticalSpeed,
  ugWindSpeed,
  ugTaskSpeed,
  ugInvAltitude
};

enum CoordinateFormats_t { cfDDMMSS = 0, cfDDMMSSss, cfDDMMmmm, cfDDdddd, cfUTM };

struct UnitDescriptor_t {
  const char* Name;     // printed right after the number; may be null
  double ToUserFact;    // user value = system value x factor
  double ToUserOffset;  // not used by any conversion
};

class Units {
public:
  Units() = delete;

  static UnitDescriptor_t UnitDescriptors[unLastUnit];
  static Units_t UserDistanceUnit;
  static Units_t UserAltitudeUnit;
  static Units_t UserHorizontalSpeedUnit;
  static Units_t UserVerticalSpeedUnit;
  static Units_t UserWindSpeedUnit;
  static Units_t UserTaskSpeedUnit;
  static CoordinateFormats_t CoordinateFormat;

  // Derives the user units and the display multipliers (SPEEDMODIFY ...)
  // from the five stored unit settings.
  static void NotifyUnitChanged();

  // Each setter stores the new unit and returns the previous one.
  static Units_t SetUserDistanceUnit(Units_t NewUnit);
  static Units_t SetUserAltitudeUnit(Units_t NewUnit);
  static Units_t SetUserHorizontalSpeedUnit(Units_t NewUnit);
  static Units_t SetUserVerticalSpeedUnit(Units_t NewUnit);
  static Units_t SetUserWindSpeedUnit(Units_t NewUnit);
  static Units_t SetUserTaskSpeedUnit(Units_t NewUnit);

  static Units_t GetUserDistanceUnit() { return UserDistanceUnit; }
  static Units_t GetUserAltitudeUnit() { return UserAltitudeUnit; }
  static Units_t GetUserHorizontalSpeedUnit() { return UserHorizontalSpeedUnit; }
  static Units_t GetUserVerticalSpeedUnit() { return UserVerticalSpeedUnit; }
  static Units_t GetUserWindSpeedUnit() { return UserWindSpeedUnit; }
  static Units_t GetUserTaskSpeedUnit() { return UserTaskSpeedUnit; }
  // Metres when the pilot flies in feet, else feet.
  static Units_t GetUserInvAltitudeUnit();
  static Units_t GetUserUnitByGroup(UnitGroup_t UnitGroup);

  // Never null; an empty text for an unknown unit or one without a name.
  static const char* GetUnitName(Units_t Unit);
  static const char* GetDistanceName() { return GetUnitName(UserDistanceUnit); }
  static const char* GetAltitudeName() { return GetUnitName(UserAltitudeUnit); }
  static const char* GetHorizontalSpeedName() { return GetUnitName(UserHorizontalSpeedUnit); }
  static const char* GetVerticalSpeedName() { return GetUnitName(UserVerticalSpeedUnit); }
  static const char* GetTaskSpeedName() { return GetUnitName(UserTaskSpeedUnit); }
  static const char* GetInvAltitudeName();

  static double ToUserAltitude(double m);
  static double ToSysAltitude(double v);
  static double ToUserDistance(double m);
  static double ToSysDistance(double v);

  // Value texts into Buffer of size characters: true when the whole text
  // fits, otherwise its start, cut at a character boundary, and false.
  static bool FormatUserAltitude(double m, char* Buffer, size_t size);
  static bool FormatAlternateUserAltitude(double m, char* Buffer, size_t size);
  static bool FormatUserArrival(double m, char* Buffer, size_t size);
  static bool FormatUserDistance(double m, char* Buffer, size_t size);
  // Unit, when given, receives the unit the text finally uses.
  static bool FormatUserMapScale(Units_t* Unit, double m, char* Buffer, size_t size);

  // Coordinate texts in CoordinateFormat, the hemisphere letter first.
  static bool LatitudeToString(double lat, char* Buffer, size_t size);
  static bool LongitudeToString(double lon, char* Buffer, size_t size);
  static bool CoordinateToString(double lon, double lat, char* Buffer, size_t size);
  // Whole degrees and minutes and rounded seconds, with the carries.
  static void LatitudeToDMS(double Latitude, int* dd, int* mm, int* ss, bool* north);
  static void LongitudeToDMS(double Longitude, int* dd, int* mm, int* ss, bool* east);

  // Time texts of a number of seconds, days dropped, "-" before a negative
  // one. text must hold at least 10 characters.
  static void TimeToText(char* text, int d);        // hh:mm
  static void TimeToTextSimple(char* text, int d);  // hhmm
  // hh:mm and true from one hour on, else mm:ss and false.
  static bool TimeToTextDown(char* text, int d);
  static void TimeToTextS(char* text, int d);       // h:mm:ss
};
