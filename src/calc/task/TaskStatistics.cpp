/*
 * Works out the distances, times, heights and speeds of the task from the aircraft's position,
 * height and wind, and leaves them in DERIVED_INFO. TaskStatistics comes first: it walks the legs
 * from the finish back to the active point and adds up the height they need. TaskSpeed then
 * combines its distances with the whole task's needs from TaskAltitudeRequired, and ends with the
 * instantaneous speed, which keeps state of its own between calls. The task is read under
 * LockTaskData, and the flight statistics are touched under CritSec_FlightStats.
 */
#include "calc/task/TaskStatistics.h"

#include <algorithm>
#include <cmath>

#include "core/DerivedInfo.h"
#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/GlideThroughTerrain.h"
#include "calc/GlideRatio.h"
#include "calc/PassSteps.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/FinishHeight.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskLinks.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// A pure final glide: no height above the target limits it.
constexpr double NO_LIMIT = 1.0e6;
// A MacCready 0 time this long means the target cannot be reached.
constexpr double UNREACHABLE_TIME = 900000;

struct Position {
  double lat = 0, lon = 0;
};

// Under LockTaskData, for a valid task point: its target or its waypoint.
Position PointPosition(int k, bool target) {
  if (target) return {Task[k].AATTargetLat, Task[k].AATTargetLon};
  const WAYPOINT& wp = WayPointList[Task[k].Index];
  return {wp.Latitude, wp.Longitude};
}

bool IsParaglider() { return AircraftCategory == umParaglider; }

double GlideAltitude(DERIVED_INFO* Calculated, double mc, double distance, double bearing, double* time,
                     double aboveTarget, double* bestCruiseTrack = nullptr, double* vMacCready = nullptr) {
  // The fixed true stands where NoTaskStatistics passes FinalGlide: legs are costed as a final
  // glide that has aboveTarget metres to use, and NO_LIMIT lifts that bound.
  return GlidePolar::MacCreadyAltitude(mc, distance, bearing, Calculated->WindSpeed, Calculated->WindBearing,
                                       bestCruiseTrack, vMacCready, true, time, aboveTarget, CRUISE_EFFICIENCY);
}

void NoTaskStatistics(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready) {
  Calculated->LegSpeed = 0;
  Calculated->LegDistanceToGo = 0;
  Calculated->LegDistanceCovered = 0;
  Calculated->LegTimeToGo = 0;
  // With areas on, the value is left as it was.
  if (!AATEnabled) Calculated->AATTimeToGo = 0;
  Calculated->TaskDistanceToGo = 0;
  Calculated->TaskDistanceCovered = 0;
  Calculated->TaskTimeToGo = 0;
  Calculated->ZVTaskETE = 0;
  // -1 means that turning now does not apply; TaskStatistics stores the same when the aircraft is
  // in no sector.
  Calculated->TaskTimeToGoTurningNow = -1;
  Calculated->TaskAltitudeRequired = 0;
  Calculated->TaskAltitudeDifference = 0;
  Calculated->TaskAltitudeDifference0 = 0;
  Calculated->TaskAltitudeArrival = 0;
  Calculated->TerrainWarningLatitude = 0;
  Calculated->TerrainWarningLongitude = 0;
  Calculated->GRFinish = 1000;
  // Cleared before the MacCready call below, which takes it as an input.
  Calculated->FinalGlide = false;
  CheckGlideThroughTerrain(Basic, Calculated);
  // The height returned is dropped: the call is made over a nominal 100 m along the track for the
  // cruise track and the speed to fly.
  GlidePolar::MacCreadyAltitude(this_maccready, 100, Basic->TrackBearing, Calculated->WindSpeed,
                                Calculated->WindBearing, &Calculated->BestCruiseTrack, &Calculated->VMacCready,
                                Calculated->FinalGlide, nullptr, NO_LIMIT, CRUISE_EFFICIENCY);
}

