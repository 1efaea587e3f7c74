// Value texts per identifier and unit system: valid, unavailable and out of
// range values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "InputEventsTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/OlcResults.h"
#include "core/GlobalsState.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// Metric units unless a test sets others; the draw thread's records empty.
class ValueFormatterTest : public zvtest::InputEventsTest {
protected:
  // The records, lists and settings used here are globals, so each test starts from known
  // contents. The base fixture is set up first, because Metric() and the assignments below build
  // on its state.
  void SetUp() override {
    InputEventsTest::SetUp();
    Metric();
    MapWindow::DrawInfo = NMEA_INFO{};
    MapWindow::DerivedDrawInfo = DERIVED_INFO{};
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;
    // Both lists get the same size because one index addresses a waypoint and its computed values.
    // Valid indices run from 0 to NUMRESWP + 2, so the alternate at NUMRESWP has entries after it.
    WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
    WayPointCalc.assign(NUMRESWP + 3, WAYPOINT_CALCULATED{});
    CopyTruncateString(WayPointList[NUMRESWP].Name, "Alternate Field One");
    WayPointList[NUMRESWP].Number = 42;
    Alternate1 = NUMRESWP;
    AircraftCategory = 0;
    ZVTargetIndex = -1;
  }
  // Alternate1 goes back to -1 along with the cleared lists, otherwise it would still index a
  // waypoint that no longer exists.
  void TearDown() override {
    WayPointList.clear();
    WayPointCalc.clear();
    Alternate1 = -1;
    ZVTargetIndex = -1;
    AircraftCategory = 0;
    Metric();
    InputEventsTest::TearDown();
  }
  // Changing the settings alone is not enough: Units is notified after all of them are stored, and
  // the MDI_ZVPROCESS flag is raised again. Tests may therefore switch units halfway and call
  // Format straight away.
  static void Units(unsigned speed, unsigned distance, unsigned altitude, unsigned lift) {
    SpeedUnit_Config = TaskSpeedUnit_Config = speed;
    DistanceUnit_Config = distance;
    AltitudeUnit_Config = altitude;
    LiftUnit_Config = lift;
    Units::NotifyUnitChanged();
    DoInit[MDI_ZVPROCESS] = true;
  }
  // Gives km/h, km, m and m/s: a wind of 5 m/s then reads 18 and an odometer of 12340 m reads
  // 12.3.
  static void Metric() { Units(2, 2, 1, 1); }

  struct Texts {
    bool valid;
    std::string value, unit, title;
  };
  // Fills the three buffers with 'x' before the call, so a text the formatter leaves unwritten
  // comes back as a long run of x instead of passing for an empty one. The last byte is zero so
  // that building the strings stops inside the buffer even then. The strings are copies and
  // outlive the local buffers.
  static Texts Format(int id, bool own = true) {
    char v[ZVFORMAT_BUFFER_SIZE], u[ZVFORMAT_BUFFER_SIZE], t[ZVFORMAT_BUFFER_SIZE];
    std::memset(v, 'x', sizeof(v));
    std::memset(u, 'x', sizeof(u));
    std::memset(t, 'x', sizeof(t));
    v[sizeof(v) - 1] = u[sizeof(u) - 1] = t[sizeof(t) - 1] = '\0';
    const bool valid = MapWindow::ZVFormatValue(static_cast<short>(id), own, v, u, t);
    return {valid, v, u, t};
  }
};

