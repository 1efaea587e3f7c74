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

TEST_F(FullCard, FlightLogStopsWholeAndGoesOnInTheSameFileWhenRoomReturns) {
  OldLogs();
  InsertCard(800 * 1024);
  guiStartLogger(true);
  ASSERT_TRUE(LoggerActive);
  for (int i = 0; i < 40; i++) Fix(i);
  // Another program fills the card: room for two fixes and a part of one.
  SetCardRoom(2 * 37 + 20);
  for (int i = 40; i < 60; i++) Fix(i);
  EXPECT_TRUE(ShownStarting("Card full: flight log stopped at 11:00 (2024-05-17-XZV-DUM-01.IGC)"))
      << testing::PrintToString(Shown());
  EXPECT_EQ(Shown().size(), 1u) << "told once, not at every fix";
  ExpectWholeRecords(loggerFile("LOGGER_TMP.IGC"));
  EXPECT_NE(RuntimeLog().find("cannot write <" + loggerFile("LOGGER_TMP.IGC") + ">: No space left on device"),
            std::string::npos);

  SetCardRoom(100 * 1024);
  for (int i = 60; i < 80; i++) Fix(i);
  EXPECT_TRUE(ShownStarting("Flight log continues at 11:01")) << testing::PrintToString(Shown());
  guiStopLogger(true);
  const std::string path = loggerFile("2024-05-17-XZV-DUM-01.IGC");
  EXPECT_TRUE(VerifyIGCSignature(path.c_str()));
  const auto lines = Lines(zvtest::ReadWholeFile(path));
  int b = 0;
  for (const auto& l : lines) b += l[0] == 'B';
  EXPECT_EQ(b, 40 + 2 + 20) << "the fixes the card took, each whole";
  EXPECT_EQ(LoggerFiles().size(), 4u) << "no old log deleted";
  ExpectEveryLogReads();
}

TEST_F(FullCard, AStopOnAFullCardDeletesNothingAndLeavesAWholeLog) {
  OldLogs();
  InsertCard(800 * 1024);
  guiStartLogger(true);
  for (int i = 0; i < 30; i++) Fix(i);
  // Room for a few fixes, none for a signed copy.
  SetCardRoom(300);
  for (int i = 30; i < 40; i++) Fix(i);
  // Room for the G lines only: signed where it lies.
  SetCardRoom(200);
  StopLogger();
  EXPECT_TRUE(VerifyIGCSignature(loggerFile("2024-05-17-XZV-DUM-01.IGC").c_str()));

  // A card without room even for the G lines: saved unsigned, whole, told.
  SetCardRoom(800 * 1024);
  guiStartLogger(true);
  ASSERT_TRUE(LoggerActive);
  for (int i = 100; i < 110; i++) Fix(i);
  SetCardRoom(10);
  for (int i = 110; i < 112; i++) Fix(i);
  boxes.clear();
  StopLogger();
  const std::string second = loggerFile("2024-05-17-XZV-DUM-02.IGC");
  EXPECT_FALSE(VerifyIGCSignature(second.c_str()));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Card full: flight log saved without its security record: 2024-05-17-XZV-DUM-02.IGC");
  EXPECT_FALSE(zv::filesystem::exist(dir.file("2024-05-17-XZV-DUM-02.IGC").c_str())) << "not in the data root";
  EXPECT_EQ(LoggerFiles().size(), 5u) << "three old logs and two flights";
  ExpectEveryLogReads();
}

TEST_F(FullCard, ACardThatTakesNotEvenTheHeaderLeavesNoFile) {
  InsertCard(800 * 1024);
  guiStartLogger(true);
  boxes.clear();
  SetCardRoom(100);
  Fix(0);
  EXPECT_TRUE(ShownStarting("Card full: flight log stopped at 11:00")) << testing::PrintToString(Shown());
  StopLogger();
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{}) << "no log without its header";
  EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

TEST_F(FullCard, OldLogsGoOnlyWhenTheyMakeTheRoomAndThePilotIsTold) {
  OldLogs();
  zvtest::WriteWholeFile(loggerFile("notes.igc"), std::string(300 * 1024, 'n'));
  // 100 KiB free, the three old logs free 444: not enough for 750.
  InsertCard(100 * 1024);
  guiStartLogger(true);
  EXPECT_FALSE(LoggerActive);
  EXPECT_EQ(LoggerFiles().size(), 4u) << "nothing deleted that would not make the room";
  EXPECT_NE(RuntimeLog().find("none deleted"), std::string::npos);

  // 500 KiB free: the two oldest make it, the third stays.
  SetCardRoom(500 * 1024);
  guiStartLogger(true);
  EXPECT_TRUE(LoggerActive);
  EXPECT_EQ(LoggerFiles(), (std::vector<std::string>{"2023-03-04-XZV-OLD-01.IGC", "notes.igc"}));
  EXPECT_TRUE(ShownStarting("Old flight logs deleted to make room: 2023-01-02-XZV-OLD-01.IGC 2023-02-03-XZV-OLD-01.IGC"))
      << testing::PrintToString(Shown());
}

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
