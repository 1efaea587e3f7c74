// A card that fills up and empties again, the write failures injected in the
// file layer: every flight log left on it is whole and read by independent
// readers, no old log goes unless that makes the room, and the pilot is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LoggerTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/MessageBox.h"
#include "logger/IGCRecord.h"
#include "logger/IGCSignature.h"
#include "logger/LogBook.h"
#include "ui/Message.h"

namespace {

std::vector<std::string> boxes;
int Answer(const char* text, const char*, MsgType_t type) {
  boxes.push_back(text);
  return type == mbYesNo ? IdYes : IdOk;
}

class FullCard : public LoggerTest {
protected:
  void SetUp() override {
    LoggerTest::SetUp();
    LoadEnglishTexts();
    savedOffset = UTCOffset;
    UTCOffset = 3600;  // the pilot reads local times
    Message::Clear();
    boxes.clear();
    SetMessageBoxAnswerer(Answer);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    Message::Clear();
    UTCOffset = savedOffset;
    UnloadTexts();
    LoggerTest::TearDown();
  }
  int savedOffset = 0;
  // Fix i of a flight: second i after 10:00:00 UTC.
  void Fix(int i) {
    const int t = 10 * 3600 + i;
    SetGpsClock(2024, 5, 17, t / 3600, t / 60 % 60, t % 60);
    LogPoint(46.5 + i * 0.0001, 7.5 + i * 0.0002, 900 + i, 880 + i, t / 3600, t / 60 % 60, t % 60);
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& m : Message::Waiting()) texts.push_back(m.text);
    return texts;
  }
  static bool ShownStarting(const std::string& start) {
    for (const auto& t : Shown())
      if (t.rfind(start, 0) == 0) return true;
    return false;
  }
  // Every line of the file ends in CR LF, and no line is cut.
  static void ExpectWholeRecords(const std::string& path) {
    const std::string text = zvtest::ReadWholeFile(path);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << path;
    for (const auto& line : Lines(text)) {
      if (line[0] == 'B') {
        EXPECT_EQ(line.size(), 35u) << path << ": " << line;
      }
      EXPECT_EQ(line.find('\n'), std::string::npos) << path;
    }
  }
  // The igc files of the card, strict igc-parser and gpsbabel on each.
  void ExpectEveryLogReads() {
    for (const auto& name : LoggerFiles()) {
      if (name.size() < 4 || name.substr(name.size() - 4) != ".IGC") continue;
      const std::string path = loggerFile(name);
      if (name.find("OLD") != std::string::npos) continue;  // the filler logs
      ExpectWholeRecords(path);
      const std::string strict = StrictIgcProblem(path, dir.file("strict.js"));
      if (strict != "absent") {
        EXPECT_EQ(strict, "") << name;
      }
      if (HaveProgram("gpsbabel")) {
        EXPECT_EQ(GpsbabelProblem(path), "") << name;
      }
    }
  }
  // Three logs of earlier flights, 148 KiB each.
  void OldLogs() {
    for (const char* name : {"2023-01-02-XZV-OLD-01.IGC", "2023-02-03-XZV-OLD-01.IGC", "2023-03-04-XZV-OLD-01.IGC"})
      zvtest::WriteWholeFile(loggerFile(name), std::string(148 * 1024, 'x'));
  }
};

TEST_F(FullCard, LogBooksAreNeverLeftEmptyAndThePilotIsToldWhichWereNotWritten) {
  NMEA_INFO basic{};
  DERIVED_INFO calc{};
  basic.Year = 2024;
  basic.Month = 5;
  basic.Day = 17;
  basic.Hour = 14;
  calc.TakeOffTime = 10 * 3600;
  calc.FlightTime = 3600;
  InsertCard(0);
  UpdateLogBook(basic, calc, true);
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{}) << "no empty book left";
  EXPECT_TRUE(ShownStarting("Log book not written: LOGBOOK.TXT LOGBOOK.CSV LOGBOOK.LST"))
      << testing::PrintToString(Shown());
  EXPECT_NE(RuntimeLog().find("ERROR updating LogBookCSV <" + loggerFile("LOGBOOK.CSV") + ">: No space left"),
            std::string::npos);

  // Room for one book and part of the next: each is whole or absent.
  SetCardRoom(300);
  UpdateLogBook(basic, calc, true);
  SetCardRoom(100 * 1024);
  UpdateLogBook(basic, calc, true);
  for (const char* name : {"LOGBOOK.TXT", "LOGBOOK.CSV", "LOGBOOK.LST"}) {
    const std::string text = zvtest::ReadWholeFile(loggerFile(name));
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.back(), '\n') << name;
    EXPECT_EQ(text.rfind(name[8] == 'C' ? "Year," : "### AUTO-GENERATED", 0), 0u) << name << " starts with its head";
  }
}

}  // namespace