TEST_F(ValueFormatterTest, IdentifiersThatAreNoValues) {
  const Texts none = Format(-1);
  EXPECT_FALSE(none.valid);
  // Comparing the joined texts with "" proves all three empty at once, and also written, since an
  // untouched buffer would hold x.
  EXPECT_EQ(none.value + none.unit + none.title, "");

  for (int id : {137, 140, 158, 165, 169, 252, 300}) {
    const Texts t = Format(id);
    EXPECT_FALSE(t.valid) << id;
    EXPECT_EQ(t.value, "---") << id;
    EXPECT_EQ(t.unit, ".") << id;
    EXPECT_EQ(t.title, "BadErr") << id;
  }
  // These report valid although their title is Err, unlike the BadErr group above, so the flag
  // alone does not tell an error text from a value.
  for (int id : {14, 19, 50, 255}) {
    const Texts t = Format(id);
    EXPECT_TRUE(t.valid) << id;
    EXPECT_EQ(t.value + "|" + t.unit + "|" + t.title, "000|e|Err") << id;
  }
  for (int id : {38, 254}) {
    const Texts t = Format(id);
    EXPECT_FALSE(t.valid);
    EXPECT_EQ(t.value + t.unit + t.title, "") << id;
  }
  const Texts dummy = Format(253);
  EXPECT_FALSE(dummy.valid);
  EXPECT_EQ(dummy.value + "|" + dummy.unit + "|" + dummy.title, "---|.|Dummy");
}

TEST_F(ValueFormatterTest, GlideRatios) {
  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  d.Flying = true;
  const struct {
    int id;
    double ld;
    bool circling;
    const char* text;
    bool valid;
  } cases[] = {
      {4, 200, false, "oo", true},   {4, -100, false, "oo", true}, {4, 0, false, "---", false},
      {4, 35.25, false, "35.2", true}, {4, 35, true, "---", false}, {5, 35, true, "35.0", true},
      {71, 0.5, false, "oo", true},  {71, 150, false, "150", true}, {71, 42.34, false, "42.3", true},
  };
  // All three ratio fields get the same number, so a case does not depend on which of them its
  // identifier reads. The limits differ by identifier: 200 is "oo" for 4, while 150 still prints
  // for 71. 35.25 is an exact tie in binary and prints as 35.2, not 35.3.
  for (const auto& c : cases) {
    d.LD = d.CruiseLD = d.AverageLD = c.ld;
    MapWindow::mode._mode = c.circling ? MapWindow::Mode::MODE_FLY_CIRCLING : MapWindow::Mode::MODE_FLY_CRUISE;
    const Texts t = Format(c.id);
    EXPECT_EQ(t.value, c.text) << c.id << " " << c.ld;
    EXPECT_EQ(t.valid, c.valid) << c.id << " " << c.ld;
  }
  // The last case left the mode at cruise and 20 is an ordinary ratio, so only the cleared Flying
  // flag can make this one unavailable.
  d.Flying = false;
  d.LD = 20;
  EXPECT_FALSE(Format(4).valid);
}

TEST_F(ValueFormatterTest, ArrivalAtAnAlternate) {
  const struct {
    double m;
    const char* text;
    bool valid;
  } cases[] = {{-3000, "---", false}, {-2999, "-2999", true}, {0.4, "0", true}, {-0.6, "0", true},
               {1234.4, "+1234", true}};
  // The lower limit is exclusive: -3000 is unavailable and -2999 is shown. Fractions are cut
  // towards zero, so -0.6 gives "0" and not "-1", and a zero carries no sign.
  for (const auto& c : cases) {
    WayPointCalc[NUMRESWP].AltArriv[0] = c.m;
    const Texts t = Format(75);
    EXPECT_EQ(t.value, c.text) << c.m;
    EXPECT_EQ(t.valid, c.valid) << c.m;
    EXPECT_EQ(t.unit, "m");
  }
  // The title is the alternate's name, cut to 12 characters (8 without the
  // formatter's own title), or its number.
  EXPECT_EQ(Format(75).title, "Alternate Fi");
  EXPECT_EQ(Format(75, false).title, "Alternat");
  // With 1 the title is the waypoint's Number, 42 from SetUp, instead of its Name.
  DisplayTextType = 1;
  EXPECT_EQ(Format(75).title, "42");
  DisplayTextType = 0;

  Alternate1 = -1;
  EXPECT_EQ(Format(75).value, "---");
  EXPECT_FALSE(Format(75).valid);
  // The size is the first index beyond the list, so this catches a bound check that is off by one.
  Alternate1 = static_cast<int>(WayPointList.size());  // past the end
  EXPECT_FALSE(Format(75).valid);
}

