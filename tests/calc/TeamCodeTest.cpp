// Team codes: the base-36 codec, the own code and the partner's bearing,
// range and position from a reference waypoint (against GeodSolve,
// tools/make_teamcode_reference.sh), the partner point and its event.
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "MonitorTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/PassSteps.h"
#include "calc/TeamCode.h"
#include "lib/Clock.h"
#include "lib/math/Geodesy.h"

namespace {

using zvtest::BearingDiff;

// Checks the team code text by itself first, then the calculation steps that use it on a flight
// computer with its own waypoints. A code is two base-36 characters of bearing, in units of
// 360/1296 degree, followed by the range in units of 100 m. The fixture drives time by a manual
// clock, because the own code is held for ten seconds, and empties the event queue, because the
// partner step reports its arrival there. Its tests set a reference waypoint and a partner code,
// place the glider and run both steps.
std::string Code(double bearing, double range) {
  char code[TEAMCODE_SIZE];
  // Filled with a visible character, so a code that was not written or not terminated cannot pass
  // for an empty one.
  std::memset(code, 'x', sizeof code);
  GetTeamCode(code, bearing, range);
  return code;
}

TEST(TeamCodeText, BearingAndRangeCharacters) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double bearing, range;
    // Both parts are cut down, not rounded: 359.9 degrees is 1295.64 units and gives ZZ, 3599 m is
    // 35.99 units and gives Z. Bearings from 360 up do not wrap but give dashes, and a range or
    // bearing that cannot be coded gives an empty text.
    const char* code;
  } cases[] = {
      {0, 0, "000"},
      {359.9, 0, "ZZ0"},
      {0, 129600, "00100"},       // 1296 units need three characters
      {0, 3599, "00Z"},
      {0, 3600, "0010"},
      {10, 100, "101"},            // 36 units of bearing
      {360, 500, "--5"},
      {725, 500, "--5"},
      {180, 7836416409599, "I0ZZZZZZZ"},  // the longest that fits ten characters
      {180, 7836416409600, ""},           // one more range character: no code
      {0, 1e300, ""},
      {0, inf, ""},
      {nan, 100, ""},
      {0, nan, ""},
      {-1, 100, ""},
      {0, -100, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.bearing, c.range), c.code) << c.bearing << " " << c.range;
}

TEST(TeamCodeText, NumbersStayInTheirRoom) {
  char code[8];
  // The third argument is the least number of digits, filled with leading zeros; the last is the
  // buffer size including the terminator. On failure the text is left empty.
  EXPECT_TRUE(NumberToTeamCode(5, code, 3, sizeof code));
  EXPECT_STREQ(code, "005");
  EXPECT_TRUE(NumberToTeamCode(46655.9, code, 0, sizeof code));
  EXPECT_STREQ(code, "ZZZ");
  EXPECT_TRUE(NumberToTeamCode(0, code, 0, sizeof code));
  EXPECT_STREQ(code, "0");
  EXPECT_FALSE(NumberToTeamCode(5, code, 8, sizeof code));  // eight digits asked of seven
  EXPECT_STREQ(code, "");
  char two[3];
  EXPECT_TRUE(NumberToTeamCode(1295, two, 2, sizeof two));
  EXPECT_STREQ(two, "ZZ");
  // 1296 is 36 * 36 and needs a third digit, for which a buffer of three has no room beside the
  // terminator.
  EXPECT_FALSE(NumberToTeamCode(1296, two, 2, sizeof two));
  EXPECT_STREQ(two, "");
  char heading[3];
  // The text is base 36, not degrees: 90 degrees is 324 units, 9 * 36 + 0.
  ConvertHeadingToTeamCode(90, heading);
  EXPECT_STREQ(heading, "90");
  ConvertHeadingToTeamCode(360, heading);
  EXPECT_STREQ(heading, "--");
}

TEST(TeamCodeText, Decoding) {
  EXPECT_DOUBLE_EQ(GetBearing("I0"), 180);
  EXPECT_DOUBLE_EQ(GetBearing("ZZ1"), 1295 * 360.0 / 1296);
  EXPECT_DOUBLE_EQ(GetBearing("--5"), 0);  // not digits: 0
  EXPECT_DOUBLE_EQ(GetBearing("i0"), 0);   // small letters are no digits
  // The range starts at the third character: 100 in base 36 is 1296 units, so 129600 m. A code too
  // short to have one gives 0.
  EXPECT_DOUBLE_EQ(GetRange("00100"), 129600);
  EXPECT_DOUBLE_EQ(GetRange("00ZZZZ"), 46655 * 100.0);  // three characters at most
  EXPECT_DOUBLE_EQ(GetRange("00"), 0);
  EXPECT_DOUBLE_EQ(GetRange("0"), 0);
  EXPECT_DOUBLE_EQ(GetRange(""), 0);
  EXPECT_DOUBLE_EQ(GetTeammateRangeFromRef("AB12"), GetRange("AB12"));
  EXPECT_DOUBLE_EQ(GetTeammateBearingFromRef("AB12"), GetBearing("AB12"));
  // Asked for five characters, it stops at the end of the text after two.
  EXPECT_DOUBLE_EQ(GetValueFromTeamCode("Z0", 5), 35 * 36);
}

