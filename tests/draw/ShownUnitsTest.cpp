// The units of the values the radar, the HSI and the info pages print, with a
// metric and an imperial set of units: every number carries the pilot's unit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DerivedInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/DataOptions.h"
#include "draw/FlarmRadar.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"

namespace {

struct UnitSet {
  const char* name;
  unsigned distance, altitude, speed, lift;
  // Expected texts.
  const char *ring, *pathScale, *vario, *varioUnit, *wind, *windUnit;
};

// A path 400 m above the aircraft: 400 m on the 1500 m scale, 1312 ft
// (400 x 3.281) on the 5000 ft one. A sink of 1.2 m/s: 236 ft/min
// (1.2 x 196.9). A wind of 5 m/s from 270: 18 km/h (5 x 3.6), 10 kt
// (5 x 1.944).
const UnitSet kSets[] = {
    {"metric", 2, 1, 2, 1, "1km", "+1500m", "-1.2", "ms", "/18", "kh"},
    {"imperial", 1, 0, 1, 2, "1nm", "+5000ft", "-236", "fm", "/10", "kt"},
};

class ShownUnits : public ::testing::Test {
protected:
  void SetUp() override {
    saved[0] = DistanceUnit_Config;
    saved[1] = AltitudeUnit_Config;
    saved[2] = SpeedUnit_Config;
    saved[3] = LiftUnit_Config;
    hide = HideUnits;
    rose = UseWindRose;
    HideUnits = false;
    UseWindRose = false;
  }
  void TearDown() override {
    DistanceUnit_Config = saved[0];
    AltitudeUnit_Config = saved[1];
    SpeedUnit_Config = saved[2];
    LiftUnit_Config = saved[3];
    Units::NotifyUnitChanged();
    HideUnits = hide;
    UseWindRose = rose;
    MapWindow::DerivedDrawInfo = DERIVED_INFO{};
  }
  static void Use(const UnitSet& u) { Use(u.distance, u.altitude, u.speed, u.lift); }
  static void Use(unsigned distance, unsigned altitude, unsigned speed, unsigned lift) {
    DistanceUnit_Config = distance;
    AltitudeUnit_Config = altitude;
    SpeedUnit_Config = speed;
    LiftUnit_Config = lift;
    Units::NotifyUnitChanged();
  }
  unsigned saved[4] = {};
  bool hide = false, rose = false;
};

TEST_F(ShownUnits, InThePilotsUnits) {
  for (const UnitSet& u : kSets) {
    SCOPED_TRACE(u.name);
    Use(u);
    char text[64];
    RadarRingLabel(text, sizeof text, 1, 1);
    EXPECT_STREQ(text, u.ring);

    const double path = Units::ToUserAltitude(400);
    HSIPathScaleText(text, sizeof text, HSIPathScale(path), '+');
    EXPECT_STREQ(text, u.pathScale);
    HSIVarioText(text, sizeof text, -1.2);
    EXPECT_STREQ(text, u.vario);
    EXPECT_STREQ(Units::GetVerticalSpeedName(), u.varioUnit);

    MapWindow::DerivedDrawInfo.WindSpeed = 5;
    MapWindow::DerivedDrawInfo.WindBearing = 270;
    char value[64] = "", unit[64] = "", title[64] = "";
    MapWindow::ZVFormatValue(VID_WIND, false, value, unit, title);
    // The direction, then the speed.
    const std::string v = value;
    EXPECT_EQ(v.rfind("270", 0), 0u) << v;
    EXPECT_EQ(v.substr(v.find('/')), u.wind) << v;
    EXPECT_STREQ(unit, u.windUnit);
  }
}

// The path scales step in the pilot's unit, and the last one marks the path
// out of scale.
TEST_F(ShownUnits, PathScalesStepInTheAltitudeUnit) {
  struct Case {
    unsigned altitude;
    double difference, scale;
  } const cases[] = {{0, 99, 100}, {0, 750, 1000}, {0, 9999, 10000}, {0, 25000, 20000},
                     {1, 29, 30},  {1, 200, 300},  {1, 2999, 3000},   {1, 7000, 6000}};
  for (const Case& c : cases) {
    Use(2, c.altitude, 2, 1);
    EXPECT_DOUBLE_EQ(HSIPathScale(c.difference), c.scale) << c.altitude << " " << c.difference;
  }
}

}  // namespace
