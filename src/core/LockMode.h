// The screen lock.
#pragma once

// 0: is the lock available; 1: is the screen locked; 2: toggle, answers the
// new state; 3: may the lock change now; 9: periodic check while flying
// (unlocks a paraglider 10 s after take-off). Any other mode: false.
bool LockMode(short lmode);
