// Computations that built steps call but that are not built yet: their least
// bodies (CalcCallsNotBuilt.cpp) change nothing. Each moves to its own header
// when its computation is built.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Zig-zag wind: true with speed (m/s) and bearing (from) when an estimate is
// released. Not built: false.
bool WindKalmanUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double* windspeed, double* windbearing);
// Feeds a wind (speed m/s, bearing from) to the wind store with a quality;
// takes LockFlightData. Not built: does nothing.
void SetWindEstimate(double speed, double bearing, int quality);

// Assigned areas: the distance within which the target counts as close, and
// the bearing flown when it is. Not built: 0 (never close) and the waypoint
// bearing already in the record.
double AATCloseDistance();
double AATCloseBearing(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// The circling wind analyser, the thermal locator, the assigned-area distances and the glide-ratio and true-wind buffers, as the
// flight state and circling call them: they find nothing.
class WindAnalyser {
public:
  // One sample per pass while circling.
  void slot_newSample(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  // Each switch between climb and cruise.
  void slot_newFlightMode(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool left, int marker);
  void slot_Altitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
};
// Made by CreateWindAnalyser, null until then; used under LockFlightData.
extern WindAnalyser* windanalyser;

class ThermalLocator {
public:
  void Reset();
  void AddPoint(double t, double longitude, double latitude, double w);
  // The estimated centre, strength and radius of the thermal (radius below 0:
  // no estimate).
  void Update(double t_0, double longitude_0, double latitude_0, double wind_speed, double wind_bearing,
              double trackbearing, double* Thermal_Longitude, double* Thermal_Latitude, double* Thermal_W,
              double* Thermal_R);
  // The ground source of a thermal drifted by the wind; a ground height of 0
  // or below is none.
  void EstimateThermalBase(double Thermal_Longitude, double Thermal_Latitude, double altitude, double wthermal,
                           double wind_speed, double wind_bearing, double* ground_longitude,
                           double* ground_latitude, double* ground_alt);
};
extern ThermalLocator thermallocator;

class AATDistance {
public:
  void Reset();
};
extern AATDistance aatdistance;

// The averaged glide ratio's and the true wind's buffers start again.
void InitLDRotary();
void InitWindRotary();
