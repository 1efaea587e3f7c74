// The wind store: up to 200 weighted wind measurements (circling analyser,
// zig-zag estimator, winds entered by the pilot), and the wind that best fits
// the current time and altitude, published into the derived record.
#pragma once

#include <memory>

struct NMEA_INFO;
struct DERIVED_INFO;

// A horizontal vector in m/s: x northward, y eastward. A wind vector points to
// where the wind comes from.
struct Vector {
  double x = 0;
  double y = 0;
};

// The length of the vector.
double Magnitude(Vector v);
// The direction of a less the direction of b in degrees, folded into
// -180..180.
double angleDiff(Vector a, Vector b);

struct WindMeasurement {
  Vector vector;
  int quality = 0;   // 1 to 5 from the circling analyser, 6 entered or zig-zag
  long time = 0;     // whole seconds of day
  double altitude = 0;
};

class WindMeasurementList {
public:
  static constexpr int MAX_MEASUREMENTS = 200;

  WindMeasurementList() = default;
  virtual ~WindMeasurementList() = default;
  WindMeasurementList(const WindMeasurementList&) = delete;
  WindMeasurementList& operator=(const WindMeasurementList&) = delete;

  // The weighted mean of the measurements within 1000 m and an hour; a
  // quality-6 measurement younger than all before it stands alone until a
  // younger one of another quality follows. found false: none weighs.
  Vector getWind(double Time, double altitude, bool* found) const;
  // A full list replaces its least important measurement.
  void addMeasurement(double Time, Vector vector, double alt, int quality);
  // Index of the measurement to drop: old and of low quality first.
  virtual int getLeastImportantItem(double Time);

  std::unique_ptr<WindMeasurement> measurementlist[MAX_MEASUREMENTS];
  int nummeasurementlist = 0;
};

class WindStore {
public:
  WindStore();

  // A new measurement at the fix's time and GPS altitude; publishes the
  // stored wind.
  void slot_measurement(NMEA_INFO* Basic, DERIVED_INFO* Calculated, Vector windvector, int quality);
  // Publishes again after 100 m of height change or a new measurement.
  void slot_Altitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  // The stored wind for a time and altitude (the wind-by-height chart).
  Vector getWind(double Time, double Height, bool* found) const;

  // Winds written into a record so far: a caller tells by it whether a call
  // published.
  unsigned published() const { return published_; }

  const WindMeasurementList& list() const { return *windlist; }

private:
  void recalculateWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  void newWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated, const Vector& wind);

  Vector _lastWind;
  double _lastAltitude = -10000;
  std::unique_ptr<WindMeasurementList> windlist;
  bool updated = true;
  unsigned published_ = 0;
};