// A waypoint whose values no reachability pass has computed yet keeps the
// -1 it starts with: its distance, arrival and glide show nothing, not
// "-0.001" or "-1" (seen on a slow device before its slot came round).
TEST_F(ValueFormatterTest, AWaypointNotYetComputedShowsNoValue) {
  // An arrival of -1 lies between -2999 and -0.6, which ArrivalAtAnAlternate accepts as real
  // values, so the arrival's own range cannot mark the waypoint as uncomputed.
  WAYPOINT_CALCULATED& c = WayPointCalc[NUMRESWP];
  c.Distance = c.Bearing = c.GR = -1;
  for (double& a : c.AltArriv) a = -1;
  for (const int id : {75, 119, 131}) {
    const Texts t = Format(id);
    EXPECT_FALSE(t.valid) << id;
    EXPECT_EQ(t.value.find("-0"), std::string::npos) << id << ": " << t.value;
  }
  // Zero is a real distance, at the waypoint itself, and must stay valid: only the negative start
  // value means not computed.
  c.Distance = 0;
  EXPECT_TRUE(Format(119).valid);
}

TEST_F(ValueFormatterTest, VarioFormatFollowsTheLiftUnit) {
  MapWindow::DrawInfo.VarioAvailable = true;
  MapWindow::DrawInfo.Vario = 1.0;
  // 1 m/s is 196.85 ft/min, shown as a whole number, while the same climb in m/s keeps one
  // decimal.
  Units(2, 2, 1, 2);  // feet per minute
  EXPECT_EQ(Format(24).value, "+197");
  Metric();
  EXPECT_EQ(Format(24).value, "+1.0");
  EXPECT_EQ(Format(24).unit, Units::GetVerticalSpeedName());
  EXPECT_TRUE(Format(24).valid);
}

TEST_F(ValueFormatterTest, Climbs) {
  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  const struct {
    double ms;
    const char* text;
    bool valid;
  } cases[] = {{0, "---", false}, {1.25, "+1.2", true}, {-3.5, "-3.5", true}, {25, "+25", true}};
  // An average of exactly 0 counts as no value. The sign is always written, 1.25 is a binary tie
  // that prints as +1.2, and 25 drops the decimal.
  for (const auto& c : cases) {
    d.Average30s = c.ms;
    const Texts t = Format(2);
    EXPECT_EQ(t.value, c.text) << c.ms;
    EXPECT_EQ(t.valid, c.valid) << c.ms;
  }
}

TEST_F(ValueFormatterTest, WindBelowOneUnitIsUnavailable) {
  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  // The limit applies to the converted speed, and it takes the bearing and the combined text with
  // it: 0.2 * 3.6 = 0.72 is below 1, so 25, 26 and 141 all show dashes.
  d.WindSpeed = 0.2;  // 0.72 km/h
  d.WindBearing = 270;
  EXPECT_EQ(Format(25).value, "---");
  EXPECT_FALSE(Format(25).valid);
  EXPECT_EQ(Format(26).value, "---");
  EXPECT_EQ(Format(141).value, "--/--");
  EXPECT_FALSE(Format(141).valid);

  d.WindSpeed = 5;  // 18 km/h
  EXPECT_EQ(Format(25).value, "18");
  EXPECT_EQ(Format(26).value, std::string("270") + MsgToken(2179));
  HideUnits = false;
  UseWindRose = false;
  EXPECT_EQ(Format(141).value, std::string("270") + MsgToken(2179) + "/18");
  // Hiding units removes the degree token from inside the combined text, not just the separate
  // unit field.
  HideUnits = true;
  EXPECT_EQ(Format(141).value, "270/18");
  // A bearing of 360 is written as 000, so north has one spelling.
  d.WindBearing = 360;
  EXPECT_EQ(Format(141).value, "000/18");
  HideUnits = false;
}

