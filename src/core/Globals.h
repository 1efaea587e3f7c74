// Everything global of the application core: state, settings, one-shot flags,
// the radio record and the locks.
#pragma once

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/ProfileDefaults.h"
#include "core/Radio.h"
#include "core/Settings.h"
