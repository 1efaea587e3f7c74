#include "calc/CalcCallsNotBuilt.h"

#include "core/DerivedInfo.h"

bool WindKalmanUpdate(NMEA_INFO*, DERIVED_INFO*, double*, double*) { return false; }
void SetWindEstimate(double, double, int) {}

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }

WindAnalyser* windanalyser = nullptr;
ThermalLocator thermallocator;
AATDistance aatdistance;

void WindAnalyser::slot_newSample(NMEA_INFO*, DERIVED_INFO*) {}
void WindAnalyser::slot_newFlightMode(NMEA_INFO*, DERIVED_INFO*, bool, int) {}
void WindAnalyser::slot_Altitude(NMEA_INFO*, DERIVED_INFO*) {}

void ThermalLocator::Reset() {}
void ThermalLocator::AddPoint(double, double, double, double) {}
void ThermalLocator::Update(double, double longitude_0, double latitude_0, double, double, double,
                            double* Thermal_Longitude, double* Thermal_Latitude, double* Thermal_W,
                            double* Thermal_R) {
  *Thermal_Longitude = longitude_0;
  *Thermal_Latitude = latitude_0;
  *Thermal_W = 0;
  *Thermal_R = -1;
}
void ThermalLocator::EstimateThermalBase(double Thermal_Longitude, double Thermal_Latitude, double, double, double,
                                         double, double* ground_longitude, double* ground_latitude,
                                         double* ground_alt) {
  *ground_longitude = Thermal_Longitude;
  *ground_latitude = Thermal_Latitude;
  *ground_alt = -1;
}

void AATDistance::Reset() {}

void InitLDRotary() {}
void InitWindRotary() {}