TEST_F(ValueFormatterTest, Distances) {
  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  d.Odometer = 150000;
  EXPECT_EQ(Format(83).value, "150");
  d.Odometer = 12340;
  EXPECT_EQ(Format(83).value, "12.3");
  EXPECT_EQ(Format(83).unit, "km");
  // An odometer at zero is unavailable, whereas an alternate at distance zero, further down, shows
  // "0".
  d.Odometer = 0;
  EXPECT_FALSE(Format(83).valid);

  // Alternates: rule P, with two decimals for a paraglider below 10.
  AircraftCategory = 1;
  WayPointCalc[NUMRESWP].Distance = 7891;
  EXPECT_EQ(Format(119).value, "7.89");
  WayPointCalc[NUMRESWP].Distance = 0;
  EXPECT_EQ(Format(119).value, "0");
  AircraftCategory = 0;
  // The same 7.891 km gives 7.89 for category 1 and 7.9 for category 0.
  WayPointCalc[NUMRESWP].Distance = 7891;
  EXPECT_EQ(Format(119).value, "7.9");
  // Nautical miles whatever the unit.
  WayPointCalc[NUMRESWP].Distance = 185200;
  EXPECT_EQ(Format(131).value, "100");
  EXPECT_EQ(Format(131).unit, "nm");
}

TEST_F(ValueFormatterTest, ImperialUnits) {
  // 1000 m is 3280.8 ft, shown as 3281, and 10 m/s is 22.4 mph, shown as 22. Identifier 84 shows
  // the altitude unit that is not configured, so its text changes from metres to feet once
  // Metric() is called.
  Units(0, 0, 0, 0);  // mph, statute miles, feet, knots
  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  d.NavAltitude = 1000;
  EXPECT_EQ(Format(0).value, "3281");
  EXPECT_EQ(Format(0).unit, Units::GetAltitudeName());
  EXPECT_EQ(Format(84).value, "1000");  // the other unit: metres
  MapWindow::DrawInfo.Speed = 10;
  EXPECT_EQ(Format(6).value, "22");
  Metric();
  EXPECT_EQ(Format(84).value, "3281");
}

TEST_F(ValueFormatterTest, SpeedsOutOfRangeShowZero) {
  MapWindow::DrawInfo.Speed = -5;
  EXPECT_EQ(Format(6).value, "0");
  EXPECT_TRUE(Format(6).valid);
  MapWindow::DrawInfo.Speed = 3000;  // 10800 km/h, above 9999
  EXPECT_EQ(Format(6).value, "0");
  // 1080 is well below the 9999 that bounds identifier 6, so 43 has a tighter limit, and it also
  // reports the value as invalid.
  MapWindow::DerivedDrawInfo.VOpt = 300;  // 1080 km/h
  EXPECT_EQ(Format(43).value, "0");
  EXPECT_FALSE(Format(43).valid);
}

TEST_F(ValueFormatterTest, TrafficTargetOutsideTheTable) {
  // Slot 0 is occupied on purpose: a bad index that fell back to the first slot would find a
  // target there and might show its values.
  MapWindow::DrawInfo.FLARM_Traffic[0].ID = 0x123456;
  for (int target : {-1, 50, 1000}) {
    ZVTargetIndex = target;
    for (int id = 146; id <= 156; ++id) {
      const Texts t = Format(id);
      EXPECT_FALSE(t.valid) << target << " " << id;
      EXPECT_EQ(t.value, "---") << target << " " << id;
    }
  }
  // Slot 0 holds a target.
  ZVTargetIndex = 0;
  // The relative altitude is the target's less the glider's own: 1500 - 1200 = +300. It comes from
  // the FLARM record, while the distance below comes from ZVTraffic, so both tables must be filled
  // at the same index.
  MapWindow::DrawInfo.FLARM_Traffic[0].Altitude = 1500;
  MapWindow::DerivedDrawInfo.NavAltitude = 1200;
  EXPECT_EQ(Format(151).value, "+300");
  ZVTraffic[0].Distance = 2500;
  EXPECT_EQ(Format(146).value, "2.5");
  // SetUp does not renew ZVTraffic, so the test puts its entry back itself.
  ZVTraffic[0].Distance = 0;
}

