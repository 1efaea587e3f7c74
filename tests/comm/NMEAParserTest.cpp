/*
 * Feeds complete sentences to the parser and checks what reaches the record, the parser's own
 * status and the event that wakes the calculation. Feed adds the checksum to a body and passes it
 * on with the record; the tests then look at info, parser or Woken. Part of the state is global
 * (settings, the count of days, the event), so the fixture resets it before each of its tests.
 * Times do not fall within a test unless that is its subject, since a step back is refused. The
 * last tests call the field, number and time functions directly.
 */
#include "comm/NMEAParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "comm/BaroSource.h"
#include "comm/CommTestSupport.h"
#include "core/GlobalsState.h"
#include "navdb/Geoid.h"

namespace {

// "$body*hh\n" as the line assembly hands it on.
std::string Line(const std::string& body) {
  std::string s = commtest::Sentence(body);
  // Sentence ends in CR LF, while the line assembly hands on LF alone.
  s.erase(s.size() - 2);
  return s + "\n";
}

class Parser : public commtest::CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    // The day count lives outside the parser object and would carry over from the test before.
    ResetNMEATimeState();
    parser._Reset();
    DevIsCondor = false;
    UseGeoidSeparation = false;
    GPSAltitudeOffset = 0;
    AircraftCategory = 0;
    trackbearingminspeed = 1;
    info = NMEA_INFO{};
    // Starts as if without a fix, so a test can see a good sentence clear it.
    info.NAVWarning = true;
    // Takes a wake-up left by an earlier test, which would make the first Woken true.
    while (dataTriggerEvent.tryWait(0)) {
    }
  }
  void TearDown() override {
    CloseGeoid();
    CommTest::TearDown();
  }
  bool Feed(const std::string& body) { return parser.ParseNMEAString_Internal(Line(body).c_str(), &info); }
  // Asking consumes the event, so a second call is true only after another wake-up.
  static bool Woken() { return dataTriggerEvent.tryWait(0); }

  NMEAParser parser;
  NMEA_INFO info;
};

const std::string kGGA = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kRMC = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";

TEST_F(Parser, GgaWritesPositionAltitudeAndSatellites) {
  EXPECT_TRUE(Feed(kGGA));
  // 4807.038 is 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.1173. Likewise 01131.000 is 11
  // + 31 / 60.
  EXPECT_NEAR(info.Latitude, 48.1173, 1e-9);
  EXPECT_NEAR(info.Longitude, 11.516666666666667, 1e-9);
  EXPECT_NEAR(info.Altitude, 545.4, 1e-9);
  EXPECT_EQ(info.SatellitesUsed, 8);
  EXPECT_FALSE(info.NAVWarning);
  EXPECT_EQ(info.Hour, 12);
  EXPECT_EQ(info.Minute, 35);
  EXPECT_EQ(info.Second, 19);
  EXPECT_DOUBLE_EQ(info.Time, 12 * 3600 + 35 * 60 + 19);
  EXPECT_TRUE(Woken());  // GGA without RMC wakes at once
}

TEST_F(Parser, ChecksumIsRequiredOnlyWhileCheckSumIsOn) {
  // The sum of this sentence is 47h, so 00 is wrong. With CheckSum off, both a wrong and a missing
  // value pass.
  const std::string bad = "$" + kGGA + "*00\n";
  EXPECT_FALSE(parser.ParseNMEAString_Internal(bad.c_str(), &info));
  EXPECT_EQ(info.Latitude, 0);
  CheckSum = false;
  EXPECT_TRUE(parser.ParseNMEAString_Internal(bad.c_str(), &info));
  EXPECT_NEAR(info.Latitude, 48.1173, 1e-9);
  const std::string none = "$" + kGGA + "\n";
  EXPECT_TRUE(parser.ParseNMEAString_Internal(none.c_str(), &info));
}

