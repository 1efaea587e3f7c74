// The circling wind analyser: a wind from the ground speed around each full
// circle, fed to its wind store. One instance, windanalyser, made at start-up
// and deleted at shutdown (CreateWindAnalyser, DeleteWindAnalyser in
// calc/PassSteps.h); every use holds LockFlightData.
#pragma once

#include <vector>

#include "calc/WindStore.h"

struct NMEA_INFO;
struct DERIVED_INFO;

struct WindSample {
  Vector v;         // ground velocity
  double t = 0;     // fix time
  double mag = 0;   // ground speed
};

class WindAnalyser {
public:
  // Each switch between climb and cruise: sampling runs while the record
  // says Circling.
  void slot_newFlightMode(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool left, int marker);
  // One sample per pass while circling; a full circle gives a measurement.
  void slot_newSample(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  void slot_Altitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  // A wind from elsewhere (the pilot, the zig-zag estimator) with its quality.
  void slot_newEstimate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, Vector a, int quality);

  WindStore windstore;
  int circleCount = 0;   // full circles in this climb
  bool circleLeft = false;
  bool active = false;   // sampling
  int circleDeg = 0;     // degrees turned in the current circle
  int lastHeading = 0;   // whole-degree track of the last sample
  Vector minVector, maxVector;

private:
  void _calcWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  // The wind of a densely sampled circle, its magnitude as the fastest and
  // slowest samples give it, and how far the circle lies from the model;
  // false when it gives none.
  bool _windFromFastest(Vector* wind, double* mag, double* rms);

  std::vector<WindSample> windsamples;
};

// Null before start-up and after shutdown.
extern WindAnalyser* windanalyser;

// Feeds a wind (m/s, bearing it comes from) with a quality to the wind store
// against the shared records, when the analyser exists. Called outside a pass
// (the pilot's wind), it also becomes the wind of a pass running meanwhile
// (PostDerivedRequest), in every wind mode. Takes LockFlightData: a caller
// holding a lock ranked after flight data must hold that one first.
void SetWindEstimate(double speed, double bearing, int quality);
