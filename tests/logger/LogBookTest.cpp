/*
 * Checks what UpdateLogBook writes into the text book, the CSV table and the list, by reading the
 * files back and comparing their text. The fixture sets up one landed glider flight in basic and
 * calc, and each test changes a few fields, makes an entry and looks for the lines that should or
 * should not be there. ResetLogBook clears the text book and the list but not the table, so tests
 * that need a new table delete it themselves. The contest distances come from the global
 * CContestMgr, which has to be fed before the entry is made and reset afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LoggerTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "core/Units.h"
#include "logger/LogBook.h"
#include "calc/ContestTestSupport.h"
#include "calc/contest/ContestMgr.h"
#include "lib/math/Geodesy.h"

namespace {

class LogBook : public LoggerTest {
protected:
  void SetUp() override {
    LoggerTest::SetUp();
    LoadEnglishTexts();
    // Shows that the texts are loaded. With empty labels, searches for a label would match almost
    // anywhere or miss for the wrong reason.
    ASSERT_STRNE(MsgToken(1755), "");
    // No contest result of an earlier flight.
    CContestMgr::Instance().Reset(100);
    basic = std::make_unique<NMEA_INFO>();
    calc = std::make_unique<DERIVED_INFO>();
    basic->Year = 2024;
    basic->Month = 5;
    basic->Day = 17;
    basic->Hour = 14;
    basic->Minute = 5;
    // The landing time is expected as take-off plus flight time: 37800 + 8107 = 45907 s, or
    // 12:45:07 UTC and 13:45:07 with the offset of 3600 s. The 14:05 in basic appears only in the
    // entry's heading.
    calc->TakeOffTime = 10 * 3600 + 30 * 60;  // 10:30:00 UTC
    calc->FlightTime = 2 * 3600 + 15 * 60 + 7;
    calc->MaxAltitude = 2345;
    calc->MaxHeightGain = 1200;
    calc->Odometer = 901600;  // 901.6 km: the books must not read 902 and 901
    // The comma and the quotes make the table quote this field; the list shows the name as it is.
    strcpy(PilotName_Config, "Jo, \"the\" pilot");
    strcpy(AircraftRego_Config, "D-1234");
    strcpy(AircraftType_Config, "LS8");
    strcpy(TAKEOFFWP_Name, "Lasham");
    strcpy(LANDINGWP_Name, "Home, field");
    AircraftCategory = umGlider;
    UTCOffset = 3600;
  }
  void TearDown() override {
    UnloadTexts();
    LoggerTest::TearDown();
  }
  std::string Book(const char* name) { return zvtest::ReadWholeFile(loggerFile(name)); }
  std::unique_ptr<NMEA_INFO> basic;
  std::unique_ptr<DERIVED_INFO> calc;
};

}  // namespace

TEST_F(LogBook, LandedFlightInAllThreeBooks) {
  UpdateLogBook(*basic, *calc, true);
  const std::string txt = Book("LOGBOOK.TXT");
  // rfind with position 0 can match only at the very start, so this tests how the book begins.
  EXPECT_EQ(txt.rfind("### AUTO-GENERATED LOGBOOK (ENCODED IN UTF-8)\n###\n[2024-05-17  @14:05]\n", 0), 0u) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(680)) + ":  11:30:00  (UTC 10:30)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(386)) + ":  13:45:07  (UTC 12:45)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(306)) + ": 2:15:07\n"), std::string::npos) << txt;
  // The odometer leaves out circling, and says so; rounded as in the table.
  EXPECT_STREQ(MsgToken(1951), "Odometer (circling not counted)");
  // Rounds to the nearest unit: in kilometres 901.6 becomes 902, where cutting off would give 901.
  EXPECT_NE(txt.find(std::string(MsgToken(1951)) + ": " + std::to_string(std::lround(901600 * DISTANCEMODIFY)) + " " +
                     Units::GetDistanceName() + "\n"),
            std::string::npos)
      << txt;

  const std::string csv = Book("LOGBOOK.CSV");
  const std::string head =
      "Year,Month,Day,Pilot,AircraftRego,AircraftType,TakeoffTime,TakeoffUTC,TakeOffLocation,LandingTime,"
      "LandingUTC,LandingLocation,TowingTime,TowingAltitude,AltUnits,TotalFlyTime,Odometer,OLCdist,DistUnits\n";
  // The whole file is compared, so an added or moved column fails here. No free flight start is
  // set, so the towing time is empty and its altitude 0; "---" stands for the missing contest
  // result.
  EXPECT_EQ(csv, head + "2024,05,17,\"Jo, \"\"the\"\" pilot\",D-1234,LS8,11:30:00,10:30:00,Lasham,13:45:07,12:45:07,"
                        "\"Home, field\",,0," +
                     std::string(Units::GetAltitudeName()) + ",2:15:07," +
                     std::to_string(std::lround(901600 * DISTANCEMODIFY)) + ",---," +
                     Units::GetDistanceName() + "\n");

  const std::string lst = Book("LOGBOOK.LST");
  EXPECT_NE(lst.find("2024/05/17   2:15:07  D-1234 Jo, \"the\" pilot\n"), std::string::npos) << lst;
  EXPECT_NE(lst.find("  11:30:00  (UTC 10:30)  Lasham\n"), std::string::npos) << lst;

  // A second entry: the list gets its separator, the table no second head.
  UpdateLogBook(*basic, *calc, true);
  EXPECT_NE(Book("LOGBOOK.LST").find("\n________________________________________\n"), std::string::npos);
  // Searching from position 1 steps over the head at the start, so any hit would be a second head.
  EXPECT_EQ(Book("LOGBOOK.CSV").find("Year,", 1), std::string::npos);
}

// With landed false but Flying true an entry is still made. Its landing time is left open in all
// three books, although take-off and flight time would be enough to work one out.
TEST_F(LogBook, ShutdownInFlightLeavesTheLandingUndetermined) {
  calc->Flying = true;
  UpdateLogBook(*basic, *calc, false);
  EXPECT_NE(Book("LOGBOOK.TXT").find(std::string(MsgToken(386)) + ": ??:??:??\n"), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.CSV").find(",???,???,"), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.LST").find("  ???    Home, field\n"), std::string::npos) << Book("LOGBOOK.LST");
}

// Each case gives one reason for making no entry. They can share a folder because no case may
// leave a file behind, and c.what names the one that did.
TEST_F(LogBook, NothingIsEntered) {
  struct Case {
    const char* what;
    unsigned char runMode;
    bool flying, landed;
    double flightTime;
  } cases[] = {
      {"simulator", RUN_SIM, false, true, 100},
      {"no flight time", RUN_FLY, false, true, 0},
      {"shutdown on the ground", RUN_FLY, false, false, 100},
  };
  for (const auto& c : cases) {
    RUN_MODE = c.runMode;
    calc->Flying = c.flying;
    calc->FlightTime = c.flightTime;
    UpdateLogBook(*basic, *calc, c.landed);
    EXPECT_TRUE(LoggerFiles().empty()) << c.what;
  }
}

TEST_F(LogBook, LinesByAircraftCategory) {
  // A release 600 s after take-off must read 0:10:00. The towing altitude in the table is expected
  // as 600 m, which is 900 less 300, converted to the pilot's unit.
  calc->FreeFlightStartTime = calc->TakeOffTime + 600;
  calc->FreeFlightStartQNH = 900;
  calc->FreeFlightStartQFE = 300;
  UpdateLogBook(*basic, *calc, true);
  std::string txt = Book("LOGBOOK.TXT");
  EXPECT_NE(txt.find(std::string(MsgToken(1755)) + ": 0:10:00  @"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.CSV").find(",0:10:00," + std::to_string(static_cast<int>(600 * ALTITUDEMODIFY)) + ","),
            std::string::npos);

  // Clears the glider's entry from the text book; otherwise the searches for absent labels below
  // would find its lines.
  ResetLogBook();
  AircraftCategory = umParaglider;
  // A paraglider has a type and no registration: the type alone, no " ()".
  strcpy(AircraftRego_Config, "");
  strcpy(AircraftType_Config, "PARAGLIDER EN-B");
  UpdateLogBook(*basic, *calc, true);
  txt = Book("LOGBOOK.TXT");
  // The free flight fields are still set from the glider's entry, so it is the category alone that
  // drops this line.
  EXPECT_EQ(txt.find(std::string(MsgToken(1755)) + ":"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos);
  EXPECT_NE(txt.find("pilot\nPARAGLIDER EN-B\n"), std::string::npos) << txt;

  ResetLogBook();
  AircraftCategory = umCar;
  UpdateLogBook(*basic, *calc, true);
  txt = Book("LOGBOOK.TXT");
  // The line that the glider and the paraglider both had is missing for a car.
  EXPECT_EQ(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos) << txt;
  // A car's odometer counts every metre: the plain label.
  EXPECT_NE(txt.find(std::string(MsgToken(1167)) + ": "), std::string::npos) << txt;
  EXPECT_EQ(txt.find(MsgToken(1951)), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1767)) + ": "), std::string::npos);
}

TEST_F(LogBook, ResetKeepsTheTableAndADeletedTableStartsWithItsHead) {
  UpdateLogBook(*basic, *calc, true);
  ResetLogBook();
  // Comparing the whole list also shows that the text book and the list are gone, not just
  // emptied.
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{"LOGBOOK.CSV"});
  zv::filesystem::deleteFile(loggerFile("LOGBOOK.CSV").c_str());
  UpdateLogBook(*basic, *calc, true);
  EXPECT_EQ(Book("LOGBOOK.CSV").rfind("Year,Month,Day,", 0), 0u);
}

TEST_F(LogBook, ABookThatLostItsLastLineEndGetsTheEntryOnItsOwnLine) {
  for (const char* name : {"LOGBOOK.TXT", "LOGBOOK.CSV", "LOGBOOK.LST"}) {
    // Written without a line end, as an editor may leave it; the entry must not run on from this
    // text.
    zvtest::WriteWholeFile(loggerFile(name), "edited by hand");
  }
  UpdateLogBook(*basic, *calc, true);
  // A book that already has content gets no heading and the table no column names, but the list
  // still puts its separator before the entry.
  EXPECT_EQ(Book("LOGBOOK.TXT").rfind("edited by hand\n[2024-05-17  @14:05]\n", 0), 0u);
  EXPECT_EQ(Book("LOGBOOK.CSV").rfind("edited by hand\n2024,05,17,", 0), 0u);
  EXPECT_EQ(Book("LOGBOOK.LST").rfind("edited by hand\n____", 0), 0u);
}

// A comma, a quote or a line break calls for quotes around the field, and quotes inside are
// doubled. An empty field stays empty instead of becoming a pair of quotes.
TEST(CsvField, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(CsvField(""), "");
}

// Flights whose contest results are known from their geodesics, flown at
// 30 m/s with a fix every 4 s: the Classic distance in the text and the
// table, the FAI triangle's line only when the flight closed one; each in
// the pilot's distance unit.
TEST_F(LogBook, ContestDistancesOfKnownFlights) {
  // These settings are global and are put back by hand at the end. The checks in this test are
  // EXPECTs, which do not leave the function, so a failed one does not skip that.
  const bool wgs84 = earth_model_wgs84;
  const unsigned mode = FAI_OptimizerMode, threshold = FAI28_45Threshold;
  const unsigned unit = DistanceUnit_Config;
  earth_model_wgs84 = true;
  FAI_OptimizerMode = 5;
  FAI28_45Threshold = 500000;
  using contesttest::Vertex;
  const contesttest::Triangle t = contesttest::TriangleNamed("classic");
  const Vertex start{46, 8};
  Vertex turn{};
  // Puts the turn point 150 km from the start on a bearing of 45 degrees, so out and back makes
  // the 300000 m expected below.
  FindLatitudeLongitude(start.lat, start.lon, 45, 150000, &turn.lat, &turn.lon);
  struct Flight {
    const char* what;
    std::vector<Vertex> route;
    double classic, fai;  // m; fai 0: no FAI triangle
  } flights[] = {
      {"triangle 100/100/110 km", {t.v[0], t.v[1], t.v[2], t.v[0]}, t.Total(), t.Total()},
      {"out and return 2 x 150 km", {start, turn, start}, 300000, 0},
  };
  CContestMgr& mgr = CContestMgr::Instance();
  for (const Flight& f : flights) {
    std::vector<contesttest::Fix> fixes = contesttest::FlyThrough(f.route);
    contesttest::StayAtFinish(fixes);
    mgr.Reset(100);
    // The fixes go straight to the contest manager and not through calc. One feed serves both
    // units, since only the entry is written anew for each.
    for (const contesttest::Fix& x : fixes) mgr.Add(x.time, x.lat, x.lon, x.alt);
    for (unsigned config : {2u, 1u}) {  // kilometres, nautical miles
      SCOPED_TRACE(std::string(f.what) + (config == 2 ? " in km" : " in nm"));
      DistanceUnit_Config = config;
      // Has to follow each change of DistanceUnit_Config, so that the factor and the unit name
      // used below match it.
      Units::NotifyUnitChanged();
      ResetLogBook();
      // ResetLogBook leaves the table alone, so it is deleted here; each unit then starts with a
      // table of its own.
      zv::filesystem::deleteFile(loggerFile("LOGBOOK.CSV").c_str());
      UpdateLogBook(*basic, *calc, true);

      char line[128];
      const std::string txt = Book("LOGBOOK.TXT");
      // The text book pads the number to five places and the table does not: 300000 m is "  300"
      // here and "300" there, or "  162" and "162" in nautical miles.
      std::snprintf(line, sizeof line, "\n%s: %5.0f %s\n", MsgToken(1455), f.classic * DISTANCEMODIFY,
                    Units::GetDistanceName());
      EXPECT_NE(txt.find(line), std::string::npos) << txt;
      if (f.fai > 0) {
        std::snprintf(line, sizeof line, "\n%s: %5.0f %s\n", MsgToken(1457), f.fai * DISTANCEMODIFY,
                      Units::GetDistanceName());
        EXPECT_NE(txt.find(line), std::string::npos) << txt;
      } else {
        // An out and return closes no FAI triangle, so the label itself must be missing, not just
        // its number.
        EXPECT_EQ(txt.find(std::string(MsgToken(1457)) + ":"), std::string::npos) << txt;
      }

      // OLCdist is the column before the unit, the last one.
      std::snprintf(line, sizeof line, ",%.0f,%s\n", f.classic * DISTANCEMODIFY, Units::GetDistanceName());
      const std::string csv = Book("LOGBOOK.CSV");
      // The leading comma and the final line end pin down the whole column: a longer number ending
      // in the same digits would not match, nor would a row followed by another.
      EXPECT_TRUE(csv.ends_with(line)) << csv;
    }
  }
  // The manager is a single shared object; without this reset later tests would find this flight's
  // distances in their entries.
  mgr.Reset(100);
  DistanceUnit_Config = unit;
  Units::NotifyUnitChanged();
  earth_model_wgs84 = wgs84;
  FAI_OptimizerMode = mode;
  FAI28_45Threshold = threshold;
}