TEST_F(Parser, InvalidFixesLeaveThePosition) {
  // Values that no sentence below carries, so a stored coordinate would show. The times rise from
  // case to case, or a later one could be refused for its clock instead of its own fault.
  info.Latitude = 1;
  info.Longitude = 2;
  struct {
    const char* name;
    std::string body;
  } const cases[] = {
      {"fix quality 0", "GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"},
      {"fix quality 6 (estimated)", "GPGGA,123520,4807.038,N,01131.000,E,6,08,0.9,545.4,M,46.9,M,,"},
      {"position 0,0", "GPGGA,123521,0000.000,N,00000.000,E,1,08,0.9,545.4,M,46.9,M,,"},
      {"RMC status V", "GPRMC,123522,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"},
      {"RMC position 0,0", "GPRMC,123523,A,0000.000,N,00000.000,E,022.4,084.4,230394,003.1,W"},
      {"too few GGA fields", "GPGGA,123524,4807.038,N,01131.000,E,1,08,0.9,545.4"},
      {"too few RMC fields", "GPRMC,123525,A,4807.038,N,01131.000,E,022.4"},
  };
  for (const auto& c : cases) {
    Feed(c.body);
    EXPECT_EQ(info.Latitude, 1) << c.name;
    EXPECT_EQ(info.Longitude, 2) << c.name;
  }
  EXPECT_TRUE(info.NAVWarning);
}

