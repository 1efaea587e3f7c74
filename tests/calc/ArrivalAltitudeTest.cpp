// Distances to the next task point and from home, the altitude required to the
// next task point and the glide values of single waypoints. With the test
// polar (best glide 10 at 20 m/s, sink 0.0025 V^2 + 1) a pure final glide in
// still air needs d / 10 at MacCready 0, flown at 20 m/s; at MacCready 1.5
// the speed is 31.5 m/s and the sink 3.480625 m/s; at 1.0, 28.5 and 3.030625.
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "TaskTestSupport.h"
#include "calc/ArrivalAltitude.h"
#include "calc/GlideRatio.h"
#include "calc/PassSteps.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"

namespace {

using zvtest::BearingDiff;
using zvtest::Course;

// Checks the distance, bearing, required height and glide values computed for task points, home
// and single waypoints. A test adds waypoints, sets the task and places the glider, then calls the
// calculation steps on basic_ and calc_ and reads the results from calc_ or, for a single
// waypoint, from Calc(index). Waypoints, task and settings such as MACCREADY and
// SAFETYALTITUDEARRIVAL are globals, so the table-driven tests set them again for each case.
// Expected heights come from the simple test polar and are worked out from the distance the code
// itself stored, which keeps geodesic error out of the glide checks.
class ArrivalAltitude : public zvtest::FlightComputerTest {};

// Distance and bearing to the next task point and the radial from home,
// against GeodSolve (tools/make_calc_reference.sh).
TEST_F(ArrivalAltitude, DistancesAndBearingsMatchGeodSolve) {
  std::ifstream ref(zvtest::FixturePath("calc/geodesic_legs.txt"));
  ASSERT_TRUE(ref.good());
  std::string line;
  int rows = 0;
  while (std::getline(ref, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double glat, glon, wlat, wlon, s, azi, back;
    ASSERT_TRUE(in >> glat >> glon >> wlat >> wlon >> s >> azi >> back) << line;
    // Without this the waypoints of earlier rows would pile up and the task would still name one
    // of them.
    ClearWaypointsAndTask();
    const int wp = AddPoint("WP", wlat, wlon, 500);
    SetTask({wp});
    // One waypoint serves as task point, home and alternate, so each row checks three calculations
    // against the same reference.
    HomeWaypoint = wp;
    Place(glat, glon, 1000);
    DistanceToNext(basic_.get(), calc_.get());
    DistanceToHome(basic_.get(), calc_.get());
    DoAlternates(basic_.get(), calc_.get(), wp);
    EXPECT_NEAR(calc_->WaypointDistance, s, 1e-3) << line;
    // The difference is compared with 0, not the bearings with each other, so that values just
    // either side of north still agree.
    EXPECT_NEAR(BearingDiff(calc_->WaypointBearing, Course(azi)), 0, 1e-6) << line;
    EXPECT_DOUBLE_EQ(calc_->ZoomDistance, calc_->WaypointDistance) << line;
    EXPECT_NEAR(calc_->HomeDistance, s, 1e-3) << line;
    // The radial runs from home to the glider, hence the back course and not azi.
    EXPECT_NEAR(BearingDiff(calc_->HomeRadial, Course(back)), 0, 1e-6) << line;
    EXPECT_NEAR(Calc(wp).Distance, s, 1e-3) << line;
    EXPECT_NEAR(BearingDiff(Calc(wp).Bearing, Course(azi)), 0, 1e-6) << line;
    ++rows;
  }
  // A fixture file that is empty or holds only remarks would otherwise pass without a single
  // check.
  EXPECT_GE(rows, 10);
}

TEST_F(ArrivalAltitude, WithoutTaskOrHomeTheValuesAreZero) {
  Place(46, 8, 1500);
  // Values other than zero are put in first, so that a zero found afterwards must have been
  // written by the calls.
  calc_->WaypointDistance = calc_->WaypointBearing = calc_->ZoomDistance = 5;
  calc_->HomeDistance = calc_->HomeRadial = 5;
  calc_->NextAltitudeRequired = calc_->NextAltitudeDifference = calc_->NextAltitudeDifference0 = 5;
  calc_->NextAltitudeRequired0 = 7;
  DistanceToNext(basic_.get(), calc_.get());
  DistanceToHome(basic_.get(), calc_.get());
  AltitudeRequired(basic_.get(), calc_.get(), 1.5);
  EXPECT_EQ(calc_->WaypointDistance, 0);
  EXPECT_EQ(calc_->WaypointBearing, 0);
  EXPECT_EQ(calc_->ZoomDistance, 0);
  EXPECT_EQ(calc_->HomeDistance, 0);
  EXPECT_EQ(calc_->HomeRadial, 0);
  EXPECT_EQ(calc_->NextAltitudeRequired, 0);
  EXPECT_EQ(calc_->NextAltitudeDifference, 0);
  EXPECT_EQ(calc_->NextAltitudeDifference0, 0);
  EXPECT_EQ(calc_->NextAltitudeRequired0, 7);  // kept
}

TEST_F(ArrivalAltitude, InTheStartSectorTheBearingTurnsToPointOne) {
  const int start = AddPoint("START", 46.0, 8.0, 400);
  const int first = AddPoint("EAST", 46.0, 8.5, 400);
  SetTask({start, first});
  Place(46.0, 7.9, 1500);  // west of the start
  calc_->IsInSector = false;
  DistanceToNext(basic_.get(), calc_.get());
  const double toStart = calc_->WaypointDistance;
  EXPECT_NEAR(calc_->WaypointBearing, 90, 0.1);
  // A hundredth of a degree of latitude is about 1112 m, the distance expected below.
  Place(46.01, 8.0, 1500);  // just north of the start, inside its sector
  calc_->IsInSector = true;
  DistanceToNext(basic_.get(), calc_.get());
  EXPECT_NEAR(calc_->WaypointDistance, 1112, 2) << "still the distance to the start";
  EXPECT_LT(calc_->WaypointDistance, toStart);
  double bearing;
  DistanceBearing(46.01, 8.0, 46.0, 8.5, nullptr, &bearing);
  // Only the bearing moves on to point one, and it is taken from the glider's position, not from
  // the start. The distance keeps referring to the start.
  EXPECT_DOUBLE_EQ(calc_->WaypointBearing, bearing);
}

// The glide values of one waypoint 10 km north of the glider.
TEST_F(ArrivalAltitude, GlideValuesOfAWaypoint) {
  struct Case {
    const char* what;
    int flags;
    // Safety height is in tenths of a metre: 300 here means the 30 m in the safety column.
    double altitude, navAltitude, energy, mc, safetyMc, safetyTenths;
    int safetyMode;
    // Height lost per metre is sink over speed. At MacCready 1.5 that is 3.480625 / 31.5 = 0.1105,
    // so the 10 km here cost about 1105 m instead of 1000 m.
    double heightPerMetre, speed;  // of the final glide flown
    double safety;                 // applied, m
    short vgr;
  } cases[] = {
      {"landable, MacCready 0", AIRPORT, 400, 2000, 0, 0, 0, 300, 0, 0.1, 20, 30, 1},
      {"turnpoint: no safety height", TURNPOINT, 400, 2000, 0, 0, 0, 300, 0, 0.1, 20, 0, 1},
      {"safety height for every waypoint", TURNPOINT, 400, 2000, 0, 0, 0, 300, 1, 0.1, 20, 30, 1},
      {"energy height counts", TURNPOINT, 400, 2000, 50, 0, 0, 0, 0, 0.1, 20, 0, 1},
      {"MacCready 1.5", TURNPOINT, 400, 2000, 0, 1.5, 0, 0, 0, 3.480625 / 31.5, 31.5, 0, 1},
      {"safety MacCready for a landable", AIRPORT, 400, 2000, 0, 1.0, 1.5, 0, 0, 3.480625 / 31.5, 31.5, 0, 1},
      {"no safety MacCready for a turnpoint", TURNPOINT, 400, 2000, 0, 1.0, 1.5, 0, 0, 3.030625 / 28.5, 28.5, 0, 1},
      {"ratio between 7 and 10", TURNPOINT, 850, 2000, 0, 0, 0, 0, 0, 0.1, 20, 0, 2},
      {"ratio beyond best glide", TURNPOINT, 1100, 2000, 0, 0, 0, 0, 0, 0.1, 20, 0, 3},
      {"arrival under 100 m", TURNPOINT, 400, 1450, 0, 0, 0, 0, 0, 0.1, 20, 0, 3},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    const int wp = AddPoint("WP", 46.09, 8.0, c.altitude, c.flags);
    MACCREADY = c.mc;
    GlidePolar::SafetyMacCready = c.safetyMc;
    SAFETYALTITUDEARRIVAL = c.safetyTenths;
    SafetyAltitudeMode = c.safetyMode;
    Place(46.0, 8.0, c.navAltitude);
    calc_->EnergyHeight = c.energy;
    DoAlternates(basic_.get(), calc_.get(), wp);
    const WAYPOINT_CALCULATED& wc = Calc(wp);
    const double d = wc.Distance;
    EXPECT_NEAR(d, 10004, 5) << c.what;
    const double glide = d * c.heightPerMetre;
    // For the first case: 2000 - 1000.4 - 400 - 30, an arrival about 570 m above the safety
    // height.
    EXPECT_NEAR(wc.AltArriv[0], c.navAltitude + c.energy - glide - c.altitude - c.safety, 1e-6) << c.what;
    // Height required and arrival height are two views of one sum: the navigation altitude less
    // the required height gives the arrival. Energy height lowers the one and raises the other.
    EXPECT_NEAR(wc.AltReqd[0], c.safety + glide + c.altitude - c.energy, 1e-6) << c.what;
    EXPECT_NEAR(wc.NextETE, d / c.speed, 1e-6) << c.what;
    // The ratio uses the plain height difference, without energy height: the case with 50 m of
    // energy still divides by 1600, not 1650.
    EXPECT_NEAR(wc.GR, d / (c.navAltitude - c.altitude - c.safety), 1e-7) << c.what;
    // Rating 1 needs a ratio up to 7, as in the first case with 10004 / 1570 = 6.4. With the
    // waypoint at 850 m it is 8.7 and rates 2, at 1100 m it is 11.1 and rates 3. The last case has
    // a ratio of 9.5 but arrives only about 50 m up, which alone makes it 3.
    EXPECT_EQ(wc.VGR, c.vgr) << c.what;
  }
}

TEST_F(ArrivalAltitude, AWaypointAboveTheGliderNeedsNoRatio) {
  const int wp = AddPoint("HIGH", 46.09, 8.0, 1150, AIRPORT);
  SAFETYALTITUDEARRIVAL = 500;  // 50 m
  Place(46.0, 8.0, 1050);       // 150 m below waypoint plus safety height
  DoAlternates(basic_.get(), calc_.get(), wp);
  // 999 stands for no usable ratio, as the height available is 1050 - 1150 - 50 = -150 m.
  EXPECT_EQ(Calc(wp).GR, 999);
  EXPECT_EQ(Calc(wp).VGR, 3);
  // The 150 m are missing before any glide is counted, so the arrival has to be lower still.
  EXPECT_LT(Calc(wp).AltArriv[0], -150);
}

TEST_F(ArrivalAltitude, CarModeGivesTheHeightDifferenceOnly) {
  AircraftCategory = umCar;
  const int wp = AddPoint("TOWN", 46.09, 8.0, 400);
  Place(46.0, 8.0, 900);
  basic_->Altitude = 700;  // GPS altitude, not the navigation altitude
  basic_->Speed = 20;
  calc_->Flying = true;
  {
    // Waypoint values are shared under the task data lock; the inner block releases it before the
    // calculation is called.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Calc(wp).AltArriv[0] = 12345;
  }
  // 700 - 400 = 300. The navigation altitude of 900 would give 500.
  EXPECT_DOUBLE_EQ(CalculateWaypointArrivalAltitude(basic_.get(), calc_.get(), wp), 300);
  // The height is only returned; the marker value shows that the stored arrival is left alone.
  EXPECT_EQ(Calc(wp).AltArriv[0], 12345);
  EXPECT_NEAR(Calc(wp).NextETE, Calc(wp).Distance / 20, 1e-9);
}

TEST_F(ArrivalAltitude, SimpleTimeOnlyWhileFlyingStraight) {
  const int wp = AddPoint("WP", 46.09, 8.0, 400);
  struct Case {
    double speed;
    bool flying, circling, changes;
  } cases[] = {{25, true, false, true}, {0.9, true, false, false}, {25, false, false, false}, {25, true, true, false}};
  for (const Case& c : cases) {
    // The time comes from the stored distance: 5000 m at 25 m/s is 200 s. The -7 reveals whether
    // NextETE was written at all.
    Calc(wp).Distance = 5000;
    Calc(wp).NextETE = -7;
    basic_->Speed = c.speed;
    calc_->Flying = c.flying;
    calc_->Circling = c.circling;
    simpleETE(basic_.get(), calc_.get(), wp);
    EXPECT_DOUBLE_EQ(Calc(wp).NextETE, c.changes ? 200 : -7) << c.speed << c.flying << c.circling;
  }
}

// Height required to the active task point: its altitude and safety height
// (at the finish the finish height), plus the glide.
TEST_F(ArrivalAltitude, AltitudeRequiredToTheActivePoint) {
  const int start = AddPoint("START", 45.8, 8.0, 300);
  const int turn = AddPoint("TURN", 46.09, 8.0, 600, AIRPORT);
  const int finish = AddPoint("FINISH", 46.18, 8.0, 450, AIRPORT);
  SetTask({start, turn, finish});
  SAFETYALTITUDEARRIVAL = 300;
  // Finish height is in millimetres, so this is 200 m, while the safety height above is in tenths
  // of a metre and makes 30 m.
  FinishMinHeight = 200000;
  struct Case {
    const char* what;
    int active;
    double mc;
    bool fai;
    double startAltitude, taskDistance;
    double h;  // the height to reach the point at
  } cases[] = {
      {"turnpoint", 1, 0, false, 0, 0, 600 + 30},
      {"turnpoint, MacCready 1.5", 1, 1.5, false, 0, 0, 600 + 30},
      {"finish: finish height above safety", 2, 0, false, 0, 0, 450 + 200},
      {"FAI rule: start less 1 % of the task", 2, 0, true, 1500, 50000, 1500 - 500},
      {"FAI rule: at most 1000 m less", 2, 0, true, 2200, 150000, 2200 - 1000},
      {"FAI rule below the finish height", 2, 0, true, 700, 80000, 450 + 200},
  };
  for (const Case& c : cases) {
    ActiveTaskPoint = c.active;
    EnableFAIFinishHeight = c.fai;
    calc_->TaskStartAltitude = c.startAltitude;
    // The rule needs the whole task distance, so it is split in two halves that must be added up
    // again.
    calc_->TaskDistanceCovered = c.taskDistance / 2;
    calc_->TaskDistanceToGo = c.taskDistance / 2;
    Place(46.0, 8.0, 4000);  // high enough for a pure final glide
    calc_->EnergyHeight = 20;
    // This has to run first, because the glide expected below is over the WaypointDistance it
    // stores.
    DistanceToNext(basic_.get(), calc_.get());
    AltitudeRequired(basic_.get(), calc_.get(), c.mc);
    const double d = calc_->WaypointDistance;
    const double glide = c.mc == 0 ? d / 10 : d * 3.480625 / 31.5;
    // Energy height is not taken off here, unlike in a waypoint's AltReqd. It enters the
    // differences below instead, as 4000 + 20 = 4020.
    EXPECT_NEAR(calc_->NextAltitudeRequired, c.h + glide, 1e-6) << c.what;
    // The value ending in 0 is for MacCready 0 whatever the setting, so its glide is d / 10 in
    // every case.
    EXPECT_NEAR(calc_->NextAltitudeRequired0, c.h + d / 10, 1e-6) << c.what;
    EXPECT_NEAR(calc_->NextAltitudeDifference, 4020 - (c.h + glide), 1e-6) << c.what;
    EXPECT_NEAR(calc_->NextAltitudeDifference0, 4020 - (c.h + d / 10), 1e-6) << c.what;
  }
}

// Reserved waypoint 4 follows the active point's target in an assigned-area
// task; a paraglider without one leaves it to the route optimiser.
TEST_F(ArrivalAltitude, TheTargetWaypointFollowsTheActiveTarget) {
  const int start = AddPoint("START", 45.8, 8.0, 300);
  const int turn = AddPoint("A TURNPOINT NAME OF THIRTY CHR", 46.2, 8.0, 620);
  const int finish = AddPoint("FINISH", 45.8, 8.1, 300);
  SetTask({start, turn, finish}, 1);
  Task[1].AATTargetLat = 46.25;
  Task[1].AATTargetLon = 8.05;
  Place(46.0, 8.0, 2000);

  AircraftCategory = umParaglider;
  AATEnabled = false;
  DoAlternates(basic_.get(), calc_.get(), RESWP_OPTIMIZED);
  // With the area task off, the paraglider's slot must stay unplaced, not take over the target set
  // above.
  EXPECT_EQ(WayPointList[RESWP_OPTIMIZED].Latitude, RESWP_INVALIDNUMBER);

  AircraftCategory = umGlider;
  AATEnabled = true;
  DoAlternates(basic_.get(), calc_.get(), RESWP_OPTIMIZED);
  const WAYPOINT& target = WayPointList[RESWP_OPTIMIZED];
  EXPECT_EQ(target.Latitude, 46.25);
  EXPECT_EQ(target.Longitude, 8.05);
  EXPECT_EQ(target.Altitude, 620);  // no terrain: the turnpoint's altitude
  // The mark in front takes one of the 30 characters, so the last letter of the turnpoint's name
  // is dropped.
  EXPECT_STREQ(target.Name, "!A TURNPOINT NAME OF THIRTY CH");
  double d;
  DistanceBearing(46.0, 8.0, 46.25, 8.05, &d, nullptr);
  EXPECT_NEAR(Calc(RESWP_OPTIMIZED).Distance, d, 1e-6);
  // The target is about 28 km off, so the arrival is far below zero; the glide is still counted at
  // the full d / 10.
  EXPECT_NEAR(Calc(RESWP_OPTIMIZED).AltArriv[0], 2000 - d / 10 - 620, 1e-6);
}

TEST_F(ArrivalAltitude, IndicesThatNameNothingChangeNothing) {
  const int wp = AddPoint("WP", 46.09, 8.0, 400);
  Place(46.0, 8.0, 2000);
  // The marker covers the reserved slots as well as the real waypoint, so a write to any wrong
  // index shows up.
  for (int i = 0; i <= wp; ++i) Calc(i).Distance = -5;
  for (int index : {-1, wp + 1, 1000, 1 /* empty reserved slot */, 9}) {
    DoAlternates(basic_.get(), calc_.get(), index);
    DoNearestAlternate(basic_.get(), calc_.get(), index);
  }
  for (int i = 0; i <= wp; ++i) EXPECT_EQ(Calc(i).Distance, -5) << i;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[9].Latitude = 46.05;  // a marker placed there
    WayPointList[9].Longitude = 8.0;
    WayPointList[9].Altitude = 300;
  }
  // Index 9 did nothing while its slot was empty. With a position in it the same call computes a
  // distance, 0.05 degrees or about 5558 m, so what counts is the slot's content and not its
  // number.
  DoAlternates(basic_.get(), calc_.get(), 9);
  EXPECT_NEAR(Calc(9).Distance, 5558, 5);
}

TEST_F(ArrivalAltitude, NearestAlternateUsesTheStoredDistance) {
  const int wp = AddPoint("WP", 46.09, 8.0, 400);
  Place(46.0, 8.0, 2000);
  Calc(wp).Distance = 8000;  // as the nearest list stored it
  DoNearestAlternate(basic_.get(), calc_.get(), wp);
  // 8000 / (2000 - 400) = 5. A distance measured again from the glider would give about 6.25.
  EXPECT_DOUBLE_EQ(Calc(wp).GR, 8000 / 1600.0);
  // The arrival is computed afresh from the glider.
  EXPECT_NEAR(Calc(wp).AltArriv[0], 2000 - Calc(wp).Distance / 10 - 400, 1e-6);
}

// No height or a negative one gives 999, and so does a ratio beyond 200: 30000 / 100 = 300 is
// refused, 20000 / 100 = 200 just passes. Small ratios are raised to 1, as with 50 / 100, but a
// negative distance gives 999.
TEST(GlideRatio, FromDistanceAndHeight) {
  struct Case {
    double distance, height, gr;
  } cases[] = {
      {10000, 1000, 10}, {10000, 0, 999}, {10000, -50, 999}, {30000, 100, 999},  // beyond 200
      {20000, 100, 200}, {50, 100, 1},  {0, 100, 1},          {-100, 10, 999},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CalculateGlideRatio(c.distance, c.height), c.gr) << c.distance << " " << c.height;
}

// Both limits are inclusive for the ratio: 7 still rates 1 and 10 still rates 2. The arrival must
// be more than 100 m, so exactly 100 rates 3 even with a ratio of 3.
TEST_F(ArrivalAltitude, VisualRatingAgainstBestGlide) {  // best glide 10
  struct Case {
    double arrival, gr;
    short vgr;
  } cases[] = {
      {120, 7, 1}, {120, 7.01, 2}, {120, 10, 2}, {120, 10.5, 3}, {100, 3, 3}, {90, 7, 3}, {-500, 999, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(GetVisualGlideRatio(c.arrival, c.gr), c.vgr) << c.arrival << " " << c.gr;
}

TEST_F(ArrivalAltitude, ApproximateDistanceInHundredthsOfADegree) {
  const int north = AddPoint("N", 47.0, 8.0, 0);
  const int far = AddPoint("FAR", -60.0, 179.0, 0);
  int x, y;
  // Longitude goes first here, unlike in the calls that place waypoints.
  LatLon2Flat(8.0, 46.0, &x, &y);
  EXPECT_EQ(CalculateWaypointApproxDistance(x, y, north), 100);
  LatLon2Flat(-179.0, 60.0, &x, &y);
  // The way across is not shortened over the date line: 358 degrees count in full, halved by the
  // cosine of 60 degrees to 17900. With 12000 up, the root of the squares is about 21550.
  const int d = CalculateWaypointApproxDistance(x, y, far);
  // 179 degrees west and east at 60 degrees: 2 x 8950 across, 12000 up.
  EXPECT_GT(d, 21400);
  EXPECT_LT(d, 21700);
  // An index past the end of the list gives the greatest int, so such an entry can never pass for
  // a near one.
  EXPECT_EQ(CalculateWaypointApproxDistance(x, y, far + 1), INT_MAX);
}

}  // namespace