// State of the instantaneous task speed.
struct InstantSpeed {
  // Negative until the first sample has set the reference.
  double lastTime = -1;
  double lastLegCovered = 0;
  int lastActive = -1;
  double sum = 0;
  int count = 0;
} instant;

void InstantaneousTaskSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready) {
  const double now = Basic->Time;
  // When the clock runs backwards the interval would be negative, so a new reference is taken and
  // the running average dropped.
  if (now < instant.lastTime) {
    instant.lastTime = now;
    instant.lastLegCovered = Calculated->LegDistanceCovered;
    instant.sum = 0;
    instant.count = 0;
    return;
  }
  if (instant.lastTime < 0) {
    // The first sample only sets the reference.
    instant.lastTime = now;
    instant.lastLegCovered = Calculated->LegDistanceCovered;
    return;
  }
  // The reference stays put, so the progress of quicker calls adds up until a full second has
  // passed.
  if (now - instant.lastTime < 1) return;
  const double dt = now - instant.lastTime;
  const double density = AirDensityRatio(QNHAltitudeToQNEAltitude(Basic->Altitude));
  const double v = (Calculated->LegDistanceCovered - instant.lastLegCovered) / dt / density;
  instant.lastTime = now;
  instant.lastLegCovered = Calculated->LegDistanceCovered;

  const double vm = std::max(Calculated->VMacCready, 1.0);
  const double sink = GlidePolar::SinkRate(vm);
  // c is a divisor below, hence the floor. After 30 s of circling the climb achieved may raise it:
  // 120 m in 60 s gives 2 m/s.
  double c = std::max(this_maccready, 0.1);
  if (Calculated->timeCircling > 30) c = std::max(c, Calculated->TotalHeightClimb / Calculated->timeCircling);
  // With c at 2 and a sink of -1, f is 2/3 and m is 1/3.
  double f = std::clamp(c / (c - sink), 0.0, 1.0);
  double m = 1 - f;
  const double T = std::max(Calculated->LegTimeToGo, 1.0);
  // The share of the leg's time needed to climb the missing height: 300 m short at 2 m/s with 600
  // s to go gives 0.25.
  double h = std::clamp(std::max(-Calculated->TaskAltitudeDifference, 0.0) / c / T, 0.0, 1.0);
  if (Calculated->FinalGlide) {
    if (m > 0) h = std::clamp(h / m, 0.0, 1.0);
    // Above the glide path h is 0, so both terms vanish and the progress along the leg alone
    // counts.
    if (!Calculated->Circling && Calculated->TaskAltitudeDifference > 0) {
      m *= h;
      f *= h;
    }
  }
  // The terms balance so that cruise and climb both rate 1. With c at 2 and a sink of -1, cruising
  // at vm gives 1 - 1/3 + 1/3, and circling at 2 m/s without progress gives 0 + 2/3 + 1/3.
  // Progress above twice SAFTEYSPEED is treated as a jump and also rates 1.
  const double rate = v > 2 * SAFTEYSPEED ? 1 : v / vm + f * std::clamp(Calculated->Vario / c, -10.0, 10.0) + m;
  const double x = Calculated->LegDistanceToGo / T * rate;

  // Just after the start the raw value is stored, so the filter does not begin from a speed of
  // before the start.
  if (now - Calculated->TaskStartTime < 5) {
    Calculated->TaskSpeedInstantaneous = x;
    return;
  }
  // Well inside a leg the filter is slow and the values are averaged. Near a turn, or after a
  // change of point, it follows faster and the average starts again.
  if (ActiveTaskPoint == instant.lastActive && Calculated->LegDistanceToGo > 1000 &&
      Calculated->LegDistanceCovered > 1000) {
    Calculated->TaskSpeedInstantaneous = LowPassFilter(Calculated->TaskSpeedInstantaneous, x, 0.1);
    instant.sum += Calculated->TaskSpeedInstantaneous;
    // Samples are at least a second apart, so a statistics point covers about a minute or more,
    // placed by hours since the start.
    if (++instant.count >= 60) {
      const double average = std::clamp(instant.sum / instant.count, 0.0, 100.0);
      ScopeLock stats(CritSec_FlightStats);
      flightstats.Task_Speed.least_squares_update((now - Calculated->TaskStartTime) / 3600.0, average, 1);
      instant.sum = 0;
      instant.count = 0;
    }
  } else {
    Calculated->TaskSpeedInstantaneous = LowPassFilter(Calculated->TaskSpeedInstantaneous, x, 0.5);
    instant.sum = 0;
    instant.count = 0;
  }
  instant.lastActive = ActiveTaskPoint;
}

}  // namespace