TEST_F(Parser, RmcWithStatusVStoresTheTimeButNotThePosition) {
  EXPECT_TRUE(Feed("GPRMC,101010,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_TRUE(info.NAVWarning);
  EXPECT_EQ(info.Latitude, 0);
  EXPECT_EQ(info.Hour, 10);
  EXPECT_EQ(info.Day, 23);
  EXPECT_EQ(info.Month, 3);
  // Two digits of year count from 2000, so 94 gives 2094.
  EXPECT_EQ(info.Year, 2094);
}

TEST_F(Parser, RmcWritesSpeedTrackAndDate) {
  EXPECT_TRUE(Feed(kRMC));
  EXPECT_NEAR(info.Latitude, 48.1173, 1e-9);
  // 0.5144 turns knots into metres per second: 22.4 knots are about 11.52 m/s.
  EXPECT_NEAR(info.Speed, 22.4 * 0.5144, 1e-9);
  EXPECT_NEAR(info.TrackBearing, 84.4, 1e-9);
  EXPECT_EQ(info.SatellitesUsed, -1);  // valid fix, no GGA to count satellites
  EXPECT_TRUE(Woken());
}

TEST_F(Parser, RmcWithoutDateIsUsedOnlyForCondor) {
  const std::string noDate = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,,003.1,W";
  // Taken but without effect: the answer is true while neither position nor time is stored.
  EXPECT_TRUE(Feed(noDate));
  EXPECT_EQ(info.Latitude, 0);
  EXPECT_EQ(info.Time, 0);
  DevIsCondor = true;
  EXPECT_TRUE(Feed(noDate));
  EXPECT_NEAR(info.Latitude, 48.1173, 1e-9);
  EXPECT_GT(info.Time, 0);
}

TEST_F(Parser, ImpossibleDatesAreNotStored) {
  // Day 32, month 13, day 0 and a letter in the month.
  for (const char* date : {"320394", "231394", "000394", "23x394"}) {
    Feed("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4," + std::string(date) + ",003.1,W");
    EXPECT_EQ(info.Day, 0) << date;
    EXPECT_EQ(info.Month, 0) << date;
  }
  EXPECT_NE(RunLog().find("invalid or null DATE"), std::string::npos);
}

TEST_F(Parser, OnlyTheSecondSentenceOfAFixWakesTheCalculation) {
  Feed(kGGA);
  Feed(kRMC);
  // Consumes the wake-ups of the first pair. From here the parser has seen both sentences, so a
  // GGA leaves the waking to the RMC of the same second.
  ASSERT_TRUE(Woken());
  Feed("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  EXPECT_FALSE(Woken());
  Feed("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  EXPECT_TRUE(Woken());
}

TEST_F(Parser, TalkerDoesNotMatter) {
  EXPECT_TRUE(Feed("GNRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W"));
  EXPECT_NEAR(info.Latitude, -48.1173, 1e-9);
  EXPECT_NEAR(info.Longitude, -11.516666666666667, 1e-9);
}

TEST_F(Parser, OnlyTheActiveGpsSourceMovesTheGlider) {
  // The sentences still count as understood and update the parser's own status, but info stays
  // without a position.
  parser.activeGPS = false;
  EXPECT_TRUE(Feed(kGGA));
  EXPECT_TRUE(Feed(kRMC));
  EXPECT_EQ(info.Latitude, 0);
  EXPECT_TRUE(parser.gpsValid);
  EXPECT_TRUE(parser.connected);
  EXPECT_EQ(parser.nSatellites, 8);
}

TEST_F(Parser, MidnightWithTheNextDateCountsOn) {
  Feed("GPRMC,235959,A,4807.038,N,01131.000,E,022.4,084.4,300624,003.1,W");
  EXPECT_DOUBLE_EQ(info.Time, 86399);
  Feed("GPRMC,000000,A,4807.038,N,01131.000,E,022.4,084.4,010724,003.1,W");
  // 23:59:59 is second 86399. The date moves on by a day, here across the end of a month, so
  // midnight becomes 86400 rather than 0.
  EXPECT_DOUBLE_EQ(info.Time, 86400);
  Feed("GPRMC,000001.50,A,4807.038,N,01131.000,E,022.4,084.4,010724,003.1,W");
  EXPECT_DOUBLE_EQ(info.Time, 86401.5);
}

// A receiver without a date (GGA only) passes midnight too: the time goes on
// as the next day, also once a date comes; a small step back is still a reset.
TEST_F(Parser, MidnightWithoutADateCountsOn) {
  struct Step {
    const char* body;
    double time;
  } steps[] = {
      {"GPGGA,235958,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 86398},
      {"GPGGA,235959,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 86399},
      {"GPGGA,000001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 86401},
      {"GPGGA,000002,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 86402},
      {"GPRMC,000003,A,4807.038,N,01131.000,E,022.4,084.4,010724,003.1,W", 86403},
      {"GPRMC,000004,A,4807.038,N,01131.000,E,022.4,084.4,010724,003.1,W", 86404},
  };
  // 000001 is second 1 plus the 86400 of one passed midnight. The first date, at 000003, must
  // neither drop that day nor add another.
  for (const Step& s : steps) {
    EXPECT_TRUE(Feed(s.body)) << s.body;
    EXPECT_DOUBLE_EQ(info.Time, s.time) << s.body;
  }
  EXPECT_EQ(RunLog().find("Master Time Reset"), std::string::npos);
}

TEST_F(Parser, TimeGoingBackIsNotStoredAndRestartsTheDays) {
  Feed("GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  const double t = info.Time;
  // Differs from the latitude in the sentence, so a write by the refused one would show.
  info.Latitude = 5;
  // An hour back is refused whole and resets StartDay. The next sentence is then accepted at 11 *
  // 3600 + 1 = 39601, below the 43200 still stored.
  EXPECT_FALSE(Feed("GPRMC,110000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_DOUBLE_EQ(info.Time, t);
  EXPECT_EQ(info.Latitude, 5);
  EXPECT_EQ(StartDay, -1);
  EXPECT_NE(RunLog().find("Master Time Reset"), std::string::npos);
  // The next fix counts from there.
  EXPECT_TRUE(Feed("GPRMC,110001,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_DOUBLE_EQ(info.Time, 11 * 3600 + 1);
}

TEST_F(Parser, AltitudeOffsetAndGeoidSeparation) {
  GPSAltitudeOffset = 12500;  // thousandths of a metre
  Feed("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,1000,F,,,,");
  // 1000 feet / 3.281 are about 304.79 m, and the offset adds 12.5.
  EXPECT_NEAR(info.Altitude, 1000 / 3.281 + 12.5, 1e-9);
  OpenGeoid();
  UseGeoidSeparation = true;
  Feed("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,");
  // The separation field was empty, so the looked-up value is subtracted here in addition to the
  // offset.
  EXPECT_NEAR(info.Altitude, 545.4 + 12.5 - LookupGeoidSeparation(info.Latitude, info.Longitude), 1e-9);
  // A receiver that gives the separation is not corrected.
  Feed("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  EXPECT_NEAR(info.Altitude, 545.4 + 12.5, 1e-9);
}

TEST_F(Parser, TheFourthPgrmzIsTheFirstUsed) {
  // The first three sentences do not make the altitude available, so a test that needs it from
  // PGRMZ has to feed at least four.
  for (int i = 0; i < 3; ++i) {
    Feed("PGRMZ,1000,F,2");
    EXPECT_FALSE(parser.RMZAvailable) << i;
  }
  Feed("PGRMZ,1000,F,2");
  EXPECT_TRUE(parser.RMZAvailable);
  EXPECT_TRUE(info.BaroAltitudeAvailable);
  Feed("PGRMZ,500,M,2");
  EXPECT_NEAR(parser.RMZAltitude, info.BaroAltitude, 1e-9);
}

TEST_F(Parser, HeadingAirspeedAndVario) {
  Feed("HCHDG,123.4,,,,");
  EXPECT_TRUE(info.MagneticHeadingAvailable);
  EXPECT_DOUBLE_EQ(info.MagneticHeading, 123.4);
  // Cleared by hand, so that storing a damaged heading would set it again; the value itself must
  // stay at the last good one.
  info.MagneticHeadingAvailable = false;
  for (const char* damaged : {"HCHDG,361,,,,", "HCHDG,,,,,", "HCHDG,x,,,,", "HCHDG,nan,,,,"}) {
    Feed(damaged);
    EXPECT_FALSE(info.MagneticHeadingAvailable) << damaged;
    EXPECT_DOUBLE_EQ(info.MagneticHeading, 123.4) << damaged;
  }

  Feed("PTAS1,220,,3000,45");
  // The vario field has 200 as its zero and counts tenths of a knot: 220 is 2 knots, and 2 / 1.944
  // equals 20 / 19.44, about 1.03 m/s.
  EXPECT_NEAR(info.Vario, 20 / 19.44, 1e-9);
  EXPECT_NEAR(info.TrueAirspeed, 45 / 1.944, 1e-9);
  EXPECT_TRUE(info.VarioAvailable);
  EXPECT_TRUE(info.AirspeedAvailable);
  EXPECT_TRUE(parser.TASAvailable);

  Feed("PZVAS,255");
  // The field counts tenths, so 255 is 25.5. The 5 below would be 0.5, but such a low value sets
  // both airspeeds to zero.
  EXPECT_DOUBLE_EQ(info.IndicatedAirspeed, 25.5);
  Feed("PZVAS,5");
  EXPECT_EQ(info.IndicatedAirspeed, 0);
  EXPECT_EQ(info.TrueAirspeed, 0);
}

TEST_F(Parser, VtgGivesSpeedOnlyWithoutRmc) {
  Feed(kGGA);
  AircraftCategory = 2;  // car: track from VTG
  EXPECT_TRUE(Feed("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_NEAR(info.Speed, 5.5 * 0.5144, 1e-9);
  EXPECT_NEAR(info.TrackBearing, 54.7, 1e-9);
  Feed(kRMC);
  // Once RMC has come, its speed has priority: VTG is refused and the 22.4 knots stay.
  EXPECT_FALSE(Feed("GPVTG,100.0,T,034.4,M,001.0,N,010.2,K"));
  EXPECT_NEAR(info.Speed, 22.4 * 0.5144, 1e-9);
}

TEST_F(Parser, NumbersOutOfRangeNeverReachTheRecord) {
  // A latitude of 1e300 spoils the whole fix. In the next sentence the position is good, but 1e400
  // is too large for a double, so the speed stays 0.
  Feed("GPRMC,123519,A,1e300,N,01131.000,E,1e400,nan,230394,,");
  EXPECT_TRUE(info.NAVWarning);
  EXPECT_EQ(info.Latitude, 0);
  Feed("GPRMC,123520,A,4807.038,N,01131.000,E,1e400,nan,230394,,");
  EXPECT_EQ(info.Speed, 0);
  Feed("GPGGA,123521,4807.038,N,01131.000,E,1,99999999999999999999,0.9,1e400,M,,M,,");
  // A satellite count too large for an integer is held at 16.
  EXPECT_EQ(info.SatellitesUsed, 16);
  Feed("GPGGA,123522,-1e308,S,1e308,W,1,08,0.9,inf,F,,M,,");
  Feed("PTAS1,nan,,inf,1e999");
  Feed("PTAS1,220,,-1e300,45");  // an altitude whose pressure overflows
  // Finite numbers no instrument sends: nothing beyond the integers of the
  // altitude and distance checks.
  for (int i = 0; i < 4; ++i) Feed("PGRMZ,-99999999999,F,2");
  Feed("GPGGA,123523,4807.038,N,01131.000,E,1,08,0.9,-1e19,M,,M,,");
  Feed("GPRMC,123523,A,4807.038,N,01131.000,E,1e300,084.4,230394,,");
  Feed("PZVAS,1e300");
  Feed("PZVAS,1e999");
  Feed("HCHDG,nan");
  for (double v : {info.Latitude, info.Longitude, info.Altitude, info.Speed, info.TrackBearing, info.Vario,
                   info.TrueAirspeed, info.IndicatedAirspeed, info.BaroAltitude, info.MagneticHeading}) {
    EXPECT_TRUE(std::isfinite(v));
    // The limit lies below 2^31 - 1 = 2147483647, so converting such a value to a 32-bit int stays
    // defined.
    EXPECT_LT(std::fabs(v), 2e9);
  }
  // The position of the good sentences survives the absurd ones.
  EXPECT_NEAR(info.Latitude, 48.1173, 1e-9);
}

TEST_F(Parser, SentencesOfNoUseAreNotTaken) {
  // GSA is recognised; GLL is not, though it carries a position.
  EXPECT_TRUE(Feed("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  EXPECT_FALSE(Feed("GPGLL,4916.45,N,12311.12,W,225444,A"));
  EXPECT_FALSE(Feed("GPXYZ,1,2,3"));
  EXPECT_FALSE(Feed("PABCD,1,2,3"));
  // Has neither dollar sign nor checksum. The line after it has the right sum, A being 41h, but is
  // too short.
  EXPECT_FALSE(parser.ParseNMEAString_Internal("GPGGA,123519,4807.038,N\n", &info));
  EXPECT_FALSE(parser.ParseNMEAString_Internal("$A*41\n", &info));
}

TEST(NMEAFields, ExtractParametersSplitsAtCommasUpToTheStar) {
  char buf[NMEA_BUF_SIZE];
  char* p[MAX_NMEA_PARAMS];
  // The empty third field keeps its place, so the fields behind it do not shift; the text from the
  // star on is cut off.
  size_t n = NMEAParser::ExtractParameters("$GPGGA,1,,3*47\n", buf, p, MAX_NMEA_PARAMS);
  ASSERT_EQ(n, 4u);
  EXPECT_STREQ(p[0], "$GPGGA");
  EXPECT_STREQ(p[1], "1");
  EXPECT_STREQ(p[2], "");
  EXPECT_STREQ(p[3], "3");

  std::string many = "$T";
  // $T and 40 numbers make 41 fields, one more than the pointer array holds.
  for (int i = 1; i <= 40; ++i) many += "," + std::to_string(i);
  n = NMEAParser::ExtractParameters(many.c_str(), buf, p, MAX_NMEA_PARAMS);
  ASSERT_EQ(n, 40u);  // 39 commas make 40 fields; the 41st is dropped
  EXPECT_STREQ(p[39], "39");

  n = NMEAParser::ExtractParameters("$T,a\r\n", buf, p, MAX_NMEA_PARAMS);
  ASSERT_EQ(n, 2u);
  EXPECT_STREQ(p[1], "a");
}

TEST(NMEAFields, ValidateAndExtractRefusesShortAndLongLines) {
  // Off so that length alone decides: counting the LF, 6 characters are refused and 7 pass. The
  // test turns it on again itself, as it has no fixture to do so.
  CheckSum = false;
  char buf[NMEA_BUF_SIZE];
  char* p[MAX_NMEA_PARAMS];
  EXPECT_EQ(NMEAParser::ValidateAndExtract("$ABCD\n", buf, NMEA_BUF_SIZE, p, MAX_NMEA_PARAMS), 0u);
  EXPECT_EQ(NMEAParser::ValidateAndExtract("$ABCDE\n", buf, NMEA_BUF_SIZE, p, MAX_NMEA_PARAMS), 1u);
  const std::string tooLong = "$" + std::string(NMEA_BUF_SIZE, 'x');
  EXPECT_EQ(NMEAParser::ValidateAndExtract(tooLong.c_str(), buf, NMEA_BUF_SIZE, p, MAX_NMEA_PARAMS), 0u);
  CheckSum = true;
  EXPECT_EQ(NMEAParser::ValidateAndExtract("$ABCDE,1\n", buf, NMEA_BUF_SIZE, p, MAX_NMEA_PARAMS), 0u);
}

TEST(NMEAFields, ExtractParameterTakesOneFieldWithinTheDestination) {
  // Room for three characters and the NUL, so $PFLAU is cut to $PF and abcdef to abc. The star
  // separates fields here, which makes 5F field 4; an index outside the line gives an empty text.
  char small[4];
  struct {
    int field;
    const char* expect;
  } const cases[] = {{0, "$PF"}, {1, "12"}, {2, ""}, {3, "abc"}, {4, "5F"}, {5, ""}, {-1, ""}};
  for (const auto& c : cases) {
    NMEAParser::ExtractParameter("$PFLAU,12,,abcdef*5F\n", small, c.field);
    EXPECT_STREQ(small, c.expect) << c.field;
  }
}

TEST(NMEAFields, NumbersAndHemispheres) {
  EXPECT_NEAR(MixedFormatToDegrees(4807.038), 48.1173, 1e-12);
  // Longitudes have three digits of degrees: 123 + 11.12 / 60.
  EXPECT_NEAR(MixedFormatToDegrees(12311.12), 123.18533333333333, 1e-12);
  EXPECT_EQ(NorthOrSouth(10, 'S'), -10);
  EXPECT_EQ(NorthOrSouth(10, 'N'), 10);
  EXPECT_EQ(EastOrWest(10, 'W'), -10);
  EXPECT_EQ(EastOrWest(10, 'E'), 10);
  EXPECT_FALSE(NAVWarn('A'));
  EXPECT_TRUE(NAVWarn('V'));
  EXPECT_NEAR(NMEAParser::ParseAltitude("3281", "F"), 1000, 1e-9);
  EXPECT_NEAR(NMEAParser::ParseAltitude("3281", "f"), 1000, 1e-9);
  EXPECT_DOUBLE_EQ(NMEAParser::ParseAltitude("100.5", "M"), 100.5);
  // A missing number or unit gives 0 instead of a read through null.
  EXPECT_EQ(NMEAParser::ParseAltitude(nullptr, "M"), 0);
  EXPECT_EQ(NMEAParser::ParseAltitude("1", nullptr), 0);
}

TEST(NMEATime, KeepsFieldsThatAreNotDigits) {
  ResetNMEATimeState();
  NMEA_INFO info;
  info.Hour = 7;
  info.Minute = 8;
  info.Second = 9;
  int start = -1;
  // The hour is not made of digits, so the record's 7 stays, while 30 and 00 replace 8 and 9: 7 *
  // 3600 + 30 * 60 = 27000. The empty text further down then keeps all three.
  EXPECT_DOUBLE_EQ(TimeModify("xx3000", &info, start), 7 * 3600 + 30 * 60);
  EXPECT_EQ(info.Hour, 7);
  EXPECT_DOUBLE_EQ(TimeModify("", &info, start), 7 * 3600 + 30 * 60);
}

}  // namespace