// Every bearing character pair and a spread of ranges come back as they were.
TEST(TeamCodeText, DecodedCodesEncodeToTheSameCharacters) {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // All 1296 bearings are tried because encoding cuts down: a decoded value a rounding error too
  // low would come back as the unit below.
  for (int b = 0; b < 1296; ++b) {
    // Three characters at most, as that is all GetRange reads, and no leading zeros, which the
    // encoder would not write back.
    for (const char* range : {"0", "1A", "ZZZ", "100"}) {
      const std::string code = std::string{digits[b / 36], digits[b % 36]} + range;
      EXPECT_EQ(Code(GetBearing(code.c_str()), GetRange(code.c_str())), code);
    }
  }
}

TEST(TeamCodeText, PartnerVector) {
  struct Case {
    // The expected bearing leads from the mate's position to the own one: own 1000 m north and
    // mate 1000 m east of the reference give 315, north-west.
    double ownBear, ownDist, mateBear, mateDist, bear, dist;
  } cases[] = {
      {0, 1000, 90, 1000, 315, std::sqrt(2.0) * 1000},
      {90, 500, 90, 1500, 270, 1000},
      {180, 2000, 0, 1000, 180, 3000},
      {45, 700, 45, 700, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start outside the valid range, so an output left unwritten fails the checks.
    double bear = -1, dist = -1;
    CalcTeamMatePos(c.ownBear, c.ownDist, c.mateBear, c.mateDist, &bear, &dist);
    EXPECT_NEAR(dist, c.dist, 1e-6);
    // Two equal positions have no direction between them; there the bearing need only lie in [0,
    // 360).
    if (c.dist > 0) {
      EXPECT_NEAR(BearingDiff(bear, c.bear), 0, 1e-9);
    }
    EXPECT_GE(bear, 0);
    EXPECT_LT(bear, 360);
  }
}

class TeamCode : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(TeamCodeRefWaypoint);
    saved_.Save(TeammateCodeValid);
    saved_.Save(earth_model_wgs84);
    // The reference positions are on the ellipsoid and agree to these tolerances only with the
    // same earth model.
    earth_model_wgs84 = true;
    // An array cannot be assigned, so GlobalsSaver cannot hold it; it is copied by hand here and
    // back in TearDown.
    std::memcpy(savedCode_, TeammateCode, sizeof savedCode_);
    zv::SetClockSource(&clock_);
    ResetTeamCodeState();
    zvtest::PopEvents();
  }
  void TearDown() override {
    // The clock is a member of the fixture and must not stay installed once the fixture is gone.
    zv::SetClockSource(nullptr);
    std::memcpy(TeammateCode, savedCode_, sizeof savedCode_);
    ResetTeamCodeState();
    FlightComputerTest::TearDown();
  }
  void Partner(const char* code) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CopyTruncateString(TeammateCode, code);
    TeammateCodeValid = true;
  }
  void Steps() {
    CalculateOwnTeamCode(basic_.get(), calc_.get());
    CalculateTeammateBearingRange(basic_.get(), calc_.get());
  }
  // Returns a copy taken under the task lock, so callers can compare it without holding the lock.
  WAYPOINT Mate() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    return WayPointList[RESWP_TEAMMATE];
  }

  zv::ManualClock clock_;
  char savedCode_[10];
};

