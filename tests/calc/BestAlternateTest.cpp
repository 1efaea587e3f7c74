// The best alternate with a polar of best L/D 40 (a ratio of 28 qualifies):
// home first, preferred before airports before outlandings, the fallback when
// nothing qualifies, and the alerts with their intervals.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FlightTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/BestAlternate.h"
#include "calc/ValidWayPoint.h"
#include "calc/GlidePolar.h"
#include "core/Units.h"
#include "lib/math/Geodesy.h"

namespace {

constexpr double LAT = 46, LON = 8;

class BestAlternateTest : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(SAFETYALTITUDETERRAIN);
    saved_.Save(BestWarning);
    saved_.Save(DISTANCEMODIFY);
    // sink(V) = -(0.0005 V^2 + 0.3125) m/s for 400 kg: L/D 40 at 25 m/s.
    POLAR[0] = -0.01;
    POLAR[1] = 0;
    POLAR[2] = -0.015625;
    GlidePolar::SetBallast();
    ASSERT_DOUBLE_EQ(GlidePolar::bestld, 40);
    SAFETYALTITUDETERRAIN = 0;
    BestWarning = true;
    DISTANCEMODIFY = 0.001;  // km
    unit_ = Units::SetUserDistanceUnit(unKiloMeter);
    RangeLandableNumber = 0;
    ResetBestAlternateState();
    Place(LAT, LON, 1000);
    basic_->Time = 50000;
    calc_->Flying = true;

    DeviceList[0].InitStruct(0);
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = &port_;
    for (bool& s : UseExtSound) s = false;
    UseExtSound[0] = true;
    EnableSoundModes = true;
    sounds_ = std::make_unique<SoundGlobalInit>();
    // The shipped English texts, so the messages carry their words.
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
  }
  void TearDown() override {
    ZVUnloadMessage();
    sounds_.reset();
    UseExtSound[0] = false;
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    RangeLandableNumber = 0;
    Units::SetUserDistanceUnit(unit_);
    FlightComputerTest::TearDown();
  }

  // A landable d metres away on a bearing, put into the range list.
  int Landable(const char* name, double d, bool airport, double bearing = 90, double altitude = 0) {
    double lat, lon;
    FindLatitudeLongitude(LAT, LON, bearing, d, &lat, &lon);
    const int wp = AddPoint(name, lat, lon, altitude, airport ? AIRPORT | LANDPOINT : LANDPOINT);
    RangeLandableIndex[RangeLandableNumber++] = wp;
    return wp;
  }
  void Search() { SearchBestAlternate(basic_.get(), calc_.get()); }

  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const std::string& s : port_.written) {
      unsigned code = 0;
      if (std::sscanf(s.c_str(), "$ZVALARM,%u", &code) == 1) names.push_back(SoundCodeName(sound_code(code)));
    }
    port_.written.clear();
    return names;
  }
  std::string Log() { return zvtest::ReadWholeFile(dir_.file("RUNTIME.log")); }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  flighttest::SoundPort port_;
  std::unique_ptr<SoundGlobalInit> sounds_;
  Units_t unit_ = unNauticalMiles;
};

using Strings = std::vector<std::string>;