// The next sample then just sets the reference, so no speed is computed across the reset.
void ResetTaskSpeedState() { instant = InstantSpeed{}; }

void CheckTransitionFinalGlide(NMEA_INFO*, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int finish = getFinalWaypoint();
  if (!ValidTaskPoint(finish)) return;
  if ((ActiveTaskPoint == finish || ForceFinalGlide) && ValidTaskPoint(ActiveTaskPoint)) {
    // The event is sent on the change alone, not on each pass while the state lasts.
    if (!Calculated->FinalGlide) {
      CalcTaskEvent(TaskEvent::FlightModeFinalGlide);
      Calculated->FinalGlide = true;
    }
  } else if (Calculated->FinalGlide) {
    CalcTaskEvent(TaskEvent::FlightModeCruise);
    Calculated->FinalGlide = false;
  }
}

// The band of 120 m either way stops the mode from flickering: at 130 m above, the final glide is
// forced, and it is released below -120 m. In between, the switch keeps its value. FinalGlide
// itself follows in CheckTransitionFinalGlide.
void CheckForceFinalGlide(NMEA_INFO*, DERIVED_INFO* Calculated) {
  if (!AutoForceFinalGlide) return;
  if (Calculated->FinalGlide) {
    if (Calculated->TaskAltitudeDifference < -120) ForceFinalGlide = false;
  } else if (Calculated->TaskAltitudeDifference > 120) {
    ForceFinalGlide = true;
  }
}

