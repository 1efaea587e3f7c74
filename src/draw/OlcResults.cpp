/*
 * Copies one contest kind per due call into a locked table that GetOlcResult reads by value.
 */
#include "draw/OlcResults.h"

#include "core/GlobalsState.h"
#include "draw/MapWindow.h"

CContestMgr::CResult OlcResults[CContestMgr::TYPE_NUM];
Mutex OlcResultsLock{"contest results of the display"};

CContestMgr::CResult GetOlcResult(CContestMgr::TType type) {
  if (type < 0 || type >= CContestMgr::TYPE_NUM) return CContestMgr::CResult();
  ScopeLock guard(OlcResultsLock);
  return OlcResults[type];
}

void MapWindow::ZVUpdateOlc() {
  static unsigned nextHB = 0;
  static short loop = 0;
  if (ZVHearthBeats < nextHB) return;
  nextHB = ZVHearthBeats + 2;  // heart beats are 500 ms: one kind a second
  const auto type = static_cast<CContestMgr::TType>(loop % CContestMgr::TYPE_NUM);
  ++loop;
  CContestMgr::CResult r = CContestMgr::Instance().Result(type);
  // Emptied before the lock is taken, so readers don't wait while points are freed.
  r._pointArray = CPointGPSArray();
  {
    ScopeLock guard(OlcResultsLock);
    OlcResults[type] = std::move(r);
  }
  // Back to 0 after the last kind, so the short can't overflow.
  if (loop >= CContestMgr::TYPE_NUM) loop = 0;
}