// At 1000 m over fields at 0 m a glide ratio of r is r km away.
TEST_F(BestAlternateTest, Choice) {
  struct Field {
    const char* name;
    double gr;
    bool airport, preferred, home;
  };
  struct Case {
    const char* what;
    std::vector<Field> fields;
    const char* chosen;
  } cases[] = {
      {"home whatever comes before it", {{"A", 10, true, false, false}, {"HOME", 25, true, false, true}}, "HOME"},
      {"home whatever comes after it", {{"HOME", 12, true, false, true}, {"P", 15, false, true, false}}, "HOME"},
      {"home beyond 28 does not qualify", {{"A", 10, true, false, false}, {"HOME", 29, true, false, true}}, "A"},
      {"preferred outlanding beats a nearer airport",
       {{"A", 10, true, false, false}, {"P", 20, false, true, false}}, "P"},
      {"a preferred field beyond 28 never qualifies",
       {{"A", 27, true, false, false}, {"P", 30, false, true, false}}, "A"},
      {"an airport beats a better outlanding", {{"F", 5, false, false, false}, {"A", 20, true, false, false}}, "A"},
      {"the outlanding when there is no airport", {{"F", 5, false, false, false}, {"G", 8, false, false, false}}, "F"},
      {"the best airport", {{"A", 15, true, false, false}, {"B", 12, true, false, false}}, "B"},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    RangeLandableNumber = 0;
    HomeWaypoint = BestAlternate = -1;
    std::vector<int> wps;
    for (const Field& f : c.fields) wps.push_back(Landable(f.name, f.gr * 1000, f.airport));
    for (size_t i = 0; i < c.fields.size(); ++i) {
      Calc(wps[i]).Preferred = c.fields[i].preferred;
      if (c.fields[i].home) HomeWaypoint = wps[i];
    }
    Search();
    ASSERT_TRUE(ValidWayPoint(BestAlternate)) << c.what;
    EXPECT_STREQ(WayPointList[BestAlternate].Name, c.chosen) << c.what;
  }
}

TEST_F(BestAlternateTest, NewBestAlternateIsAnnounced) {
  const int a = Landable("ALPHA", 10000, true);
  Search();
  EXPECT_EQ(BestAlternate, a);
  EXPECT_EQ(Sounds(), Strings{"ZV_GREEN"});
  EXPECT_NE(Log().find("Best alternate ALPHA  @10km"), std::string::npos) << Log();
  // The same choice again says nothing.
  basic_->Time += 200;
  Search();
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(BestAlternateTest, AirportTwiceInTheArrivalList) {
  // An airport within reach enters in both scans, so of ten outlandings
  // behind it only eight get their glide ratio worked out.
  const int airport = Landable("AIR", 2000, true);
  std::vector<int> fields;
  for (int i = 0; i < 10; ++i) fields.push_back(Landable("F", 3000 + 500.0 * i, false));
  Calc(airport).Preferred = false;
  Search();
  EXPECT_EQ(BestAlternate, airport);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Calc(fields[i]).GR == -1, i >= 8) << i;
}

TEST_F(BestAlternateTest, FallbackBelowTheArrivalSafetyHeight) {
  // 250 m, 300 m to keep: nothing can qualify, the highest arrival stands.
  SAFETYALTITUDEARRIVAL = 3000;
  Place(LAT, LON, 250);
  Landable("FAR", 6000, true);
  const int near = Landable("NEAR", 3000, false);
  Search();
  EXPECT_EQ(BestAlternate, near);
}

TEST_F(BestAlternateTest, FallbackWhenNothingIsInReach) {
  // Every candidate lies beyond the glide (40 km from 1000 m): none enters the
  // arrival list; what the last choice was decides.
  struct Case {
    const char* what;
    bool entry;
    double entryArrival;
    bool reachable;
    bool home;
    const char* chosen;
    Strings sounds;
  } cases[] = {
      {"entry out of reach: the nearest", true, -10, false, false, "NEAREST", {"ZV_RED"}},
      {"entry in reach, nearest not reachable: the entry", true, 10, false, false, "ENTRY", {"ZV_RED"}},
      {"entry in reach, nearest reachable: the nearest", true, 10, true, false, "NEAREST", {"ZV_RED"}},
      {"no entry: home", false, 0, false, true, "HOME", {"ZV_GREEN"}},
      {"no entry, no home: none", false, 0, false, false, nullptr, {}},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    RangeLandableNumber = 0;
    ResetBestAlternateState();
    Sounds();
    const int nearest = Landable("NEAREST", 45000, true);
    Landable("OTHER", 47000, true);
    const int entry = AddPoint("ENTRY", 50, 8, 0, AIRPORT);
    const int home = AddPoint("HOME", 51, 8, 0, AIRPORT);
    Calc(entry).AltArriv[0] = c.entryArrival;
    WayPointList[nearest].Reachable = c.reachable;
    HomeWaypoint = c.home ? home : -1;
    BestAlternate = c.entry ? entry : -1;
    Search();
    if (c.chosen) {
      ASSERT_TRUE(ValidWayPoint(BestAlternate)) << c.what;
      EXPECT_STREQ(WayPointList[BestAlternate].Name, c.chosen) << c.what;
    } else {
      EXPECT_EQ(BestAlternate, -1) << c.what;
    }
    // A fallback to a field far below whose reachability the map did not
    // confirm warns (and keeps the announcement of the change back).
    EXPECT_EQ(Sounds(), c.sounds) << c.what;
  }
}

