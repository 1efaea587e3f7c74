// A sounding of the air mass in 100 m layers from the outside air temperature
// and humidity met while climbing and descending, and from it, with the
// forecast ground temperature, the predicted thermal height and cloud base.
// Calculation thread (the measurements) and main thread (the forecast).
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

constexpr int CUSONDE_NUMLEVELS = 100;        // 0 to 9,999 m
constexpr double CUSONDE_LEVEL_HEIGHT = 100;  // m
constexpr double DALR = -0.00974;             // dry adiabatic lapse rate, degrees per metre
constexpr double TRIGGER_DIFF = -1.6;         // the parcel this much colder than the air stops rising
constexpr double MIN_DIFF = 0.001;

class CuSondeLevel {
public:
  double airTemp = 0;   // degrees Celsius, running mean
  double dewpoint = 0;  // degrees Celsius
  double tempDry = 0;   // the dry parcel from the forecast ground temperature
  double thermalIndex = 0;
  int nmeasurements = 0;
  double thermalHeight = -1;  // m, -1: none
  double cloudBase = -1;

  // One measurement: relative humidity in percent (above 0), temperature in
  // degrees Celsius.
  void updateTemps(double rh, double t);
  void updateThermalIndex(unsigned short level, bool newdata = true);
};

class CuSonde {
public:
  static double maxGroundTemperature;  // 25 at start
  static double hGround;               // terrain under the last measurement
  static unsigned short last_level;
  static CuSondeLevel cslevels[CUSONDE_NUMLEVELS];
  static double thermalHeight;  // -1: none
  static double cloudBase;

  static void updateMeasurements(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  static void setForecastTemperature(double val);
  static void adjustForecastTemperature(double delta);
  static void findThermalHeight(unsigned short level);
  static void findCloudBase(unsigned short level);
  // Every layer empty again, the forecast at 25 (tests).
  static void Reset();
};
