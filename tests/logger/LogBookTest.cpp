#include <gtest/gtest.h>

#include <memory>

#include "LoggerTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "core/Units.h"
#include "logger/LogBook.h"
#include "calc/contest/ContestMgr.h"

namespace {

class LogBook : public LoggerTest {
protected:
  void SetUp() override {
    LoggerTest::SetUp();
    // The shipped English texts, so the lines carry their labels.
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    ASSERT_STRNE(MsgToken(1755), "");
    basic = std::make_unique<NMEA_INFO>();
    calc = std::make_unique<DERIVED_INFO>();
    basic->Year = 2024;
    basic->Month = 5;
    basic->Day = 17;
    basic->Hour = 14;
    basic->Minute = 5;
    calc->TakeOffTime = 10 * 3600 + 30 * 60;  // 10:30:00 UTC
    calc->FlightTime = 2 * 3600 + 15 * 60 + 7;
    calc->MaxAltitude = 2345;
    calc->MaxHeightGain = 1200;
    calc->Odometer = 123456;
    strcpy(PilotName_Config, "Jo, \"the\" pilot");
    strcpy(AircraftRego_Config, "D-1234");
    strcpy(AircraftType_Config, "LS8");
    strcpy(TAKEOFFWP_Name, "Lasham");
    strcpy(LANDINGWP_Name, "Home, field");
    AircraftCategory = umGlider;
    UTCOffset = 3600;
  }
  void TearDown() override {
    ZVUnloadMessage();
    unsetenv("ZEVARO_SHARE");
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
  EXPECT_EQ(txt.rfind("### AUTO-GENERATED LOGBOOK (ENCODED IN UTF-8)\n###\n[2024-05-17  @14:05]\n", 0), 0u) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(680)) + ":  11:30:00  (UTC 10:30)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(386)) + ":  13:45:07  (UTC 12:45)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(306)) + ": 2:15:07\n"), std::string::npos) << txt;

  const std::string csv = Book("LOGBOOK.CSV");
  const std::string head =
      "Year,Month,Day,Pilot,AircraftRego,AircraftType,TakeoffTime,TakeoffUTC,TakeOffLocation,LandingTime,"
      "LandingUTC,LandingLocation,TowingTime,TowingAltitude,AltUnits,TotalFlyTime,Odometer,OLCdist,DistUnits\n";
  EXPECT_EQ(csv, head + "2024,05,17,\"Jo, \"\"the\"\" pilot\",D-1234,LS8,11:30:00,10:30:00,Lasham,13:45:07,12:45:07,"
                        "\"Home, field\",,0," +
                     std::string(Units::GetAltitudeName()) + ",2:15:07," +
                     std::to_string(static_cast<int>(123456 * DISTANCEMODIFY)) + ",---," +
                     Units::GetDistanceName() + "\n");

  const std::string lst = Book("LOGBOOK.LST");
  EXPECT_NE(lst.find("2024/05/17   2:15:07  D-1234 Jo, \"the\" pilot\n"), std::string::npos) << lst;
  EXPECT_NE(lst.find("  11:30:00  (UTC 10:30)  Lasham\n"), std::string::npos) << lst;

  // A second entry: the list gets its separator, the table no second head.
  UpdateLogBook(*basic, *calc, true);
  EXPECT_NE(Book("LOGBOOK.LST").find("\n________________________________________\n"), std::string::npos);
  EXPECT_EQ(Book("LOGBOOK.CSV").find("Year,", 1), std::string::npos);
}