TEST_F(ValueFormatterTest, NoTaskMeansUnavailable) {
  // The waypoint list is still filled, so the dashes come from the missing active task point and
  // not from an empty list.
  ActiveTaskPoint = -1;
  for (int id : {3, 11, 12, 13, 15, 16, 17, 18, 42, 47, 66, 72, 142, 144, 166, 167}) {
    const Texts t = Format(id);
    EXPECT_FALSE(t.valid) << id;
    EXPECT_EQ(t.value, "---") << id;
  }
  EXPECT_EQ(Format(41).value, "--:--");
  EXPECT_FALSE(Format(41).valid);
  // This one leaves value and title empty instead of showing dashes.
  EXPECT_EQ(Format(168).value + Format(168).title, "");
}

TEST_F(ValueFormatterTest, TitlesFromTokens) {
  // Own titles are the formatter's tokens; 10 depends on automatic MacCready.
  MapWindow::DerivedDrawInfo.AutoMacCready = true;
  EXPECT_EQ(Format(10).title, MsgToken(1184));
  MapWindow::DerivedDrawInfo.AutoMacCready = false;
  EXPECT_EQ(Format(10).title, MsgToken(1183));
  MACCREADY = 1.26;
  EXPECT_EQ(Format(10).value, "1.3");
  MACCREADY = 0;
  EXPECT_EQ(Format(130).title, "eHDG");
  MapWindow::DrawInfo.MagneticHeadingAvailable = true;
  EXPECT_EQ(Format(130).title, "HDG");
  // The magnetic heading set above removes the prefix from 130 only; 37 keeps its "e".
  EXPECT_EQ(Format(37).title, std::string("e") + MsgToken(1076));
  EXPECT_EQ(Format(88).title, "RAM");
}

TEST_F(ValueFormatterTest, Times) {
  MapWindow::DerivedDrawInfo.FlightTime = 0;
  EXPECT_EQ(Format(36).value, "--:--");
  EXPECT_EQ(Format(36).unit, "h");
  // 7500 seconds read as hours and minutes, 02:05. The unit stays "h" even while the time is
  // unavailable.
  MapWindow::DerivedDrawInfo.FlightTime = 2 * 3600 + 5 * 60;
  EXPECT_EQ(Format(36).value, "02:05");
  EXPECT_TRUE(Format(36).valid);
}

}  // namespace

namespace {

// Whatever the records hold (no number, huge values), every identifier
// gives terminated texts that fit the buffers.
TEST_F(ValueFormatterTest, AnyRecordContent) {
  // Printed in full, 1e300 needs 301 digits, so a value that misses its range check would overrun
  // a short buffer; comparisons with a NaN are false, so it can slip through checks written as
  // "too small or too large".
  for (double x : {std::nan(""), 1e300, -1e300}) {
    DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
    NMEA_INFO& g = MapWindow::DrawInfo;
    d.NavAltitude = d.AltitudeAGL = d.Average30s = d.LD = d.CruiseLD = d.AverageLD = x;
    d.WindSpeed = d.WindBearing = d.FlightTime = d.Odometer = d.EnergyHeight = d.HeadWind = x;
    d.PercentCircling = d.MaxAltitude = d.NettoVario = d.VOpt = d.Vme = d.TerrainAlt = x;
    d.Flying = d.TerrainValid = true;
    g.Speed = g.TrackBearing = g.Altitude = g.BaroAltitude = g.Vario = x;
    g.BaroAltitudeAvailable = g.VarioAvailable = true;
    g.FLARM_Traffic[0].ID = 1;
    g.FLARM_Traffic[0].Altitude = x;
    ZVTargetIndex = 0;
    WayPointCalc[NUMRESWP].AltArriv[0] = WayPointCalc[NUMRESWP].Distance = x;
    WayPointCalc[NUMRESWP].GR = WayPointCalc[NUMRESWP].Bearing = x;
    // The range starts below zero and goes past 255, so unknown identifiers are covered along with
    // the real ones.
    for (int id = -2; id <= 300; ++id) {
      const Texts t = Format(id);
      EXPECT_LT(t.value.size(), ZVFORMAT_BUFFER_SIZE) << id;
      EXPECT_LT(t.title.size(), ZVFORMAT_BUFFER_SIZE) << id;
    }
  }
}

}  // namespace

