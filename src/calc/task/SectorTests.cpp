/*
 * Decides from the distance and bearing to a waypoint whether the aircraft is in a start, turn or
 * finish zone. The turnpoint tests keep no memory, while the start and finish tests can compare a
 * fix with remembered state and so depend on being called in time order. The start's memory lies
 * in file variables and in each alternative start's InSector; the finish has a single flag.
 * Crossing an alternative start changes the task and refreshes it under the same lock.
 */
#include "calc/task/SectorTests.h"

#include "core/DerivedInfo.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/PGTask.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The task start's zone at the last test, and the start waypoint the test
// last ran on (-1 until an alternative start was taken).
bool StartLastInSector = false;
int StartEntrySector = -1;
bool StartEntrySectorSet = false;
// The finish test saw the aircraft in range on the approaching side.
bool FinishApproaching = false;

// Under LockTaskData, for a valid waypoint.
void FromAircraft(NMEA_INFO* Basic, int wp, double* distance, double* bearing) {
  // The bearing runs from the aircraft to the waypoint: short of the point it is about the course
  // flown, past the point about the course + 180. The start and finish tests build on this.
  DistanceBearing(Basic->Latitude, Basic->Longitude, WayPointList[wp].Latitude, WayPointList[wp].Longitude,
                  distance, bearing);
}

}  // namespace

// Measuring from start lets an arc cross north: from 350 to 20 the span is 30, so 5 (15 along) is
// inside and 340 (350 along) is not. Equal ends hold only that one bearing; 0 and 360 also reduce
// to a span of 0 and are widened to a full turn.
bool OnClockwiseArc(double start, double end, double x) {
  double span = AngleLimit360(end - start);
  if (span == 0 && end != start) span = 360;
  return AngleLimit360(x - start) <= span;
}

void ResetSectorTestState() {
  StartLastInSector = false;
  StartEntrySector = -1;
  StartEntrySectorSet = false;
  FinishApproaching = false;
}

bool InsideStartHeight(NMEA_INFO*, DERIVED_INFO* Calculated, unsigned Margin) {
  if (StartMaxHeight == 0) return true;
  // A height above sea level needs no terrain; only one above ground does.
  const bool aboveSeaLevel = StartHeightRef == 1;
  if (!aboveSeaLevel && !Calculated->TerrainValid) return true;
  const double height = aboveSeaLevel ? Calculated->NavAltitude : Calculated->AltitudeAGL;
  // Metres become mm, and the cast makes the sum a double that cannot wrap. 950.2 m is 950200,
  // within a limit of 950000 plus a margin of 500.
  return height * 1000 <= static_cast<double>(StartMaxHeight) + Margin;
}

bool InStartSector_Internal(NMEA_INFO* Basic, DERIVED_INFO*, int Index, double OutBound, bool& LastInSector) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(Index)) return false;
  double d, b;
  FromAircraft(Basic, Index, &d, &b);
  const bool inRange = d < StartRadius;
  // Flying out of a circle is the crossing itself, so the memory must survive it. At a line or
  // sector, going out of range clears the memory and no start is counted.
  if (StartLine == 0) return inRange;
  if (!inRange) {
    LastInSector = false;
    return false;
  }
  // With OutBound 90, an aircraft west of the start sees it at 90: a is 0, inside. Just past it
  // the bearing is 270 and the result false, while LastInSector still holds the earlier true;
  // InStartSector reads that pair as a crossing.
  const double a = AngleLimit180(b - OutBound);
  if (StartLine == 2) return a >= -45 && a <= 45;
  return a >= -90 && a <= 90;
}

bool InStartSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int& index, bool* CrossedStart) {
  bool crossed = false;
  if (CrossedStart) *CrossedStart = false;
  if (!StartEntrySectorSet) {
    StartEntrySector = index;
    StartEntrySectorSet = true;
  }

  if (AircraftCategory == umGAaircraft) {
    if (ActiveTaskPoint != 0 || !ValidTaskPoint(0)) return false;
    int runway = 0;
    {
      CScopeLock guard(LockTaskData, UnlockTaskData);
      runway = WayPointList[Task[0].Index].RunwayLen;
    }
    // Half the runway in whole numbers, or 1000 without a length. Within this reach every call
    // reports a crossing; farther out the ordinary test below decides.
    const double reach = runway > 0 ? runway / 2 : 1000;
    if (Calculated->WaypointDistance <= reach) {
      if (CrossedStart) *CrossedStart = true;
      return true;
    }
  }

  if (!Calculated->Flying || !ValidTaskPoint(ActiveTaskPoint) || !ValidTaskPoint(0)) return false;

  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Flying to the finish there is no start to cross.
  if (ActiveTaskPoint > 0 && !ValidTaskPoint(ActiveTaskPoint + 1)) return false;

  // The margin widens only the zone. Except for GA aircraft, CheckStart tests the height again
  // without it before it accepts the start.
  const bool heightOk = InsideStartHeight(Basic, Calculated, StartMaxHeightMargin);

  // The task's start has changed since an alternative was taken. The memory belongs to the old
  // waypoint and could give a false crossing at the new one.
  if (StartEntrySector >= 0 && StartEntrySector != Task[0].Index) {
    StartEntrySector = Task[0].Index;
    StartLastInSector = false;
  }

  // This call may clear StartLastInSector, so it must precede the comparison, and the memory may
  // be overwritten only after that.
  bool in = InStartSector_Internal(Basic, Calculated, Task[0].Index, Task[0].OutBound, StartLastInSector) && heightOk;
  if (AircraftCategory == umParaglider && StartLine == 0 && PGStartOut) {
    // The pilots wait outside the cylinder and start by entering it.
    crossed = !StartLastInSector && in;
  } else {
    crossed = StartLastInSector && !in;
  }
  StartLastInSector = in;

  if (!crossed && EnableMultipleStartPoints) {
    for (int i = 0; i < MAXSTARTPOINTS; ++i) {
      START_POINT& sp = StartPoints[i];
      if (!sp.Active || !ValidStartPoint(i) || sp.Index == Task[0].Index) continue;
      const bool f = InStartSector_Internal(Basic, Calculated, sp.Index, sp.OutBound, sp.InSector) && heightOk;
      index = sp.Index;
      in = in || f;
      crossed = sp.InSector && !f;
      sp.InSector = f;
      if (crossed) {
        // This start point becomes the task's start.
        Task[0].Index = index;
        StartLastInSector = false;
        // Matching the new start here keeps the next fix from taking it for a change made
        // elsewhere. RefreshTask then renews the first leg and its bearings.
        StartEntrySector = index;
        RefreshTask();
        break;
      }
    }
  }
  if (CrossedStart) *CrossedStart = crossed;
  return in;
}

