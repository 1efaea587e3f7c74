// Airspace files with numbers too large for their fields: absurd radii and
// limits are refused or kept within bounds, so that the distances and limits
// in whole metres the warnings and the side view work with stay defined.
#include <cmath>
#include <string>
#include <vector>

#include "AirspaceTestSupport.h"
#include "core/MessageBox.h"

namespace {

const char* kSquare =
    "DP 46:00:00 N 007:00:00 E\n"
    "DP 46:10:00 N 007:00:00 E\n"
    "DP 46:10:00 N 007:10:00 E\n"
    "DP 46:00:00 N 007:10:00 E\n";

std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

int Record(const char* text, const char*, MsgType_t) {
  Messages().emplace_back(text);
  return IdOk;
}

class DamagedAirspace : public AirspaceTest {
protected:
  void SetUp() override {
    AirspaceTest::SetUp();
    Messages().clear();
    SetMessageBoxAnswerer(Record);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    AirspaceTest::TearDown();
  }
  // Every limit number within 1000 km, and the distances at points in, near
  // and far from the airspace come out as numbers.
  void ExpectUsable(CAirspace* as) {
    for (const AIRSPACE_ALT* alt : {as->Base(), as->Top()}) {
      for (double v : {alt->Altitude, alt->FL * 100 / 3.281, alt->AGL}) {
        EXPECT_TRUE(std::isfinite(v)) << as->Name();
        EXPECT_LE(std::fabs(v), 1e6) << as->Name();
      }
    }
    for (const CPoint2D& p : as->GeoPoints()) {
      EXPECT_LE(std::fabs(p.Latitude()), 90) << as->Name();
    }
    int h = 0, bearing = 0, v = 0;
    for (double lon : {7.05, 8.0, -170.0}) {
      as->CalculateDistance(&h, &bearing, &v, lon, 46.05, 1500);
      EXPECT_GE(bearing, 0) << as->Name();
    }
  }
};

}  // namespace

TEST_F(DamagedAirspace, RadiiBeyondTheGlobeAreSkippedLines) {
  const std::string huge(120, '9');
  LoadOpenAir("AC R\nAN RING\nAL GND\nAH 1000M\nV X=46:05:00 N 007:05:00 E\nDC " + huge +
              "\n"
              "AC R\nAN SECTOR\nAL GND\nAH 1000M\nV X=46:05:00 N 007:05:00 E\nDA " + huge + ",0,90\n" + kSquare +
              "AC R\nAN SMALL RING\nAL GND\nAH 1000M\nV X=46:05:00 N 007:05:00 E\nDC 10800\n");
  // The huge circle has no points either: dropped; the square stays.
  ASSERT_EQ(Count(), 2u);
  EXPECT_STREQ(At(0)->Name(), "SECTOR");
  EXPECT_EQ(At(0)->GeoPoints().size(), 5u);
  EXPECT_NE(dynamic_cast<CAirspace_Circle*>(At(1)), nullptr);  // half the globe is still a circle
  // One message for the file: the first line, and how many were skipped.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(huge), std::string::npos) << Messages()[0];
  EXPECT_NE(Messages()[0].find("2 lines skipped, at lines 6, 12."), std::string::npos) << Messages()[0];
  for (size_t i = 0; i < Count(); i++) ExpectUsable(At(i));
}

TEST_F(DamagedAirspace, LimitsBeyondAThousandKilometresAreKeptThere) {
  const std::string huge(100, '9');  // within the 127 characters a limit text is read to
  LoadOpenAir("AC R\nAN HIGH\nAL " + huge + " AGL\nAH " + huge + "\n" + kSquare + "AC R\nAN LEVEL\nAL FL" + huge +
              "\nAH FL " + huge + "\n" + kSquare + "AC R\nAN PLAIN\nAL 99999999999999 FT\nAH UNL\n" + kSquare);
  ASSERT_EQ(Count(), 3u);
  for (size_t i = 0; i < Count(); i++) ExpectUsable(At(i));
  EXPECT_EQ(At(0)->Base()->Base, abAGL);
  EXPECT_DOUBLE_EQ(At(0)->Top()->Altitude, 1e6);
  // A base still above everything that flies.
  EXPECT_FALSE(At(0)->IsAltitudeInside(20000, 19000, 0));
  EXPECT_FALSE(At(2)->IsAltitudeInside(20000, 19000, 0));
}

// The side view draws from whole metres not below 0, on every machine alike.
TEST_F(DamagedAirspace, SideViewTakesABaseBelowSeaLevelAsZero) {
  QNH = 980;  // flight level 0 lies below sea level
  LoadOpenAir(std::string("AC C\nAN LOW\nAL FL0\nAH 3000M\n") + kSquare);
  ASSERT_EQ(Count(), 1u);
  ASSERT_LT(At(0)->Base()->Altitude, 0);
  mgr().SetFarVisible({-180, -90, 180, 90});
  double lats[AIRSPACE_SCANSIZE_X], lons[AIRSPACE_SCANSIZE_X], terrain[AIRSPACE_SCANSIZE_X];
  for (int i = 0; i < AIRSPACE_SCANSIZE_X; i++) {
    lats[i] = 46.05;
    lons[i] = 6.9 + i * 0.005;
    terrain[i] = 0;
  }
  std::vector<AirSpaceSideViewSTRUCT> recs(MAX_NO_SIDE_AS);
  ASSERT_EQ(mgr().ScanAirspaceLineList(lats, lons, terrain, recs.data(), MAX_NO_SIDE_AS), 1);
  EXPECT_EQ(recs[0].rc.bottom, 0);
  EXPECT_EQ(recs[0].rc.top, 3000);
  QNH = 1013.25;
}
