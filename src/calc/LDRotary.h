// Glide ratios: the current one from one-second steps (LD, calc/PassSteps.h),
// the one since the cruise began (CruiseLD), the one from the instruments'
// airspeed and vario, and the one averaged over the chosen period in the ring
// rotaryLD with the equivalent MacCready (CalculateLDRotary). 999 stands for
// no meaningful ratio (level flight); a climb gives a negative ratio.
#pragma once

#include <atomic>

struct NMEA_INFO;
struct DERIVED_INFO;

constexpr int MAXLDROTARYSIZE = 180;

struct ldrotary_s {
  int distance[MAXLDROTARYSIZE];  // step distance, cm
  int altitude[MAXLDROTARYSIZE];  // height lost in the step, cm
  double ias[MAXLDROTARYSIZE];    // airspeed of the step, cm/s
  double totalias;
  int totaldistance;
  int totalaltitude;
  int prevaltitude;  // navigation altitude of the previous step, cm
  short start;       // newest step; -2 after a reset, -1 after the first sample
  short size;        // ring length in use
  bool valid;        // filled once
};

// Calculation thread only.
extern ldrotary_s rotaryLD;

// Set by the menu and the trip computer; the next step clears them.
extern std::atomic<bool> ZVSW_ResetLDRotary;
extern std::atomic<bool> ZVSW_ResetOdometer;

// A glide ratio filtered towards h / d (the inverse ratio is filtered); LD
// itself when d is 0.
double UpdateLD(double LD, double d, double h, double filter_factor);
// Within 1..999 either way: 0.5 becomes 1, -0.5 becomes -1, 1500 becomes 999.
double LimitLD(double LD);

// Empty, its length from AverEffTime (5 to 180 steps, else 3).
void InitLDRotary(ldrotary_s* buf);
// One step of distance d (m): none on the ground; outside car mode none while
// circling, and a step outside 3..150 m is an error (the tenth in a row
// empties the ring).
void InsertLDRotary(ldrotary_s* buf, double distance, NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// The glide ratio to use as current efficiency: the averaged one, capped at
// the polar's best glide.
double GetCurrentEfficiency(DERIVED_INFO* Calculated, short unused);

// The state kept between steps (LD's last point, the error count, the last
// efficiency) back to program start (tests).
void ResetGlideRatioState();

// An altitude set by hand: the glide ratios measure from the next fix on.
void RestartGlideRatios(DERIVED_INFO* Calculated);
