// FLARM sentences with damaged fields: numbers that are no numbers, too large
// for their fields, or identifiers that name no aircraft.
#include <cmath>
#include <string>

#include "FlarmTestSupport.h"
#include "ui/InputEvents.h"

namespace {

using flarmtest::FlarmTest;
using flarmtest::SlotOf;

struct DamagedTraffic {
  const char* body;  // follows "PFLAA,0,100,-50,30,1,DD1234,90,5,25,1.5,1"
  unsigned short alarm;
  double north;
  double track;
  unsigned short type;
};

void PrintTo(const DamagedTraffic& c, std::ostream* os) { *os << c.body; }

class DamagedTrafficFields : public FlarmTest, public ::testing::WithParamInterface<DamagedTraffic> {};

// A field that is no number of its kind stops the reading as any unreadable
// field does: it and the later ones keep their values.
TEST_P(DamagedTrafficFields, StopTheReadingAtTheDamagedField) {
  const DamagedTraffic& c = GetParam();
  info->Latitude = 46;
  info->Longitude = 8;
  info->Altitude = 1000;
  Feed(commtest::Sentence("PFLAU,1,1,2,1,0,,0,,"));  // the metre factors at the own position
  Feed(commtest::Sentence("PFLAA,0,100,-50,30,1,DD1234,90,5,25,1.5,1"));
  Feed(commtest::Sentence(c.body));
  const int slot = SlotOf(*info, 0xDD1234);
  ASSERT_GE(slot, 0) << c.body;
  const FLARM_TRAFFIC& t = info->FLARM_Traffic[slot];
  EXPECT_EQ(t.AlarmLevel, c.alarm) << c.body;
  EXPECT_DOUBLE_EQ(t.RelativeNorth, c.north) << c.body;
  EXPECT_DOUBLE_EQ(t.TrackBearing, c.track) << c.body;
  EXPECT_EQ(t.Type, c.type) << c.body;
  for (double v : {t.Latitude, t.Longitude, t.Altitude, t.RelativeEast, t.RelativeAltitude, t.TurnRate, t.Speed,
                   t.ClimbRate, t.Average30s}) {
    EXPECT_TRUE(std::isfinite(v)) << c.body;
  }
  EXPECT_NEAR(t.Latitude, 46, 0.01) << c.body;
  EXPECT_NEAR(t.Longitude, 8, 0.01) << c.body;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedTrafficFields,
    ::testing::Values(DamagedTraffic{"PFLAA,2,nan,-60,40,1,DD1234,80,7,30,2.5,9", 2, 100, 90, 1},
                      DamagedTraffic{"PFLAA,2,-2e9,-60,40,1,DD1234,80,7,30,2.5,9", 2, 100, 90, 1},
                      DamagedTraffic{"PFLAA,2,200,-60,1e308,1,DD1234,80,7,30,2.5,9", 2, 200, 90, 1},
                      DamagedTraffic{"PFLAA,2,200,-60,40,1,DD1234,inf,7,30,2.5,9", 2, 200, 90, 1},
                      DamagedTraffic{"PFLAA,2,200,-60,40,1,DD1234,80,7,1e300,2.5,9", 2, 200, 80, 1},
                      DamagedTraffic{"PFLAA,-2,200,-60,40,1,DD1234,80,7,30,2.5,9", 0, 100, 90, 1},
                      DamagedTraffic{"PFLAA,70000,200,-60,40,1,DD1234,80,7,30,2.5,9", 0, 100, 90, 1},
                      DamagedTraffic{"PFLAA,2,200,-60,40,1,DD1234,80,7,30,2.5,18446744073709551616", 2, 200, 80, 1},
                      DamagedTraffic{"PFLAA,2,200,-60,40,-1,DD1234,80,7,30,2.5,9", 2, 200, 90, 1}));

// An identifier of 0 or less, or none at all, would fill a slot that still
// counts as free; the next aircraft there would inherit its "?" name.
TEST_F(FlarmTest, TrafficWithoutAUsableIdentifierIsIgnored) {
  for (const char* id : {"0", "-5", "zz", "", "FFFFFFFFFFFFFFFFFFFF", "-FFFFFF"}) {
    Feed(commtest::Sentence(std::string("PFLAA,0,100,-50,30,1,") + id + ",90,5,25,1.5,1"));
  }
  for (const FLARM_TRAFFIC& t : info->FLARM_Traffic) {
    EXPECT_LE(t.ID, 0);
    EXPECT_STREQ(t.Name, "");
  }
  AddFlarmLookupItem(0xDD0001, "Blue", false);
  Feed(commtest::Sentence("PFLAA,0,100,-50,30,1,DD0001,90,5,25,1.5,1"));
  const int slot = SlotOf(*info, 0xDD0001);
  ASSERT_GE(slot, 0);
  EXPECT_STREQ(info->FLARM_Traffic[slot].Name, "Blue");
}

// Status and version numbers that do not fit their fields read as 0, so no
// traffic event comes from a damaged count.
TEST_F(FlarmTest, StatusAndVersionNumbersOutOfTheirRangeReadAsZero) {
  for (const char* rx : {"-1", "65536", "99999999999999999999", "x"}) {
    Feed(commtest::Sentence(std::string("PFLAU,") + rx + ",1,2,1," + rx + ",,0,,"));
    EXPECT_EQ(info->FLARM_RX, 0) << rx;
    EXPECT_EQ(info->FLARM_AlarmLevel, 0) << rx;
  }
  EXPECT_TRUE(QueuedEvents().empty());
  Feed(commtest::Sentence("PFLAU,65535,1,2,1,3,,0,,"));
  EXPECT_EQ(info->FLARM_RX, 65535);
  EXPECT_EQ(info->FLARM_AlarmLevel, 3);

  Feed(commtest::Sentence("PFLAV,A,nan,inf,"));
  EXPECT_EQ(info->FLARM_HW_Version, 0);
  EXPECT_EQ(info->FLARM_SW_Version, 0);
}

}  // namespace