// The contest values come from the display's copies, one kind refreshed a
// second: eleven refreshes visit every kind once.
TEST_F(ValueFormatterTest, ContestValuesFromTheRefreshedCopies) {
  CContestMgr& mgr = CContestMgr::Instance();
  // The manager is a single shared instance, so it is reset here and again at the end to keep
  // these fixes out of other tests.
  mgr.Reset(100);
  // 36 km north in 20 minutes, a fix every 4 s.
  for (int i = 0; i <= 300; ++i) mgr.Add(36000 + 4 * i, 46 + i * 0.00108, 8, 1000);
  // The manager already holds the flight, yet 90 shows dashes once the copies are blank: the
  // formatter reads OlcResults, not the manager.
  for (int k = 0; k < CContestMgr::TYPE_NUM; ++k) OlcResults[k] = CContestMgr::CResult();
  EXPECT_EQ(Format(90).value, "---");
  for (int i = 0; i < CContestMgr::TYPE_NUM; ++i) {
    // Two beats make one second. The extra beat below stays within it and is taken back, so each
    // round advances by exactly two.
    ZVHearthBeats += 2;
    MapWindow::ZVUpdateOlc();
    // Within the same second nothing more is refreshed.
    ZVHearthBeats += 1;
    MapWindow::ZVUpdateOlc();
    ZVHearthBeats -= 1;
  }
  for (int k = 0; k < CContestMgr::TYPE_NUM; ++k) {
    const CContestMgr::CResult live = mgr.Result(CContestMgr::TType(k));
    EXPECT_EQ(OlcResults[k]._type, live._type) << k;
    EXPECT_EQ(OlcResults[k]._distance, live._distance) << k;
    // The copies carry the figures without the turn points.
    EXPECT_TRUE(OlcResults[k]._pointArray.empty()) << k;
  }
  const CContestMgr::CResult classic = mgr.Result(CContestMgr::TYPE_OLC_CLASSIC);
  // Without a valid result the comparisons below would check nothing useful, so the test stops
  // here.
  ASSERT_NE(classic._type, CContestMgr::TYPE_INVALID);
  char text[32];
  Texts t = Format(90);
  EXPECT_TRUE(t.valid);
  // The width of 5 pads with leading spaces, which are part of the expected text: 36 km becomes
  // three spaces and "36".
  std::snprintf(text, sizeof text, "%5.0f", classic._distance / 1000.0);
  EXPECT_EQ(t.value + "|" + t.unit, std::string(text) + "|" + Units::GetDistanceName());
  t = Format(97);
  // Metres per second to km/h: 36 km in 1200 s is 30 m/s, or about 108.
  std::snprintf(text, sizeof text, "%3.1f", classic._speed * 3.6);
  EXPECT_EQ(t.value + "|" + t.unit, std::string(text) + "|" + Units::GetHorizontalSpeedName());
  t = Format(104);
  std::snprintf(text, sizeof text, "%3.0f", classic._score);
  EXPECT_EQ(t.value + "|" + t.unit, std::string(text) + "|pt");
  // No FAI triangle in a straight line.
  t = Format(91);
  EXPECT_FALSE(t.valid);
  EXPECT_EQ(t.value + "|" + t.unit, std::string("---|") + Units::GetDistanceName());
  // Back to the start from the glider: the whole way flown.
  t = Format(125);
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.title, MsgToken(1508));
  // Compared as a number, because the text is rounded; 0.1 km leaves room for that.
  EXPECT_NEAR(std::stod(t.value), mgr.GetClosingPointDist() / 1000, 0.1);
  t = Format(126);
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.unit, "%");
  mgr.Reset(100);
}
