// The true wind from compass legs: the pilot flies a constant airspeed on one
// of four compass headings, and the wind follows from the ground speed and
// track of the last samples (one a second in straight flight, from LD). And
// the head wind on the heading, a step of the per-fix pass
// (CalculateHeadWind, calc/PassSteps.h).
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

constexpr int MAXWINDROTARYSIZE = 90;

struct windrotary_s {
  int speed[MAXWINDROTARYSIZE];     // ground speed, km/h (rounded)
  int ias[MAXWINDROTARYSIZE];       // indicated airspeed, m/s; 0 without one
  int track[MAXWINDROTARYSIZE];     // ground track + 180 (180..539)
  int compass[MAXWINDROTARYSIZE];   // not filled
  int altitude[MAXWINDROTARYSIZE];  // navigation altitude, m
  int start;                        // newest sample, -1 when empty
  int size;                         // ring length in use
};

extern windrotary_s rotaryWind;

// The ring, the insert and the calculation take LockFlightData: the ring is
// filled by the calculation thread and read by the calculate-wind event.
// Empty, 60 samples long.
void InitWindRotary(windrotary_s* buf);
// One sample of the pass (ground speed m/s, track, navigation altitude); none
// on the ground or while circling (from the pass's record). The fourth bad
// sample in a row empties the ring.
void InsertWindRotary(windrotary_s* buf, double speed, double track, double altitude, const NMEA_INFO& Basic,
                      const DERIVED_INFO& Calculated);

// Failure codes of CalculateWindRotary; 0 is a refused request (logged).
enum : int {
  WINDROTARY_NO_SPEED = -1,        // too few ground speeds agree
  WINDROTARY_NO_TRACK = -2,        // too few tracks agree
  WINDROTARY_NO_SPEED_TRACK = -3,  // neither
  WINDROTARY_NO_HEADING = -4,      // the track fits no compass heading of the set
  WINDROTARY_FEW_AIRSPEEDS = -5,   // some instrument airspeeds, too few agree
  WINDROTARY_NO_AIRSPEED = -6,     // no usable instrument airspeed
};

// The wind (direction it comes from, speed in km/h) of the last windcalctime
// samples flown at iaspeed (m/s; the instrument's airspeed replaces it when
// there is one) on one of the four headings of compass set wmode (0: 0, 90,
// 180, 270; 1: 30, ...; 2: 60, ...). Above 0: the share of the samples used,
// percent; else a failure code.
int CalculateWindRotary(windrotary_s* buf, double iaspeed, double* wfrom, double* wspeed, int windcalctime,
                        int wmode);

// CalculateHeadWind's remembered inputs and the insert's error count back to
// program start (tests).
void ResetWindRotaryState();
