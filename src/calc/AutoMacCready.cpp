#include "calc/AutoMacCready.h"

#include <algorithm>

#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/OnDemandValues.h"
#include "calc/PassSteps.h"
#include "calc/task/FinishHeight.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/CheckSet.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"

namespace {

// The paraglider's conical end of speed section.
constexpr int SECTOR_CONE = 4;

struct AutoMcState {
  // True until the final-glide value has once reached the pilot's MacCready:
  // until then it may raise MacCready but not lower it.
  bool first_mc = true;
} state;

// The mean climb of this flight's thermals, blended with the current one
// while circling; 0 without a task and -1 with one when there is none.
double ClimbValue(const DERIVED_INFO* Calculated, bool task) {
  double av;
  int n;
  {
    ScopeLock lock(CritSec_FlightStats);
    av = flightstats.ThermalAverage.y_ave;
    n = flightstats.ThermalAverage.sum_n;
  }
  if (Calculated->Circling && Calculated->AverageThermal > 0) {
    n = std::max(n, 0);
    av = av > 0 ? (Calculated->AverageThermal + av * n) / (n + 1) : Calculated->AverageThermal;
  }
  if (!(av > 0)) av = task ? -1 : 0;
  return av;
}

}  // namespace

void ResetAutoMacCreadyState() { state = AutoMcState{}; }

void DoAutoMacCready(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!Calculated->AutoMacCready) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);

  if (AutoMcMode == amcEquivalent) {
    if (Calculated->Circling || Calculated->OnGround) return;
    const double eqmc = Calculated->EqMc;
    if (eqmc >= 0) {
      CheckSetMACCREADY(eqmc);
    } else if (eqmc > -1) {
      CheckSetMACCREADY(-eqmc);
    }
    return;
  }

  const double mc = MACCREADY;
  const bool task = ValidTaskPoint(ActiveTaskPoint);
  bool final_glide = false, conical_ess = false;
  if (task) {
    if (Calculated->FinalGlide && ActiveIsFinalWaypoint()) {
      final_glide = true;
    } else {
      state.first_mc = true;
    }
    if (DoOptimizeRoute() && Calculated->NextAltitude > 0) {
      int type = 0;
      GetTaskSectorParameter(ActiveTaskPoint, &type, nullptr);
      if (type == SECTOR_CONE && TaskPointConeSlope(ActiveTaskPoint) > 0) final_glide = conical_ess = true;
    }
  }

  const double av = ClimbValue(Calculated, task);
  const bool final_mode = AutoMcMode == amcFinalGlide || AutoMcMode == amcFinalAndClimb;
  double target;
  if (!task) {
    target = std::max(av, 0.0);
  } else if (!(final_glide && final_mode)) {
    target = AutoMcMode == amcFinalGlide ? mc : (av > 0 ? av : mc);
  } else if (!(Calculated->TaskAltitudeDifference0 > 0)) {
    // Not even at MacCready 0 does the height carry to the goal.
    target = (AutoMcMode == amcFinalAndClimb && state.first_mc && av > 0) ? av : mc;
  } else {
    if (Calculated->WaypointDistance < 0) Calculated->WaypointDistance = 0;
    const double slope = (Calculated->NavAltitude + Calculated->EnergyHeight -
                          FAIFinishHeight(Basic, Calculated, ActiveTaskPoint)) /
                         (Calculated->WaypointDistance + 1);
    double m = std::max(0.0, PirkerAnalysis(Basic, Calculated, Calculated->WaypointBearing, slope));
    if (state.first_mc) {
      if (mc <= m) {
        state.first_mc = false;
      } else {
        m = (AutoMcMode == amcFinalAndClimb && av > 0) ? av : mc;
      }
    }
    if (conical_ess) {
      // Never faster than the speed whose glide matches the cone; a slope
      // whose speed has no MacCready value sets no limit.
      const double cone = GlidePolar::EquMC(GlidePolar::FindSpeedForSlope(TaskPointConeSlope(ActiveTaskPoint)));
      if (cone >= 0) m = std::min(m, cone);
    }
    target = m;
  }

  CheckSetMACCREADY(LowPassFilter(MACCREADY, target, 0.6));
}
