// The shared cache of GlidePolar::MacCreadyAltitude, used by the polar only.
#pragma once

#include "core/Locks.h"

// Serialises one lookup, computation and store against other threads' calls,
// and the polar's rewrite of its sink table against all of them.
Mutex& MacCreadyCacheMutex();
// Forgets every cached answer; the caller holds MacCreadyCacheMutex.
void ClearMacCreadyCache();
