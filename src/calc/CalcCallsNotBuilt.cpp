#include "calc/CalcCallsNotBuilt.h"

#include "core/DerivedInfo.h"

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }

CContestMgr& CContestMgr::Instance() {
  static CContestMgr instance;
  return instance;
}
void CContestMgr::Reset(unsigned) {}
void CContestMgr::Add(double, double, double, int) {}
