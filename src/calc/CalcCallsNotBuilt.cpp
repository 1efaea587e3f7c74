#include "calc/CalcCallsNotBuilt.h"

#include "core/DerivedInfo.h"

CContestMgr& CContestMgr::Instance() {
  static CContestMgr instance;
  return instance;
}
void CContestMgr::Reset(unsigned) {}
void CContestMgr::Add(double, double, double, int) {}
