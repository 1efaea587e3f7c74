#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "RandomPlaces.h"
#include "WaypointTestSupport.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/TextParse.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/SearchStation.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// Stations searched from a GPS position, put back to 0 0 after a test.
class StationTest : public zvtest::WaypointTest {
protected:
  void TearDown() override {
    At(0, 0);
    WaypointTest::TearDown();
  }
  static void At(double lat, double lon) {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
  }
};

class SearchStationTest : public StationTest {
protected:
  void SetUp() override {
    StationTest::SetUp();
    std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/stations.cup"), WaypointPath("stations.cup"));
    Load("stations.cup");
    ASSERT_EQ(FileWaypoints(), 6);
    At(48.0, 8.0);
  }
  static const char* NameOf(int i) { return i > 0 ? WayPointList[i].Name : "(none)"; }
};

TEST_F(SearchStationTest, NearestWaypointCarryingTheFrequency) {
  struct Case {
    double lat, lon, freq;
    const char* station;
  } cases[] = {
      {48.0, 8.0, 123.5, "Near Tower"},      {48.9, 8.0, 123.5, "Far Tower"},
      {48.0, 8.0, 123.5009, "Near Tower"},   {48.0, 8.0, 123.4992, "Near Tower"},
      {48.0, 8.0, 123.502, "(none)"},        {48.0, 8.0, 122.3, "Other Info"},
      {48.0, 8.0, 119.03, "Index A5"},       {48.0, 8.0, 118.0, "(none)"},
      {48.0, 8.0, 0.0, "(none)"},  // waypoints without a frequency are no stations
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    At(c.lat, c.lon);
    EXPECT_STREQ(NameOf(SearchStation(c.freq)), c.station);
  }
}

TEST_F(SearchStationTest, NameCopiedUnderTheSameLock) {
  char name[30] = "kept";
  EXPECT_TRUE(SearchStationName(123.5, name, sizeof name));
  EXPECT_STREQ(name, "Near Tower");
  char small[5] = "";
  EXPECT_TRUE(SearchStationName(122.3, small, sizeof small));
  EXPECT_STREQ(small, "Othe");
  std::strcpy(name, "kept");
  EXPECT_FALSE(SearchStationName(130.0, name, sizeof name));
  EXPECT_STREQ(name, "kept");
}

TEST_F(SearchStationTest, ReservedSlotsWithoutPositionArePassedOver) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT& thermal = WayPointList[RESWP_LASTTHERMAL];
    thermal.Latitude = thermal.Longitude = RESWP_INVALIDNUMBER;
    std::strcpy(thermal.Freq, "123.500");
  }
  At(RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER);
  EXPECT_STREQ(NameOf(SearchStation(123.5)), "Near Tower");
}

TEST_F(SearchStationTest, EmptyList) {
  CloseWayPoints();
  EXPECT_EQ(SearchStation(123.5), 0);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList.clear();
    WayPointCalc.clear();
  }
  EXPECT_EQ(SearchStation(123.5), 0);
}

