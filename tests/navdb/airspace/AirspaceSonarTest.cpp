#include <cmath>
#include <string>
#include <vector>

#include "AirspaceTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceSonar.h"

namespace {

std::vector<std::string> played;
void Record(const char* name) { played.push_back(name); }

// Class C from 1000 to 3000 m over 46.0..46.2 N, 7.0..7.2 E.
const char* kZone =
    "AC C\nAN ZONE\nAL 1000M\nAH 3000M\n"
    "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\nDP 46:00:00 N 007:12:00 E\n";

class SonarTest : public AirspaceTest {
protected:
  void SetUp() override {
    AirspaceTest::SetUp();
    LoadOpenAir(kZone);
    mgr().SetFarVisible({-180, -90, 180, 90});
    SonarSoundPlayer = Record;
    played.clear();
    SonarWarning = true;
    EnableSoundModes = true;
    AircraftCategory = umGlider;
    RUN_MODE = RUN_FLY;
    GPS_INFO.NAVWarning = false;
    CALCULATED_INFO.FreeFlying = true;
    CALCULATED_INFO.Flying = true;
    CALCULATED_INFO.TakeOffTime = -10000;
  }
  void TearDown() override {
    SonarSoundPlayer = nullptr;
    AirspaceTest::TearDown();
  }

  // Places the glider metres west of the west border (negative: inside) at
  // an altitude, runs a warning pass for the nearest airspace, then sonar
  // passes; the levels of the passes.
  std::vector<int> At(double westOfBorder, double alt, int passes) {
    double lat, lon;
    FindLatitudeLongitude(46.1, 7.0, westOfBorder >= 0 ? 270 : 90, std::fabs(westOfBorder), &lat, &lon);
    NMEA_INFO basic;
    basic.Latitude = 46.1;
    basic.Longitude = lon;
    basic.Altitude = alt;
    basic.Time = 5000;
    DERIVED_INFO calc = CALCULATED_INFO;
    calc.NextLatitude = 46.1;
    calc.NextLongitude = lon;
    calc.NextAltitude = alt;
    calc.AltitudeAGL = alt - 400;
    mgr().AirspaceWarning(&basic, &calc);
    mgr().AirspaceWarning(&basic, &calc);
    CALCULATED_INFO.NavAltitude = alt;
    CALCULATED_INFO.AltitudeAGL = alt - 400;
    std::vector<int> levels;
    for (int i = 0; i < passes; i++) levels.push_back(DoSonar());
    return levels;
  }
};

}  // namespace

TEST_F(SonarTest, HorizontalLevelsAndRepeat) {
  std::vector<int> levels = At(120, 2000, 12);
  EXPECT_EQ(levels[0], 0);
  // Delay 3: a sound every fourth pass.
  EXPECT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0], "ZV_SONAR_H1.WAV");

  AircraftCategory = umParaglider;  // 120 m is level 1 with divisor 2
  EXPECT_EQ(At(120, 2000, 1)[0], 1);
  AircraftCategory = umGlider;
  EXPECT_EQ(At(600, 2000, 1)[0], 3);
  EXPECT_EQ(At(900, 2000, 1)[0], -1);  // beyond 850 m and too far for a vertical level
}

TEST_F(SonarTest, VerticalLevelsAndInside) {
  // Inside the outline, 40 m below the base.
  EXPECT_EQ(At(-500, 960, 1)[0], 6);
  EXPECT_EQ(At(-500, 3020, 1)[0], 5);  // 20 m above the top
  // Inside the airspace: counted, no sound.
  played.clear();
  EXPECT_EQ(At(-500, 2000, 8)[0], -1);
  EXPECT_TRUE(played.empty());
}

TEST_F(SonarTest, WhenItStaysSilent) {
  CALCULATED_INFO.FreeFlying = false;
  EXPECT_EQ(At(120, 2000, 1)[0], -1);  // a glider on the ground
  AircraftCategory = umCar;
  EXPECT_EQ(At(120, 2000, 1)[0], 0);  // a car hears it always
  AircraftCategory = umGlider;
  RUN_MODE = RUN_SIM;
  EXPECT_EQ(At(120, 2000, 1)[0], 0);
  SonarWarning = false;
  EXPECT_EQ(At(120, 2000, 1)[0], -1);
  SonarWarning = true;
  GPS_INFO.NAVWarning = true;
  EXPECT_EQ(DoSonar(), -1);
  GPS_INFO.NAVWarning = false;
  mgr().CloseAirspaces();
  EXPECT_EQ(DoSonar(), -1);
}

TEST_F(SonarTest, ThreadStartsAndStops) {
  SonarWarning = false;  // nothing to play: only the thread's life
  InitAirspaceSonar();
  EXPECT_TRUE(SonarThreadInstance.Thread.isRunning());
  DeinitAirspaceSonar();
  EXPECT_FALSE(SonarThreadInstance.Thread.isRunning());
}
