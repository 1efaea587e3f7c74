#include "draw/OlcResults.h"

#include "core/GlobalsState.h"
#include "draw/MapWindow.h"

CContestMgr::CResult OlcResults[CContestMgr::TYPE_NUM];

void MapWindow::ZVUpdateOlc() {
  static unsigned nextHB = 0;
  static int loop = 0;
  if (ZVHearthBeats < nextHB) return;
  nextHB = ZVHearthBeats + 2;  // heart beats are 500 ms: one kind a second
  const auto type = static_cast<CContestMgr::TType>(loop % CContestMgr::TYPE_NUM);
  ++loop;
  CContestMgr::CResult r = CContestMgr::Instance().Result(type);
  r._pointArray = CPointGPSArray();
  OlcResults[type] = std::move(r);
  if (loop >= CContestMgr::TYPE_NUM) loop = 0;
}