// Gliding out of reach of everything over flat land, "not safe" comes once
// for each best alternate the search settles on, not every five minutes.
TEST_F(BestAlternateTest, NotSafeOncePerBestAlternate) {
  const int east = Landable("EAST", 45000, true, 90);
  const int west = Landable("WEST", 46000, true, 270);
  BestAlternate = east;
  Calc(east).AltArriv[0] = -10;
  struct Step {
    const char* what;
    double east_km;  // the glider's offset towards EAST
    int chosen;
    bool warned;
  } steps[] = {
      {"first search: the nearest, not safe", 0, east, true},
      {"the same alternate: silent", 0, east, false},
      {"still the same: silent", 0, east, false},
      {"WEST is now nearest: a new one, warned", -2, west, true},
      {"WEST stays: silent", -2, west, false},
      {"back to EAST: warned again", 2, east, true},
  };
  for (const Step& s : steps) {
    basic_->Time += 600;  // past every alert interval
    double lat, lon;
    FindLatitudeLongitude(LAT, LON, 90, s.east_km * 1000, &lat, &lon);
    Place(lat, lon, 1000);
    Search();
    EXPECT_EQ(BestAlternate, s.chosen) << s.what;
    const Strings sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ZV_RED"), s.warned ? 1 : 0) << s.what;
  }
  EXPECT_EQ(Count(Log(), "Best alternate not safe"), 3u) << Log();
}

TEST_F(BestAlternateTest, WithoutLandablesHome) {
  ClearWaypointsAndTask();
  const int home = AddPoint("HOME", LAT, LON + 0.1, 0, TURNPOINT);
  ASSERT_TRUE(DisableBestAlternate);
  HomeWaypoint = home;
  Search();
  EXPECT_EQ(BestAlternate, home);
  HomeWaypoint = -1;
  Search();
  EXPECT_EQ(BestAlternate, 0);
}

TEST_F(BestAlternateTest, AlertIntervals) {
  BestAlternate = Landable("ALPHA", 10000, true);
  Calc(BestAlternate).Distance = 10000;
  struct Step {
    double t;
    short mode;
    Strings sounds;
  } steps[] = {
      {1000, 1, {"ZV_GREEN"}},
      {1100, 1, {}},           // within 120 s
      {1121, 2, {"ZV_RED"}},   // and then 300 s to the next
      {1300, 1, {}},
      {1421, 11, {}},
      {1422, 11, {"ZV_GREEN", "ZV_GREEN"}},
      {10, 1, {}},             // the clock restarts: 120 s again
      {131, 1, {"ZV_GREEN"}},
  };
  for (const Step& s : steps) {
    basic_->Time = s.t;
    AlertBestAlternate(basic_.get(), calc_.get(), s.mode);
    EXPECT_EQ(Sounds(), s.sounds) << s.t;
  }
  const std::string log = Log();
  EXPECT_EQ(Count(log, "Best alternate ALPHA  @10km"), 2u) << log;
  EXPECT_EQ(Count(log, "(2000 ms, type 3): Best alternate not safe"), 1u) << log;
}

TEST_F(BestAlternateTest, NoAlertOnTheGroundOrWhenOff) {
  BestAlternate = Landable("ALPHA", 10000, true);
  calc_->Flying = false;
  AlertBestAlternate(basic_.get(), calc_.get(), 1);
  calc_->Flying = true;
  BestWarning = false;
  AlertBestAlternate(basic_.get(), calc_.get(), 2);
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
