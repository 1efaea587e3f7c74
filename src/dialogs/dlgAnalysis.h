// The analysis dialog: eight chart pages of the flight.
#pragma once

#include "calc/contest/ContestMgr.h"
#include "ui/DialogHooks.h"

// The page shown (0..7) and the contest result of the contest page; both
// survive closing. Main thread.
extern int analysis_page;
extern CContestMgr::TType contestType;

// The contest cycle of the contest page's button.
CContestMgr::TType NextContestType(CContestMgr::TType type);
