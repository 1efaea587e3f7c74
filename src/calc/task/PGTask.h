// The paraglider route optimiser. Only the cone radius and the reset of the
// optimised targets are built yet (see ARCHITECTURE.md, "Not yet built").
#pragma once

class PGConeTaskPt {
public:
  // The radius of a cone at altitude Alt: RadiusBase + (Alt - AltBase) x
  // Slope, never below 0.
  static double ConeRadius(double Alt, double AltBase, double Slope, double RadiusBase);
};

// With the route optimiser active: reserved waypoint 4 emptied ("OPTIMIZED",
// 1.23) and every task point's target on its waypoint, unlocked. Takes
// LockTaskData. Not built: the optimiser's own points are not made.
void ClearOptimizedTargetPos();