void TaskStatistics(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int active = ActiveTaskPoint;
  // The point before the active one matters only once there is one: at the
  // start the task is measured from the start point.
  if (!ValidTaskPoint(active) || (active > 0 && !ValidTaskPoint(active - 1))) {
    NoTaskStatistics(Basic, Calculated, this_maccready);
    return;
  }

  const bool targets = AATEnabled;
  // The start is measured to its waypoint even with areas on; later points use their targets.
  const Position goal = PointPosition(active, targets && active > 0);
  double legToGo, legBearing;
  DistanceBearing(Basic->Latitude, Basic->Longitude, goal.lat, goal.lon, &legToGo, &legBearing);

  const bool turningNow = AATEnabled && active > 0 && ValidTaskPoint(active + 1) && Calculated->IsInSector &&
                          this_maccready > 0.1;

  double legCovered = 0, crossTrack = 0, course = legBearing;
  if (active == 0) {
    // Before the start the task counts from the start point, so the way there adds nothing. A task
    // of one point keeps its distance.
    if (ValidTaskPoint(1)) legToGo = 0;
  } else {
    const Position from = PointPosition(active - 1, targets);
    legCovered =
        ProjectedDistance(from.lon, from.lat, goal.lon, goal.lat, Basic->Longitude, Basic->Latitude, &crossTrack, &course);
    // The first leg counts from the edge of a start circle: 5000 m along with a radius of 3000 m
    // gives 2000 m.
    if (StartLine == 0 && active == 1) legCovered = std::max(0.0, legCovered - StartRadius);
  }
  Calculated->LegCrossTrackError = crossTrack;
  Calculated->LegDistanceToGo = legToGo;
  Calculated->LegActualTrueCourse = course;
  Calculated->LegDistanceCovered = legCovered;
  Calculated->TaskDistanceCovered = legCovered;
  // Also keeps the division below from a zero interval.
  if (Calculated->LegStartTime < Basic->Time) {
    {
      ScopeLock stats(CritSec_FlightStats);
      // A negative entry means not yet set, so the first pass on the leg fixes its start time.
      if (active < STATISTICS_LEGS && flightstats.LegStartTime[active] < 0)
        flightstats.LegStartTime[active] = Basic->Time;
    }
    Calculated->LegSpeed = legCovered / (Basic->Time - Calculated->LegStartTime);
  }

  if (AATEnabled && active > 0) {
    Calculated->TaskDistanceCovered = aatdistance.DistanceCovered(Basic->Longitude, Basic->Latitude, active);
  } else {
    // The leg being flown is already counted, so only finished ones are added: with point 3
    // active, 0 to 1 and 1 to 2.
    for (int i = 0; i + 1 < active; ++i) {
      const Position a = PointPosition(i, false), b = PointPosition(i + 1, false);
      double d;
      DistanceBearing(a.lat, a.lon, b.lat, b.lon, &d, nullptr);
      Calculated->TaskDistanceCovered += d;
    }
  }

  // The comparison relies on the order of the aircraft categories. Those not above paraglider need
  // free flight and more than 300 s in the air.
  if (AircraftCategory > umParaglider || (Calculated->FreeFlying && Calculated->FlightTime > 300)) {
    CheckTransitionFinalGlide(Basic, Calculated);
  }

  Calculated->TaskDistanceToGo = 0;
  Calculated->TaskTimeToGo = 0;
  Calculated->ZVTaskETE = 0;
  Calculated->TaskTimeToGoTurningNow = 0;
  Calculated->TaskAltitudeArrival = 0;
  const double finishHeight = FAIFinishHeight(Basic, Calculated, -1);
  const double energy = Calculated->NavAltitude + Calculated->EnergyHeight;
  double aboveTarget = energy - finishHeight;
  // A paraglider's sum is an altitude from the outset, because the loop compares it with minimum
  // altitudes on the way; for others the finish height is added after the loop.
  double sum = IsParaglider() ? finishHeight : 0;
  double sum0 = sum;

  double firstLegBearing = 0;
  bool firstLegKnown = false;
  double turningNowTime = 0;
  const int finish = getFinalWaypoint();
  // Runs backwards because the height in hand is given to the last legs first: with 1000 m
  // available and 400 m used by the final leg, the one before it gets 600 m.
  for (int k = std::min(finish, MAXTASKPOINTS - 1); k > active; --k) {
    if (!ValidTaskPoint(k) || !ValidTaskPoint(k - 1)) continue;
    const Position a = PointPosition(k - 1, targets), b = PointPosition(k, targets);
    double legDistance, bearing;
    DistanceBearing(a.lat, a.lon, b.lat, b.lon, &legDistance, &bearing);
    double legTime = 0, legTime0 = 0;
    const double alt = GlideAltitude(Calculated, this_maccready, legDistance, bearing, &legTime, aboveTarget);
    const double alt0 = GlideAltitude(Calculated, 0, legDistance, bearing, &legTime0, NO_LIMIT);
    // When MacCready 0 cannot reach the target, the height for the current setting stands in.
    sum0 += legTime0 >= UNREACHABLE_TIME ? alt : alt0;
    sum += alt;
    if (IsParaglider()) {
      const double lowest = FAIFinishHeight(Basic, Calculated, k - 1);
      // The height at point k - 1 may not fall below its own minimum: a sum of 800 m with a
      // minimum of 1000 m is raised to 1000 m, and the 200 m are remembered for the arrival
      // height.
      if (sum < lowest) {
        Calculated->TaskAltitudeArrival += lowest - sum;
        sum = lowest;
      }
      sum0 = std::max(sum0, lowest);
    }
    Calculated->TaskDistanceToGo += legDistance;
    Calculated->TaskTimeToGo += legTime;
    if (k == 1) {
      firstLegBearing = bearing;
      firstLegKnown = true;
    }
    if (turningNow) {
      // The leg after the active one is replaced by the direct way from the aircraft; the legs
      // beyond it keep their times.
      if (k == active + 1) {
        double direct, directBearing, directTime = 0;
        DistanceBearing(Basic->Latitude, Basic->Longitude, b.lat, b.lon, &direct, &directBearing);
        GlideAltitude(Calculated, this_maccready, direct, directBearing, &directTime, NO_LIMIT);
        turningNowTime += directTime;
      } else {
        turningNowTime += legTime;
      }
    }
    aboveTarget -= alt;
  }

  double bearing = legBearing;
  // Close to the target the bearing to it swings with small movements, so another one is used
  // there.
  if (AATEnabled && active > 0 && ValidTaskPoint(active + 1) && Calculated->IsInSector &&
      Calculated->WaypointDistance < 3 * AATCloseDistance()) {
    bearing = AATCloseBearing(Basic, Calculated);
  }
  // Costed last, with the height the later legs left over. This call also supplies the leg time,
  // the cruise track and the speed to fly.
  const double altLeg = GlideAltitude(Calculated, this_maccready, legToGo, bearing, &Calculated->LegTimeToGo,
                                      aboveTarget, &Calculated->BestCruiseTrack, &Calculated->VMacCready);
  double legTime0 = 0;
  const double altLeg0 = GlideAltitude(Calculated, 0, legToGo, bearing, &legTime0, NO_LIMIT);

  // Has to follow the call above, which writes the same field.
  if (active == 0 && Calculated->IsInSector && firstLegKnown) Calculated->BestCruiseTrack = firstLegBearing;

  Calculated->TaskDistanceToGo += legToGo;
  Calculated->TaskTimeToGo += Calculated->LegTimeToGo;
  Calculated->TaskTimeToGoTurningNow =
      turningNow ? Basic->Time - Calculated->TaskStartTime + turningNowTime : -1;

  double required = altLeg + sum;
  double required0 = (legTime0 >= UNREACHABLE_TIME ? altLeg : altLeg0) + sum0;
  if (!IsParaglider()) {
    required += finishHeight;
    required0 += finishHeight;
  }
  Calculated->TaskAltitudeRequired = required;
  Calculated->TaskAltitudeDifference = energy - required;
  Calculated->TaskAltitudeDifference0 = energy - required0;
  Calculated->NextAltitudeDifference0 = energy - Calculated->NextAltitudeRequired0;
  // Gives back what the minimum altitudes added: with an energy height of 1500 m, 1300 m required
  // and 200 m of that from raising, the arrival is 400 m.
  Calculated->TaskAltitudeArrival += energy - required;

  Calculated->GRFinish = CalculateGlideRatio(Calculated->TaskDistanceToGo, Calculated->NavAltitude - finishHeight);
  // Powered aircraft are timed by their present speed. The others use the achieved task speed,
  // which TaskSpeed works out after this method, so it comes from an earlier pass. Without a speed
  // the 0 set above stays.
  if (AircraftCategory == umCar || AircraftCategory == umGAaircraft) {
    Calculated->ZVTaskETE = Basic->Speed > 0 ? Calculated->TaskDistanceToGo / Basic->Speed : 0;
  } else if (Calculated->TaskSpeedAchieved > 0) {
    Calculated->ZVTaskETE = Calculated->TaskDistanceToGo / Calculated->TaskSpeedAchieved;
  }

  CheckGlideThroughTerrain(Basic, Calculated);
  // Needs the altitude difference computed above; a change of ForceFinalGlide takes effect at the
  // next transition check.
  CheckForceFinalGlide(Basic, Calculated);
}

