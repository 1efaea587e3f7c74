// The contest results the pages show: the display's own copies of the
// optimiser's, refreshed one kind a second by MapWindow::ZVUpdateOlc, so that
// the value formatter never waits on the optimiser. The draw thread stores
// them and the log books read them from other threads: both go through
// OlcResultsLock (unranked, nothing is taken inside). The copies carry no
// points.
#pragma once

#include "calc/contest/ContestMgr.h"
#include "core/Locks.h"

extern CContestMgr::CResult OlcResults[CContestMgr::TYPE_NUM];
extern Mutex OlcResultsLock;

// A copy of the display's result of the kind (an empty one outside the kinds).
CContestMgr::CResult GetOlcResult(CContestMgr::TType type);
