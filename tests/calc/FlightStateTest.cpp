// Take-off, landing, release, the warnings of the flight and the auto QNH on
// scripted fixes, with what the pilot hears and reads.
#include "FlightTestSupport.h"
#include "core/Language.h"
#include "core/Units.h"
#include "lib/math/Atmosphere.h"

namespace {

class FlightState : public flighttest::FlightTest {
protected:
  // Passes until the event, -1 when it does not come within limit.
  template <class Step>
  int PassesUntil(int event, int limit, Step step) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (Has(Events(), event)) return i;
    }
    return -1;
  }
  void AddWaypoint(const char* name, double lat, double lon, double alt) {
    ScopeLock lock(CritSec_TaskData);
    WAYPOINT wp{};
    std::snprintf(wp.Name, sizeof(wp.Name), "%s", name);
    wp.Latitude = lat;
    wp.Longitude = lon;
    wp.Altitude = alt;
    wp.Visible = wp.FarVisible = true;  // as the map's scan leaves a near one
    wp.Flags = AIRPORT;
    WayPointList.push_back(wp);
    WayPointCalc.push_back(WAYPOINT_CALCULATED{});
  }
  // A point at a distance north of the glider.
  void North(double metres, double* lat, double* lon) { FindLatitudeLongitude(g.lat, g.lon, 0, metres, lat, lon); }
};