bool TaskAltitudeRequired(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready, double* Vfinal,
                          double* TotalTime, double* TotalDistance, int* ifinal) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  *TotalTime = 0;
  *TotalDistance = 0;
  *ifinal = 0;
  double height = FAIFinishHeight(Basic, Calculated, -1);
  // The height available is the difference between the values for point 0 and for the finish, not
  // the aircraft's own, because the whole task is costed whichever point is active.
  double aboveTarget = FAIFinishHeight(Basic, Calculated, 0) - height;
  bool first = true;
  for (int k = MAXTASKPOINTS - 1; k >= 1; --k) {
    if (!ValidTaskPoint(k - 1) || !ValidTaskPoint(k)) continue;
    const Position a = PointPosition(k - 1, AATEnabled);
    // The first leg found from the end leads to the finish, which is measured to its waypoint
    // unless the optimiser is on.
    const Position b = PointPosition(k, AATEnabled && !(first && !DoOptimizeRoute()));
    double distance, bearing, time = 0;
    DistanceBearing(a.lat, a.lon, b.lat, b.lon, &distance, &bearing);
    *TotalDistance += distance;
    const double alt = GlideAltitude(Calculated, this_maccready, distance, bearing, &time, aboveTarget);
    height += alt;
    if (IsParaglider()) height = std::max(height, FAIFinishHeight(Basic, Calculated, k - 1));
    if (time < 0) return false;
    *TotalTime += time;
    aboveTarget -= alt;
    if (first) {
      *ifinal = k;
      // The task speed glides the height it has at the final glide's speed:
      // the leg's own time holds the climbs, and in a head wind that beats
      // the climb-and-cruise cycle it is the unreachable marker.
      double glideTime = 0;
      GlideAltitude(Calculated, this_maccready, distance, bearing, &glideTime, NO_LIMIT);
      // Otherwise Vfinal is left untouched, so the caller must preset it; TaskSpeed sets 0 and
      // gives up its estimate on that.
      if (glideTime > 0 && glideTime < UNREACHABLE_TIME) *Vfinal = distance / glideTime;
      first = false;
    }
  }
  // No leg was found, so there is no required height to store.
  if (first) return false;
  Calculated->TaskAltitudeRequiredFromStart = height;
  return ValidTaskPoint(*ifinal);
}

