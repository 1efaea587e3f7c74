// A flight log left behind by a power cut: saved at the next start under the
// time of its own first fix, cut back to whole records, entered in the log
// books, and the pilot is told.
#include <gtest/gtest.h>

#include <string>

#include "LoggerTestSupport.h"
#include "logger/IGCRecord.h"
#include "logger/IGCSignature.h"
#include "ui/Message.h"

namespace {

class LoggerRecovery : public LoggerTest {
protected:
  void SetUp() override {
    LoggerTest::SetUp();
    LoadEnglishTexts();
    Message::Clear();
  }
  void TearDown() override {
    Message::Clear();
    UnloadTexts();
    LoggerTest::TearDown();
  }
  // The log of a flight from 09:15:00 to 09:45:00 UTC, a fix a minute, cut
  // inside the record after the last one.
  static std::string CutLog() {
    std::string log = "AXZVJOL\r\nHFDTE170524\r\nHFPLTPILOT:jo\r\nHFGTYGLIDERTYPE:ls8\r\nHFGIDGLIDERID:D-1234\r\n";
    for (int i = 0; i <= 30; i++)
      log += FormatBRecord(9, 15 + i, 0, 46.5, 7.5 + i * 0.01, 900 + i, 950 + i) + "\r\n";
    return log + "B0946004630";
  }
};

TEST_F(LoggerRecovery, ALogLeftByAPowerCutIsNamedFromItsFirstFixAndEntered) {
  zvtest::WriteWholeFile(loggerFile("LOGGER_TMP.IGC"), CutLog());
  SetGpsClock(2024, 5, 17, 14, 0, 0);  // the next start, hours later
  guiStartLogger(true);
  ASSERT_TRUE(LoggerActive);
  StopLogger();

  const std::string lost = loggerFile("LOST_091500.IGC");
  ASSERT_TRUE(zv::filesystem::exist(lost.c_str())) << testing::PrintToString(LoggerFiles());
  const std::string text = zvtest::ReadWholeFile(lost);
  const std::string whole = CutLog().substr(0, CutLog().rfind("\r\n") + 2);
  EXPECT_EQ(text, whole) << "cut back to its last whole record";
  const std::string strict = StrictIgcProblem(lost, dir.file("strict.js"));
  if (strict != "absent") {
    EXPECT_EQ(strict, "");
  }

  bool told = false;
  for (const auto& m : Message::Waiting()) told |= m.text == "Flight log recovered after an interruption: LOST_091500.IGC";
  EXPECT_TRUE(told);

  // The entry of the recovered flight: its own date, pilot, take-off and span.
  const std::string txt = zvtest::ReadWholeFile(loggerFile("LOGBOOK.TXT"));
  EXPECT_NE(txt.find("[2024-05-17  @09:45]\njo\nD-1234 (ls8)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find("(UTC 09:15)"), std::string::npos) << txt;
  EXPECT_NE(txt.find(": 0:30:00\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find("Recovered flight log: LOST_091500.IGC"), std::string::npos) << txt;
  const std::string csv = zvtest::ReadWholeFile(loggerFile("LOGBOOK.CSV"));
  EXPECT_NE(csv.find("\n2024,05,17,jo,D-1234,ls8,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",9:15:00,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",???,???,"), std::string::npos) << "its landing is not known";
  EXPECT_NE(zvtest::ReadWholeFile(loggerFile("LOGBOOK.LST")).find("2024/05/17   0:30:00  D-1234 jo"),
            std::string::npos);
}

TEST_F(LoggerRecovery, ASignedLeftoverBesideItsLogIsOneFlight) {
  zvtest::WriteWholeFile(loggerFile("LOGGER_TMP.IGC"), CutLog());
  zvtest::WriteWholeFile(loggerFile("LOGGER_SIG.IGC"), CutLog().substr(0, CutLog().rfind("\r\n") + 2));
  guiStartLogger(true);
  StopLogger();
  EXPECT_TRUE(zv::filesystem::exist(loggerFile("LOST_091500.IGC").c_str()));
  EXPECT_TRUE(zv::filesystem::exist(loggerFile("LOSTG_091500.IGC").c_str()));
  const std::string csv = zvtest::ReadWholeFile(loggerFile("LOGBOOK.CSV"));
  EXPECT_EQ(csv.find("2024,05,17"), csv.rfind("2024,05,17")) << "one entry: " << csv;
}

TEST_F(LoggerRecovery, AFlightAlreadyEnteredAtItsLandingGetsNoSecondEntry) {
  // Landed and entered (take-off 09:16:10 UTC), then the power went.
  const std::string table = "Year,Month,Day,Pilot\n2024,05,17,\"jo, pilot\",D-1234,ls8,10:16:10,9:16:10,Home\n";
  zvtest::WriteWholeFile(loggerFile("LOGBOOK.CSV"), table);
  zvtest::WriteWholeFile(loggerFile("LOGGER_TMP.IGC"), CutLog());
  guiStartLogger(true);
  StopLogger();
  EXPECT_TRUE(zv::filesystem::exist(loggerFile("LOST_091500.IGC").c_str()));
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("LOGBOOK.CSV")), table);
  EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGBOOK.TXT").c_str()));
}

}  // namespace
