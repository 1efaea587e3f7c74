#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "WaypointTestSupport.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "navdb/waypoints/SearchStation.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

class SearchStationTest : public zvtest::WaypointTest {
protected:
  void SetUp() override {
    WaypointTest::SetUp();
    std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/stations.cup"), WaypointPath("stations.cup"));
    Load("stations.cup");
    ASSERT_EQ(FileWaypoints(), 6);
    At(48.0, 8.0);
  }
  void TearDown() override {
    At(0, 0);
    WaypointTest::TearDown();
  }
  static void At(double lat, double lon) {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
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

}  // namespace