// The walk over every slot that the search answered with before it kept
// its stations sorted: the nearest slot from 1 on with a position whose
// frequency text reads within 0.001 MHz, the first in the list of equal
// distances.
int WalkStation(double freq, double lat, double lon) {
  int best = 0;
  double bestDistance = 0;
  for (size_t i = 1; i < WayPointList.size(); ++i) {
    const WAYPOINT& w = WayPointList[i];
    if (w.Latitude == RESWP_INVALIDNUMBER) continue;
    const double f = StrToDouble(w.Freq);
    if (!(f > 0) || !(std::fabs(f - freq) < 0.001)) continue;
    double d = 0;
    DistanceBearing(lat, lon, w.Latitude, w.Longitude, &d, nullptr);
    if (best == 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

// Texts that read alike, a hair either side of the tolerance, and no
// frequency at all.
const char* const kTexts[] = {"122.475",  "122.4750", "122.47500", " 122.475", "+122.475", "122.475 MHz",
                              "122.4741", "122.4759", "122.474",   "122.476",  "122.4740001", "122.4759999",
                              "122,475",  "122",      "122.",      "123.500",  "123.5",    "123.499",
                              "123.5009", "118.0",    "136.975",   "0",        "0.000",    "",
                              "abc",      "-122.475", "0.0005",    "99999999999.5"};

class StationIndex : public StationTest {
protected:
  void SetUp() override {
    StationTest::SetUp();
    AddReservedWaypoints();
  }
  // Random stations at RandomPlace's places, some of the world's without a
  // position.
  static void AddRandom(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<size_t> text(0, std::size(kTexts) - 1);
    for (int i = 0; i < n; ++i) {
      double lat, lon;
      zvtest::RandomPlace(i, rng, lat, lon);
      if (i % 5 == 0 && u(rng) < 0.1) lat = RESWP_INVALIDNUMBER;
      WAYPOINT wp = zvtest::MakeWaypoint("S", lat, lon);
      // On the one spot: texts that read alike or within the tolerance, of
      // two keys.
      const char* const spot[] = {"122.476", "122.4759", "122.4750"};
      std::strcpy(wp.Freq, i % 5 == 4 ? spot[i % 15 / 5] : kTexts[text(rng)]);
      ASSERT_TRUE(AddWaypoint(wp));
    }
  }
  // Frequencies asked: each text's and a hair either side of its tolerance.
  static std::vector<double> Asked(std::mt19937& rng) {
    std::vector<double> asked;
    for (const char* t : kTexts) {
      const double f = StrToDouble(t);
      for (const double off : {0.0, 0.0009999, -0.0009999, 0.0010001, -0.0010001})
        asked.push_back(f + off);
    }
    std::uniform_real_distribution<double> band(118, 137);
    for (int i = 0; i < 10; ++i) asked.push_back(band(rng));
    return asked;
  }
  void ExpectAsTheWalk(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const std::vector<double> asked = Asked(rng);
    std::vector<std::pair<double, double>> at = {
        {zvtest::kSpotLat, zvtest::kSpotLon}, {46.3, 8.4}, {-16.5, 180}, {-16.5, -179.9}, {-16.6, 179.9},
        {90, 0}, {89.9, -120}, {-90, 0}, {RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER}};
    // Far from every crowd, at high latitudes too: the nearest lies far.
    for (int i = 0; i < 6; ++i) at.push_back({(i < 3 ? 90 : 60 + 25 * u(rng)) * (2 * u(rng) - 1), 360 * u(rng) - 180});
    // No position to measure from: the first of the list that carries it.
    at.push_back({NAN, 8.5});
    at.push_back({95, 8.5});
    for (const auto& [lat, lon] : at) {
      At(lat, lon);
      for (const double f : asked) {
        const int walked = f > 0 ? WalkStation(f, lat, lon) : 0;
        ASSERT_EQ(SearchStation(f), walked) << f << " at " << lat << " " << lon;
      }
    }
  }
};

// Some reserved slots carry a frequency and a position (slot 0 is never an
// answer); the list then grows, a frequency is edited, the list is closed.
TEST_F(StationIndex, AnswersAsTheWalkAsTheListChanges) {
  std::mt19937 rng(21);
  for (const int slot : {0, int(RESWP_FIRST_MARKER), int(RESWP_LAST_MARKER)}) {
    WayPointList[size_t(slot)].Latitude = zvtest::kSpotLat;
    WayPointList[size_t(slot)].Longitude = zvtest::kSpotLon + 0.001 * slot;
    std::strcpy(WayPointList[size_t(slot)].Freq, "122.475");
  }
  ExpectAsTheWalk(rng);  // no file waypoints yet
  AddRandom(800, rng);
  ExpectAsTheWalk(rng);
  AddRandom(200, rng);
  ExpectAsTheWalk(rng);

  At(zvtest::kSpotLat, zvtest::kSpotLon);
  const int found = SearchStation(122.475);
  ASSERT_GE(found, NUMRESWP);
  std::strcpy(WayPointList[size_t(found)].Freq, "130.000");
  WaypointIndexChanged();
  EXPECT_EQ(SearchStation(130.0), found);
  EXPECT_EQ(SearchStation(122.475), WalkStation(122.475, zvtest::kSpotLat, zvtest::kSpotLon));
  EXPECT_NE(SearchStation(122.475), found);

  // A damaged position is no station.
  WAYPOINT damaged = zvtest::MakeWaypoint("D", 95, 8.5);
  std::strcpy(damaged.Freq, "140.000");
  ASSERT_TRUE(AddWaypoint(damaged));
  EXPECT_EQ(SearchStation(140.0), 0);

  CloseWayPoints();
  AddReservedWaypoints();
  EXPECT_EQ(SearchStation(122.475), 0);
}

// The stations are read outwards by latitude and left once the latitude
// alone puts them beyond the nearest: one a little nearer due north or
// south is still found behind one abeam, on the equator (the least
// meridian radius) and near a pole, on both earth models.
TEST_F(StationIndex, NearerDueNorthOrSouthThanOneAbeam) {
  const bool saved = earth_model_wgs84;
  const struct {
    double lat, bearing;
  } cases[] = {{0, 0}, {0, 180}, {45, 0}, {-70, 180}, {80, 0}, {-80, 180}};
  for (const bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.lat << " " << c.bearing << " " << wgs84);
      CloseWayPoints();
      AddReservedWaypoints();
      double lat, lon;
      FindLatitudeLongitude(c.lat, 10, 90, 100000, &lat, &lon);
      WAYPOINT abeam = zvtest::MakeWaypoint("A", lat, lon);
      FindLatitudeLongitude(c.lat, 10, c.bearing, 99900, &lat, &lon);
      WAYPOINT ahead = zvtest::MakeWaypoint("N", lat, lon);
      std::strcpy(abeam.Freq, "123.500");
      std::strcpy(ahead.Freq, "123.500");
      ASSERT_TRUE(AddWaypoint(abeam));
      ASSERT_TRUE(AddWaypoint(ahead));
      At(c.lat, 10);
      EXPECT_EQ(SearchStation(123.5), NUMRESWP + 1);
    }
  }
  earth_model_wgs84 = saved;
}

}  // namespace