// The take-off comes at the eleventh pass above the take-off speed in every
// category; the landing when the flight count, held at the category's
// limit, has run down; a car never lands.
TEST_F(FlightState, TakeOffAndLandingByCategory) {
  struct Case {
    short category;
    double threshold;
    int landingPasses;  // -1: never
  } cases[] = {
      {umGlider, 11.12, 60}, {umParaglider, 1.39, 600}, {umGAaircraft, 11.12, 60}, {umCar, 0.83, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    EndFlight();
    StartFlight();
    AircraftCategory = c.category;
    TakeOffSpeedThreshold = c.threshold;
    AddWaypoint("FIELD", g.lat - 0.02, g.lon, 400);  // 2.2 km south
    for (int i = 0; i < 20; ++i) Fly(0);
    EXPECT_TRUE(calc->OnGround);
    EXPECT_FALSE(calc->Flying);
    Events();

    const double fast = c.threshold + 0.5;
    EXPECT_EQ(PassesUntil(GCE_TAKEOFF, 50, [&] { Fly(fast); }), 11);
    EXPECT_TRUE(calc->Flying);
    EXPECT_FALSE(calc->OnGround);
    EXPECT_EQ(calc->TakeOffTime, g.t);
    EXPECT_EQ(calc->FreeFlying, c.category == umParaglider);
    EXPECT_STREQ(TAKEOFFWP_Name, "FIELD");
    EXPECT_TRUE(WasFlying);

    for (int i = 0; i < 700; ++i) Fly(fast);
    const double before = g.t;
    const int landed = PassesUntil(GCE_LANDING, 1000, [&] { Fly(0); });
    EXPECT_EQ(landed, c.landingPasses);
    if (landed < 0) continue;
    EXPECT_FALSE(calc->Flying);
    // More than 3 km on, nothing near: the place is the position.
    char here[100];
    Units::CoordinateToString(g.lon, g.lat, here, sizeof here);
    EXPECT_STREQ(LANDINGWP_Name, here);
    EXPECT_NEAR(calc->FlightTime, before + landed - calc->TakeOffTime, 2);
    const std::string log = RunLog();
    EXPECT_EQ(Count(log, ". TAKEOFF @"), 1u);
    EXPECT_EQ(Count(log, "from <FIELD>"), 1u);
    EXPECT_EQ(Count(log, ". LANDED @"), 1u);
    EXPECT_EQ(Count(log, "at <" + std::string(here) + ">"), 1u);
    const std::string book = zvtest::ReadWholeFile(dir_.file("_Logger/LOGBOOK.TXT"));
    EXPECT_NE(book.find("FIELD"), std::string::npos);
    EXPECT_NE(book.find(here), std::string::npos);
    EXPECT_EQ(book.find("???"), std::string::npos) << book;
    for (int i = 0; i < 11; ++i) Fly(0);
    EXPECT_TRUE(calc->OnGround);
  }
}

// The take-off place is the nearest waypoint within 3 km whether the map has
// drawn it or not (before the map is first shown nothing is far-visible);
// with none that near, the position.
TEST_F(FlightState, TakeOffPlace) {
  struct Case {
    const char* what;
    double hidden;  // m beyond the take-off point, 0 none
    double field;   // m south of the start, far-visible
    const char* named;  // null: the position
  } cases[] = {
      {"a hidden waypoint 6 m away before a far-visible one", 6, 2200, "LAUNCH"},
      {"a far-visible one when nothing is nearer", 0, 2200, "FIELD"},
      {"the position when nothing is within 3 km", 0, 3500, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndFlight();
    StartFlight();
    AircraftCategory = umParaglider;
    TakeOffSpeedThreshold = 1.39;
    const double speed = 2;  // the take-off comes at the 11th pass, 22 m north
    double lat, lon;
    FindLatitudeLongitude(g.lat, g.lon, 180, c.field, &lat, &lon);
    AddWaypoint("FIELD", lat, lon, 400);
    if (c.hidden > 0) {
      North(11 * speed + c.hidden, &lat, &lon);
      AddWaypoint("LAUNCH", lat, lon, 400);
      WayPointList.back().Visible = WayPointList.back().FarVisible = false;
    }
    for (int i = 0; i < 20; ++i) Fly(0);
    ASSERT_EQ(PassesUntil(GCE_TAKEOFF, 50, [&] { Fly(speed); }), 11);
    char here[100];
    Units::CoordinateToString(g.lon, g.lat, here, sizeof here);
    EXPECT_STREQ(TAKEOFFWP_Name, c.named ? c.named : here);
  }
}

// Slower than the take-off speed more than 300 m above known terrain a glider
// is still flying; low, or over unknown terrain, it lands.
TEST_F(FlightState, ASlowGliderHighAboveTerrainKeepsFlying) {
  FlatTerrain(200);
  g.alt = 200;
  TakeOff();
  for (int i = 0; i < 80; ++i) Fly(30, 10);  // 1000 m
  EXPECT_EQ(PassesUntil(GCE_LANDING, 200, [&] { Fly(5); }), -1);
  EXPECT_TRUE(calc->Flying);
  g.alt = 450;  // 250 m above the terrain
  EXPECT_EQ(PassesUntil(GCE_LANDING, 200, [&] { Fly(5); }), 60);
}

// The forced landing ends a flight at once, also a paraglider's long count;
// asked on the ground it is dropped.
TEST_F(FlightState, ForcedLandingEndsTheFlightAtOnce) {
  AircraftCategory = umParaglider;
  TakeOffSpeedThreshold = 1.39;
  ZVSW_ForceLanding = true;
  Fly(0);
  EXPECT_FALSE(ZVSW_ForceLanding);
  TakeOff(8);
  for (int i = 0; i < 100; ++i) Fly(8);
  Events();
  ZVSW_ForceLanding = true;
  EXPECT_EQ(PassesUntil(GCE_LANDING, 1, [&] { Fly(0.5); }), 1);
  EXPECT_FALSE(ZVSW_ForceLanding);
  EXPECT_FALSE(calc->Flying);
  EXPECT_EQ(Count(RunLog(), ". LANDED @"), 1u);
}

// The release from tow or winch, by the glider's own climb and position.
TEST_F(FlightState, ReleaseOfAGlider) {
  struct Phase {
    int passes;
    double vario, turn;
  };
  struct Case {
    const char* name;
    std::vector<Phase> phases;
    int releasePass;  // counted over all phases after the take-off; -1 none
  } cases[] = {
      // Aerotow 600 m up in 200 s, then gliding: the third sinking pass.
      {"tow", {{200, 3, 0}, {20, -1, 0}}, 203},
      // Climbing but slowly after a strong climb: still on tow.
      {"tow climbing slower", {{200, 3, 0}, {30, 0.2, 0}}, -1},
      // A tow under 400 m: only the time limit releases.
      {"low tow", {{100, 3, 0}, {1200, -0.1, 0}}, 1201},
      // Winch: six strong-climb passes, then the climb stops.
      {"winch", {{10, 15, 0}, {10, 0, 0}}, 13},
      // Circling at 15 degrees a second in lift: once the climb is confirmed.
      {"thermal", {{60, 2, 15}}, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndFlight();
    StartFlight();
    TakeOff();
    Sounds();
    int pass = 0, released = -1, climbConfirmed = -1;
    for (const Phase& p : c.phases)
      for (int i = 0; i < p.passes; ++i) {
        ++pass;
        Fly(30, p.vario, p.turn);
        if (climbConfirmed < 0 && Has(Events(), GCE_FLIGHTMODE_CLIMB)) climbConfirmed = pass;
        if (released < 0 && calc->FreeFlying) released = pass;
      }
    const int expected = c.releasePass == -2 ? climbConfirmed + 1 : c.releasePass;
    EXPECT_EQ(released, expected);
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ZV_FREEFLIGHT"), released < 0 ? 0 : 1);
    EXPECT_EQ(Count(RunLog(), ". Free Flight started"), released < 0 ? 0u : 1u);
    if (released < 0) continue;
    EXPECT_EQ(calc->FreeFlightStartQFE, 500);  // where it stood
    const WAYPOINT& ff = WayPointList[RESWP_FREEFLY];
    EXPECT_NE(ff.Latitude, RESWP_INVALIDNUMBER);
    const std::string comment = ff.Comment;
    EXPECT_EQ(comment.rfind(std::string(MsgToken(1754)) + ": ", 0), 0u) << comment;
    EXPECT_EQ(comment.substr(comment.size() - 4), " QNH");
  }
}

// The pilot's restart starts free flight again at once, with its message.
TEST_F(FlightState, FreeFlightRestartedByThePilot) {
  TakeOff();
  for (int i = 0; i < 20; ++i) Fly(30, 3);
  EXPECT_FALSE(calc->FreeFlying);
  ZVSW_ForceFreeFlightRestart = true;
  Fly(30, 3);
  EXPECT_TRUE(calc->FreeFlying);
  EXPECT_EQ(calc->FreeFlightStartTime, g.t);
  EXPECT_FALSE(ZVSW_ForceFreeFlightRestart);
  EXPECT_NE(RunLog().find(MsgToken(1452)), std::string::npos);
  for (int i = 0; i < 20; ++i) Fly(30, 3);
  ZVSW_ForceFreeFlightRestart = true;
  Fly(30, 3);
  EXPECT_EQ(calc->FreeFlightStartTime, g.t);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ZV_FREEFLIGHT"), 2);
}

// The safe take-off sound: once, at the set height above where the glider
// stood; never in the simulator.
TEST_F(FlightState, SafeTakeOffSoundsOnceAtItsHeight) {
  for (const bool simulator : {false, true}) {
    EndFlight();
    StartFlight();
    RUN_MODE = simulator ? RUN_SIM : RUN_FLY;
    AlarmTakeoffSafety = 100000;  // 100 m
    TakeOff();
    Sounds();
    int at = -1;
    for (int i = 1; i <= 60; ++i) {
      Fly(30, 2);
      const std::vector<std::string> s = Sounds();
      if (std::count(s.begin(), s.end(), "ZV_SAFETAKEOFF")) {
        EXPECT_EQ(at, -1);
        at = i;
      }
    }
    EXPECT_EQ(at, simulator ? -1 : 50) << simulator;
  }
}

// The gear warning: once per descent below its height, armed again only 100 m
// above it, silent after ten warnings.
TEST_F(FlightState, GearWarningFiresOncePerDescentAndGoesSilent) {
  FlatTerrain(200);
  GearWarningMode = 2;
  GearWarningAltitude = 300000;  // 300 m above the terrain
  g.alt = 200;
  TakeOff();
  ZVSW_ForceFreeFlightRestart = true;
  Fly(30);
  Sounds();
  struct Step {
    double agl;
    int warnings;  // new warnings at this height
  } steps[] = {{1000, 0}, {250, 1}, {250, 0}, {350, 0}, {250, 0}, {450, 0}, {280, 1}, {301, 0}, {299, 0}};
  auto HoldAt = [&](double agl) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      g.alt = 200 + agl;
      Fly(30);
      const std::vector<std::string> s = Sounds();
      n += int(std::count(s.begin(), s.end(), "ZV_GEARWARNING"));
    }
    return n;
  };
  for (const Step& s : steps) EXPECT_EQ(HoldAt(s.agl), s.warnings) << s.agl;
  EXPECT_EQ(Count(RunLog(), MsgToken(1834)), 2u);
  // Eight more descents make ten; then it is silent.
  for (int k = 0; k < 8; ++k) {
    HoldAt(1000);
    EXPECT_EQ(HoldAt(100), 1) << k;
  }
  EXPECT_EQ(Count(RunLog(), "GOING SILENT on too many Gear warnings"), 1u);
  EXPECT_EQ(Count(RunLog(), MsgToken(2304)), 1u);
  HoldAt(1000);
  EXPECT_EQ(HoldAt(100), 0);
}

// Relative to the best alternate, the warning needs it within 3.7 km.
TEST_F(FlightState, GearWarningNearTheBestAlternate) {
  struct Case {
    double distance;  // m north of the glider; 0: no alternate
    int warnings;
  } cases[] = {{3000, 1}, {5000, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EndFlight();
    StartFlight();
    GearWarningMode = 1;
    GearWarningAltitude = 300000;
    TakeOff();
    ZVSW_ForceFreeFlightRestart = true;
    Fly(30);
    if (c.distance > 0) {
      double lat, lon;
      FindLatitudeLongitude(g.lat, g.lon, 90, c.distance, &lat, &lon);
      AddWaypoint("ALTERNATE", lat, lon, 400);
      BestAlternate = int(WayPointList.size()) - 1;
    }
    int n = 0;
    for (double alt : {1200.0, 1200.0, 650.0, 650.0}) {
      g.alt = alt;
      g.track = 0;
      Pass(g.t += 1, g.lat, g.lon, g.alt, 30, 0);  // standing over the ground, flying
      const std::vector<std::string> s = Sounds();
      n += int(std::count(s.begin(), s.end(), "ZV_GEARWARNING"));
    }
    EXPECT_EQ(n, c.warnings);
  }
}

// Standing for ten passes with a barometer, the QNH is set from the best known
// altitude of the place; once per run.
TEST_F(FlightState, AutoQNHFromTheBestKnownAltitudeOfThePlace) {
  struct Case {
    const char* name;
    double home;      // m north, 0: no home; -1: home is a waypoint that is not near
    double waypoint;  // m north of a waypoint, 0: none
    double qnh;       // before
    bool baro;
    double reference;  // 0: nothing set
    const char* logged;
  } cases[] = {
      {"home near", 1500, 0, 1013.25, true, 520, "setting QNH to HOME waypoint <HOME> altitude=520 m"},
      {"home far", 2500, 0, 1013.25, true, 321, "setting QNH to average terrain altitude=321 m"},
      // Without a home the point where the glider stands is home, at the
      // height of the terrain.
      {"no home, a waypoint near", 0, 1500, 1013.25, true, 321,
       "setting QNH to HOME waypoint <TAKEOFF> altitude=321 m"},
      {"no home", 0, 0, 1013.25, true, 321, "setting QNH to HOME waypoint <TAKEOFF> altitude=321 m"},
      {"QNH already set", 1500, 0, 1010, true, 0, ""},
      {"no barometer", 1500, 0, 1013.25, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndFlight();
    StartFlight();
    FlatTerrain(321);
    QNH = c.qnh;
    double lat, lon;
    if (c.home > 0) {
      North(c.home, &lat, &lon);
      AddWaypoint("HOME", lat, lon, 520);
      HomeWaypoint = int(WayPointList.size()) - 1;
    }
    if (c.waypoint > 0) {
      North(c.waypoint, &lat, &lon);
      AddWaypoint("FIELD", lat, lon, 450);
    }
    basic->BaroAltitudeAvailable = c.baro;
    basic->BaroAltitude = 400;
    const double expected = c.reference > 0 ? FindQNH(400, c.reference) : c.qnh;
    for (int i = 0; i < 25; ++i) Fly(0);
    if (c.reference > 0) {
      EXPECT_NEAR(QNH, expected, 1e-9);
      char text[100];
      std::snprintf(text, sizeof(text), "QNH set to %.2f", QNH);
      EXPECT_EQ(Count(RunLog(), text), 1u);
    } else {
      EXPECT_EQ(QNH, c.qnh);
    }
    if (c.logged[0]) {
      EXPECT_EQ(Count(RunLog(), c.logged), 1u);
    }
  }
}

// The QNH is set at the tenth pass standing; a pass at the take-off speed
// (not above it, so still standing) starts that count again.
TEST_F(FlightState, AutoQNHWaitsForTenStillPasses) {
  FlatTerrain(321);
  basic->BaroAltitudeAvailable = true;
  basic->BaroAltitude = 400;
  for (int i = 0; i < 10; ++i) Fly(0);  // standing from the next pass on
  for (int i = 0; i < 9; ++i) Fly(0);
  Fly(TakeOffSpeedThreshold);
  for (int i = 0; i < 9; ++i) Fly(0);
  EXPECT_EQ(QNH, 1013.25);
  Fly(0);
  EXPECT_NE(QNH, 1013.25);
}

// The fix time standing still or going back ends the pass; far back on the
// ground (a new day) it resets the flight statistics.
TEST_F(FlightState, TimeGoingBack) {
  struct Case {
    const char* name;
    bool flying;
    double back;  // s
    bool noFix;
    int result;
    bool reset;
  } cases[] = {
      {"standing, same time", false, 0, false, 0, false},
      {"standing, 30 s back", false, 30, false, 0, false},
      {"standing, an hour back", false, 3600, false, 0, true},
      {"standing, an hour back without a fix", false, 3600, true, 0, false},
      {"flying, an hour back", true, 3600, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndFlight();
    StartFlight();
    if (c.flying) TakeOff();
    for (int i = 0; i < 5; ++i) Fly(c.flying ? 30 : 0);
    calc->MaxHeightGain = 123;
    basic->NAVWarning = c.noFix;
    EXPECT_EQ(Pass(g.t - c.back, g.lat, g.lon, g.alt, c.flying ? 30 : 0, 0), c.result);
    EXPECT_EQ(calc->MaxHeightGain == 0, c.reset);
    EXPECT_EQ(Count(RunLog(), "... Time is in the past!"), c.reset ? 1u : 0u);
    EXPECT_EQ(calc->Flying, c.flying);
    basic->NAVWarning = false;
    // The next fix after the one that went back is processed.
    g.t -= c.back;
    EXPECT_EQ(Fly(c.flying ? 30 : 0), 1);
  }
  // A fix time of 0 is one that advances.
  EndFlight();
  StartFlight();
  EXPECT_EQ(Pass(0, g.lat, g.lon, g.alt, 0, 0), 1);
}

// The trip computer of a car: standing and moving times, its reset, and a
// reset of its own when the time goes back.
TEST_F(FlightState, TripComputerOfACar) {
  AircraftCategory = umCar;
  TakeOffSpeedThreshold = 0.83;
  TakeOff(15);
  for (int i = 0; i < 30; ++i) Fly(15);
  for (int i = 0; i < 20; ++i) Fly(0);
  EXPECT_EQ(Trip_Steady_Time, 19);
  for (int i = 0; i < 10; ++i) Fly(15);
  EXPECT_EQ(Trip_Moving_Time, int(calc->FlightTime) - 19);
  EXPECT_TRUE(calc->Flying);

  ZVSW_ResetTripComputer = true;
  ZVSW_ResetLDRotary = false;
  Fly(15);
  EXPECT_FALSE(ZVSW_ResetTripComputer);
  // The glide ratio's step of the same pass took the switch up: its ring
  // starts again from this step.
  EXPECT_FALSE(ZVSW_ResetLDRotary);
  EXPECT_EQ(rotaryLD.start, -1);
  EXPECT_EQ(calc->TakeOffTime, g.t);
  EXPECT_EQ(Trip_Steady_Time, 0);

  Pass(g.t - 100, g.lat, g.lon, g.alt, 15, 0);  // not processed while flying
  g.t -= 100;
  Fly(15);
  EXPECT_EQ(Count(RunLog(), "TripTimes back in time! Reset!"), 1u);
  EXPECT_EQ(Count(RunLog(), "TRIP COMPUTER RESET"), 1u);
  EXPECT_TRUE(ZVSW_ResetTripComputer);
  for (int i = 0; i < 1000; ++i) Fly(0);
  EXPECT_TRUE(calc->Flying);  // a car never lands
}

}  // namespace