TEST_F(TeamCode, OwnCodeAndPartnerPositionMatchGeodSolve) {
  std::ifstream ref(zvtest::FixturePath("calc/teamcode_positions.txt"));
  ASSERT_TRUE(ref.good());
  std::string line;
  int rows = 0;
  while (std::getline(ref, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double rlat, rlon, glat, glon, dist, azi, mbear, mdist, mlat, mlon;
    std::string code, own;
    // The distance and azimuth are read just to reach the columns behind them.
    ASSERT_TRUE(in >> rlat >> rlon >> glat >> glon >> code >> own >> dist >> azi >> mbear >> mdist >> mlat >> mlon)
        << line;
    ClearWaypointsAndTask();
    TeamCodeRefWaypoint = AddPoint("REF", rlat, rlon, 300);
    Partner(code.c_str());
    // The clock stands still between rows, so without the reset the ten-second hold would keep the
    // first row's own code.
    ResetTeamCodeState();
    Place(glat, glon, 1234);
    Steps();
    EXPECT_STREQ(calc_->OwnTeamCode, own.c_str()) << line;
    EXPECT_NEAR(BearingDiff(calc_->TeammateBearing, mbear), 0, 1e-6) << line;
    EXPECT_NEAR(calc_->TeammateRange, mdist, 1e-3) << line;
    EXPECT_NEAR(TeammateLatitude, mlat, 1e-8) << line;
    EXPECT_NEAR(BearingDiff(TeammateLongitude, mlon), 0, 1e-8) << line;
    const WAYPOINT mate = Mate();
    EXPECT_EQ(mate.Latitude, TeammateLatitude);
    EXPECT_EQ(mate.Longitude, TeammateLongitude);
    // A team code carries no height; the partner point gets the glider's own.
    EXPECT_EQ(mate.Altitude, 1234);
    ++rows;
  }
  // Guards against a file of comments alone, which would pass without a single comparison.
  EXPECT_GE(rows, 8);
}

TEST_F(TeamCode, WithoutPartnerCodeThePartnerPointIsEmpty) {
  TeamCodeRefWaypoint = AddPoint("REF", 46.0, 8.0, 300);
  Partner("I04J");
  Place(46.1, 8.1, 900);
  Steps();
  // Shows that the point was filled before, so the invalid values below come from the second run.
  ASSERT_NE(Mate().Latitude, RESWP_INVALIDNUMBER);
  TeammateCodeValid = false;
  Steps();
  EXPECT_EQ(calc_->TeammateBearing, 0);
  EXPECT_EQ(calc_->TeammateRange, 0);
  const WAYPOINT mate = Mate();
  EXPECT_EQ(mate.Latitude, RESWP_INVALIDNUMBER);
  EXPECT_EQ(mate.Longitude, RESWP_INVALIDNUMBER);
  EXPECT_EQ(mate.Altitude, RESWP_INVALIDNUMBER);
}

// A reference that is not a waypoint of the list (a stale index, none) leaves
// the codes and the partner point alone.
TEST_F(TeamCode, OnlyAValidReferenceGivesCodes) {
  AddPoint("REF", 46.0, 8.0, 300);
  Partner("I04J");
  Place(46.1, 8.1, 900);
  std::strcpy(calc_->OwnTeamCode, "KEEP");
  calc_->TeammateRange = 42;
  for (int ref : {-1, 20, 1000}) {
    TeamCodeRefWaypoint = ref;
    // Without this the ten-second hold, not the bad reference, could be what leaves the own code
    // unchanged.
    ResetTeamCodeState();
    Steps();
    EXPECT_STREQ(calc_->OwnTeamCode, "KEEP") << ref;
    EXPECT_EQ(calc_->TeammateRange, 42) << ref;
    EXPECT_EQ(Mate().Latitude, RESWP_INVALIDNUMBER) << ref;
  }
}

TEST_F(TeamCode, OwnCodeAtMostEveryTenSeconds) {
  TeamCodeRefWaypoint = AddPoint("REF", 46.0, 8.0, 300);
  double lat, lon;
  FindLatitudeLongitude(46.0, 8.0, 10, 1000, &lat, &lon);
  Place(lat, lon, 900);
  Steps();
  // 1000 m is 10 units, the digit A; 2000 m is 20 units, the digit K.
  EXPECT_STREQ(calc_->OwnTeamCode, "10A");
  FindLatitudeLongitude(46.0, 8.0, 10, 2000, &lat, &lon);
  Place(lat, lon, 900);
  clock_.AdvanceMS(9999);
  Steps();
  EXPECT_STREQ(calc_->OwnTeamCode, "10A");
  clock_.AdvanceMS(1);
  Steps();
  EXPECT_STREQ(calc_->OwnTeamCode, "10K");
}

// The partner 4 km north of the reference, the glider moving along the
// meridian: the event once below 100 m, again only after more than 300 m.
TEST_F(TeamCode, PartnerEventOnceUntilSeparated) {
  TeamCodeRefWaypoint = AddPoint("REF", 46.0, 8.0, 300);
  Partner("0014");  // bearing 0, 40 units of 100 m
  // At 250 m the event is not yet armed again, so 50 m stays silent; 301 m arms it and 80 m
  // reports. The side does not matter: -400 arms it and -10 reports.
  struct Step {
    double offset;  // metres north of the partner
    bool event;
  } steps[] = {{500, false}, {99, true}, {20, false}, {250, false}, {50, false},
               {301, false}, {80, true}, {-60, false}, {-400, false}, {-10, true}};
  for (const Step& s : steps) {
    double lat, lon;
    FindLatitudeLongitude(46.0, 8.0, 0, 4000 + s.offset, &lat, &lon);
    Place(lat, lon, 900);
    Steps();
    EXPECT_NEAR(calc_->TeammateRange, std::fabs(s.offset), 0.01) << s.offset;
    // Emptied at every step, so an event is charged to the step that raised it and a second one
    // would fail the comparison.
    const std::vector<int> events = zvtest::PopEvents();
    EXPECT_EQ(events, s.event ? std::vector<int>{GCE_TEAM_POS_REACHED} : std::vector<int>{}) << s.offset;
  }
}

}  // namespace