bool InTurnSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int the_turnpoint) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(the_turnpoint)) return false;
  const TASK_POINT& point = Task[the_turnpoint];
  // Distance and bearing from this point's own waypoint: for the active
  // point they equal the record's waypoint distance and bearing, and the
  // previous point is no longer measured by the active one's.
  double distance, toPoint;
  FromAircraft(Basic, point.Index, &distance, &toPoint);
  // The sector opens outwards from the point, so the bearing is turned round: with Bisector 0, an
  // aircraft at 30 from the point is inside, one at 60 is not.
  const double fromPoint = AngleLimit360(toPoint + 180);

  auto inFAISector = [&](double radius) {
    const double a = AngleLimit180(fromPoint - point.Bisector);
    return a >= -45 && a <= 45 && distance < radius;
  };
  switch (SectorType) {
    case 0: return distance < SectorRadius;
    case 1: return inFAISector(SectorRadius);
    // Either the 500 m cylinder or the 90 degree sector out to 10 km is enough.
    case 2: return distance < 500 || inFAISector(10000);
    case 3: {
      if (the_turnpoint == ActiveTaskPoint && Calculated->LegDistanceToGo < point.Leg &&
          Calculated->LegDistanceCovered >= point.Leg) {
        return true;
      }
      const double reverse = AngleLimit360(point.Bisector + 180);
      // Picks the half turn that leaves out InBound, the bearing at which an arriving aircraft
      // sees the point. With InBound 90 and Bisector 135 the difference is 315, so the arc runs
      // from 135 to 315: 90 is outside before the line, 270 inside beyond it.
      if (AngleLimit360(point.InBound - point.Bisector) < 180) return OnClockwiseArc(reverse, point.Bisector, toPoint);
      return OnClockwiseArc(point.Bisector, reverse, toPoint);
    }
    default: return false;
  }
}

bool InAATTurnSector(double longitude, double latitude, int the_turnpoint, double Altitude) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(the_turnpoint)) return false;
  const TASK_POINT& point = Task[the_turnpoint];
  const WAYPOINT& wp = WayPointList[point.Index];
  double d, bearing;
  // Measured from the waypoint outwards, so the bearing compares directly with the radials.
  // Latitude comes first here, unlike in this function's own parameters.
  DistanceBearing(wp.Latitude, wp.Longitude, latitude, longitude, &d, &bearing);
  int type;
  double radius;
  GetTaskSectorParameter(the_turnpoint, &type, &radius);
  switch (type) {
    case TSK_CIRCLE:
    case TSK_ESS_CIRCLE: return d < radius;
    case TSK_SECTOR:
      return d < radius && OnClockwiseArc(point.AATStartRadial, point.AATFinishRadial, bearing);
    case TSK_CONE:
      // With base altitude 1000, slope 5 and base radius 200, an Altitude of 1100 gives a radius
      // of 200 + 100 x 5 = 700.
      return d < PGConeTaskPt::ConeRadius(Altitude, point.PGConeBase, point.PGConeSlope, point.PGConeBaseRadius);
    default: return false;
  }
}

bool InFinishSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int i) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (WayPointList.empty() || !ValidFinish(Basic, Calculated) || !ValidTaskPoint(i)) return false;
  double d, b;
  FromAircraft(Basic, Task[i].Index, &d, &b);
  const bool inRange = d < FinishRadius;
  // Going out of range drops the approach, so a line or sector finish needs a fresh fix in range
  // on the near side.
  if (!inRange) FinishApproaching = false;
  if (FinishLine == 0) return inRange;

  const double a = AngleLimit180(b - Task[i].InBound);
  // A line is approached from its near side; a sector until the aircraft is
  // inside the 90 degree sector beyond the finish point.
  const bool approaching = FinishLine == 2 ? (a > -135 && a < 135) : (a >= -90 && a <= 90);
  if (!inRange) return false;
  // With InBound 90, a fix west of the finish gives a = 0 and sets the flag; the next one east of
  // it gives 180 and returns true. The flag is cleared with that, so later fixes beyond the line
  // return false.
  if (FinishApproaching) {
    if (approaching) return false;
    FinishApproaching = false;
    return true;
  }
  if (approaching) FinishApproaching = true;
  return false;
}