double MacCreadyOrAvClimbRate(NMEA_INFO*, DERIVED_INFO* Calculated, double this_maccready) {
  double mc = this_maccready;
  // The setting counts with the automatic off, or in a mode other than 0, except mode 2 during a
  // final glide.
  const bool useSetting = !Calculated->AutoMacCready || (AutoMcMode != 0 && !(AutoMcMode == 2 && Calculated->FinalGlide));
  if (!(mc >= 0.1 && useSetting)) {
    double average;
    {
      ScopeLock stats(CritSec_FlightStats);
      average = flightstats.ThermalAverage.y_ave;
    }
    if (average > 0) {
      mc = average;
    } else if (Calculated->AverageThermal > 0) {
      mc = Calculated->AverageThermal;
    }
  }
  // The floor lets TaskSpeed divide by the result.
  return std::max(0.1, mc);
}

double SpeedHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Calculated->TaskDistanceToGo <= 0) return 0;
  const double f =
      Calculated->TaskDistanceCovered / (Calculated->TaskDistanceCovered + Calculated->TaskDistanceToGo);
  // Compares the height with a straight line from the start altitude to the finish height. A
  // quarter of the way from 1500 m to 500 m the line is at 1250 m, so 1400 m gives 150 m.
  return Calculated->NavAltitude -
         (f * FAIFinishHeight(Basic, Calculated, -1) + (1 - f) * Calculated->TaskStartAltitude);
}

void TaskSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready) {
  // Returns before the speeds are cleared, so a finished task keeps its values.
  if (!ValidTaskPoint(ActiveTaskPoint) || Calculated->ValidFinish || !Calculated->Flying) return;
  Calculated->TaskSpeedAchieved = 0;
  Calculated->TaskSpeed = 0;
  if (ActiveTaskPoint <= 0) {
    Calculated->TaskSpeedInstantaneous = 0;
    return;
  }

  CScopeLock guard(LockTaskData, UnlockTaskData);
  double vFinal = 0, totalTime = 0, totalDistance = 0;
  int iFinal = 0;
  if (!TaskAltitudeRequired(Basic, Calculated, this_maccready, &vFinal, &totalTime, &totalDistance, &iFinal)) return;
  const double finishHeight = FAIFinishHeight(Basic, Calculated, -1);
  const double t = Basic->Time - Calculated->TaskStartTime;
  const double covered = Calculated->TaskDistanceCovered;
  const double D = Calculated->TaskAltitudeRequiredFromStart - finishHeight;
  // Each of these is a divisor below or has no meaning at zero or less.
  if (t <= 0 || covered <= 0 || totalDistance <= 0 || totalTime <= 0 || D <= 0) {
    Calculated->TaskSpeedInstantaneous = 0;
    return;
  }

  // Height above the line counts as climbing time saved: 150 m at 1.5 m/s turns 1800 s into 1700
  // s. Height below it is not charged. Up to 300 s the plain average is used instead.
  const double tCorrected =
      t - std::max(SpeedHeight(Basic, Calculated), 0.0) / MacCreadyOrAvClimbRate(Basic, Calculated, this_maccready);
  const double vAchieved = covered / t;
  Calculated->TaskSpeedAchieved = Calculated->TaskSpeed = tCorrected > 300 ? covered / tCorrected : vAchieved;

  const double g = std::clamp(std::max(Calculated->NavAltitude - finishHeight, 0.0) / D, 0.0, 1.0);
  if (vFinal <= 0) return;
  const double toGo = Calculated->TaskDistanceToGo;
  // The share g of the needed height is taken as that share of the task glided at vFinal, the rest
  // at the achieved speed. With g at 0.4, a task of 100 km and 60 km to go, 40 km are glided and
  // 20 km remain.
  const double dg = Calculated->ValidFinish ? 0 : std::min(totalDistance * g, toGo);
  const double rest = std::max(toGo - dg, 0.0);
  double distance = dg + covered;
  double time = dg / vFinal + t;
  if (vAchieved > 0) {
    distance += rest;
    time += rest / vAchieved;
  }
  // The height is worth no more to the estimate than to the achieved speed,
  // whatever the glide and the wind.
  const double credit = std::fabs(Calculated->TaskSpeedAchieved - vAchieved);
  Calculated->TaskSpeed = std::clamp(distance / time, vAchieved - credit, vAchieved + credit);

  InstantaneousTaskSpeed(Basic, Calculated, this_maccready);
}

void FinishTaskSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const double elapsed = Basic->Time - Calculated->TaskStartTime;
  // Leaves the speeds alone when no time has passed.
  if (elapsed <= 0) return;
  // The areas count what was achieved in them; other tasks their legs.
  double distance = 0;
  if (AATEnabled) {
    distance = Calculated->TaskDistanceCovered + Calculated->LegDistanceToGo;
  } else {
    for (int k = 1; k < MAXTASKPOINTS && ValidTaskPoint(k); ++k) distance += Task[k].Leg;
  }
  Calculated->TaskSpeedAchieved = Calculated->TaskSpeed = distance / elapsed;
}

void RefreshTaskStatistics() {
  // Taken before the task lock; keep this order, since taking the two the other way round
  // elsewhere could deadlock.
  ScopeLock flight(CritSec_FlightData);
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Must run before TaskSpeed, which reads the distances covered and to go that are stored here.
  TaskStatistics(&GPS_INFO, &CALCULATED_INFO, MACCREADY);
  AATStats(&GPS_INFO, &CALCULATED_INFO);
  TaskSpeed(&GPS_INFO, &CALCULATED_INFO, MACCREADY);
}
