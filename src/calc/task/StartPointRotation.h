// Cycling the task's start through the alternative start points.
#pragma once

// With alternative starts in use and no point beyond the start active: the
// start becomes the next active start point after the current one (the
// first after the last, or when the start is none of them); empty or
// switched-off slots are stepped over. Takes
// LockTaskData.
void RotateStartPoints();