TEST_F(LogBook, ShutdownInFlightLeavesTheLandingUndetermined) {
  calc->Flying = true;
  UpdateLogBook(*basic, *calc, false);
  EXPECT_NE(Book("LOGBOOK.TXT").find(std::string(MsgToken(386)) + ": ??:??:??\n"), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.CSV").find(",???,???,"), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.LST").find("  ???    Home, field\n"), std::string::npos) << Book("LOGBOOK.LST");
}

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
  calc->FreeFlightStartTime = calc->TakeOffTime + 600;
  calc->FreeFlightStartQNH = 900;
  calc->FreeFlightStartQFE = 300;
  UpdateLogBook(*basic, *calc, true);
  std::string txt = Book("LOGBOOK.TXT");
  EXPECT_NE(txt.find(std::string(MsgToken(1755)) + ": 0:10:00  @"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos);
  EXPECT_NE(Book("LOGBOOK.CSV").find(",0:10:00," + std::to_string(static_cast<int>(600 * ALTITUDEMODIFY)) + ","),
            std::string::npos);

  ResetLogBook();
  AircraftCategory = umParaglider;
  UpdateLogBook(*basic, *calc, true);
  txt = Book("LOGBOOK.TXT");
  EXPECT_EQ(txt.find(std::string(MsgToken(1755)) + ":"), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos);

  ResetLogBook();
  AircraftCategory = umCar;
  UpdateLogBook(*basic, *calc, true);
  txt = Book("LOGBOOK.TXT");
  EXPECT_EQ(txt.find(std::string(MsgToken(1769)) + ": "), std::string::npos) << txt;
  EXPECT_NE(txt.find(std::string(MsgToken(1767)) + ": "), std::string::npos);
}

TEST_F(LogBook, ResetKeepsTheTableAndADeletedTableStartsWithItsHead) {
  UpdateLogBook(*basic, *calc, true);
  ResetLogBook();
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{"LOGBOOK.CSV"});
  zv::filesystem::deleteFile(loggerFile("LOGBOOK.CSV").c_str());
  UpdateLogBook(*basic, *calc, true);
  EXPECT_EQ(Book("LOGBOOK.CSV").rfind("Year,Month,Day,", 0), 0u);
}

TEST_F(LogBook, ABookThatLostItsLastLineEndGetsTheEntryOnItsOwnLine) {
  for (const char* name : {"LOGBOOK.TXT", "LOGBOOK.CSV", "LOGBOOK.LST"}) {
    zvtest::WriteWholeFile(loggerFile(name), "edited by hand");
  }
  UpdateLogBook(*basic, *calc, true);
  EXPECT_EQ(Book("LOGBOOK.TXT").rfind("edited by hand\n[2024-05-17  @14:05]\n", 0), 0u);
  EXPECT_EQ(Book("LOGBOOK.CSV").rfind("edited by hand\n2024,05,17,", 0), 0u);
  EXPECT_EQ(Book("LOGBOOK.LST").rfind("edited by hand\n____", 0), 0u);
}

TEST(CsvField, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(CsvField(""), "");
}

// The flight's contest distances: the Classic in the text and the table, the
// FAI triangle when there is one.
TEST_F(LogBook, ContestDistancesOfTheFlight) {
  CContestMgr& mgr = CContestMgr::Instance();
  mgr.Reset(100);
  for (int i = 0; i <= 300; ++i) mgr.Add(36000 + 4 * i, 46 + i * 0.00108, 8, 1000);
  const CContestMgr::CResult classic = mgr.Result(CContestMgr::TYPE_OLC_CLASSIC);
  ASSERT_NE(classic._type, CContestMgr::TYPE_INVALID);
  UpdateLogBook(*basic, *calc, true);
  char line[128];
  std::snprintf(line, sizeof line, "%s: %5.0f %s\n", MsgToken(1455), classic._distance * DISTANCEMODIFY,
                Units::GetDistanceName());
  const std::string txt = Book("LOGBOOK.TXT");
  EXPECT_NE(txt.find(line), std::string::npos) << txt;
  EXPECT_EQ(txt.find(std::string(MsgToken(1457)) + ":"), std::string::npos) << txt;
  std::snprintf(line, sizeof line, ",%.0f,", classic._distance * DISTANCEMODIFY);
  EXPECT_NE(Book("LOGBOOK.CSV").find(line), std::string::npos);
  mgr.Reset(100);
}
