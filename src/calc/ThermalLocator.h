// The thermal locator: while circling, the centre of the last 60 positions
// flown, drifted with the wind and weighted by their netto climb and their
// age; when a climb ends, where on the ground the thermal started. Used by
// the calculation thread only.
#pragma once

#include <cstdint>

struct ThermalLocator_Point {
  double latitude = 0;
  double longitude = 0;
  double t = 0;
  double w = 0;  // netto climb, m/s
  bool valid = false;
  double weight = 0;   // age weight
  double x = 0, y = 0; // drifted offset from the glider, degrees (east scaled by cos latitude)
  // The offsets in metres times iweight; 64 bits, so far points and wild
  // climbs cannot overflow the sums.
  int64_t xiw = 0, yiw = 0;
  int iweight = 0;  // weight times 100
  int iw = 0;       // lift weight: climb in tenths of m/s, -1 in sink

  void Drift(double t_0, double longitude_0, double latitude_0, double drift_lon, double drift_lat, double decay,
             double coslat);
};

class ThermalLocator {
public:
  static constexpr int TLOCATOR_NMAX = 60;

  ThermalLocator();
  void Reset();
  void AddPoint(double t, double longitude, double latitude, double w);
  // The estimated centre; Thermal_R below 0 (and Thermal_W 0) when there is
  // none.
  void Update(double t_0, double longitude_0, double latitude_0, double wind_speed, double wind_bearing,
              double trackbearing, double* Thermal_Longitude, double* Thermal_Latitude, double* Thermal_W,
              double* Thermal_R);
  // Where the rising air started: followed up the wind from the thermal at
  // its climb rate down to the terrain (0 where it has no height). No source
  // (0, 0, height -1) without a position or below 1 m/s of climb; the
  // thermal's own point at an altitude of 0 or less. Takes the terrain lock.
  void EstimateThermalBase(double Thermal_Longitude, double Thermal_Latitude, double altitude, double wthermal,
                           double wind_speed, double wind_bearing, double* ground_longitude,
                           double* ground_latitude, double* ground_alt);

  int npoints() const { return npoints_; }

private:
  void Drift(double t_0, double longitude_0, double latitude_0, double wind_lon, double wind_lat, double decay);
  void Update_Internal(double t_0, double longitude_0, double latitude_0, double drift_lon, double drift_lat,
                       double decay, double* Thermal_Longitude, double* Thermal_Latitude, double* Thermal_W,
                       double* Thermal_R);

  double est_latitude = 0, est_longitude = 0;
  ThermalLocator_Point points[TLOCATOR_NMAX];
  bool initialised = false;
  int nindex = 0;
  int npoints_ = 0;
  double coslat_ = 1;
};

extern ThermalLocator thermallocator;
