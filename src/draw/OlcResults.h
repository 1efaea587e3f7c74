// The contest results the pages show: the draw thread's own copies of the
// optimiser's, refreshed one kind a second by MapWindow::ZVUpdateOlc, so that
// the value formatter never waits on the optimiser. Draw thread only; the
// copies carry no points.
#pragma once

#include "calc/contest/ContestMgr.h"

extern CContestMgr::CResult OlcResults[CContestMgr::TYPE_NUM];
