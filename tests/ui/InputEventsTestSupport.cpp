/*
 * Sets up and takes down the global state that input-event tests share, and lets them judge
 * results by searching the run-time log in the test's own user folder. A test's menu must be
 * installed before Read, since installing writes the file and puts its name in szInputFile.
 */
#include "InputEventsTestSupport.h"

#include <cstdlib>

#include "core/DoInit.h"
#include "core/Language.h"
#include "lib/UTF8.h"

namespace zvtest {

void InputEventsTest::SetUp() {
  std::filesystem::create_directories(user.file("_Configuration"));
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  zv::SetClockSource(&clock);
  InputEvents::ResetForTest();
  szInputFile[0] = '\0';
  AircraftCategory = 0;
  ProgramStarted = psNormalOp;
  MenuTimeOut = 0;
}

void InputEventsTest::TearDown() {
  InputEvents::ResetForTest();
  ProgramStarted = psInitInProgress;
  szInputFile[0] = '\0';
  // The clock is a member of the fixture and dies with it, so the program must drop its pointer
  // here.
  zv::SetClockSource(nullptr);
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");
}

void InputEventsTest::UseMenu(const std::string& name, const std::string& content) {
  WriteWholeFile(user.file("_Configuration/" + name), content);
  CopyTruncateString(szInputFile, name.c_str());
}

void InputEventsTest::UseFixtureMenu(const std::string& fixture) {
  UseMenu(fixture, ReadWholeFile(FixturePath("ui/" + fixture)));
}

void InputEventsTest::Read() { InputEvents::readFile(); }

int InputEventsTest::LogCount(const std::string& what) const {
  const std::string log = ReadWholeFile(user.file("RUNTIME.log"));
  int n = 0;
  // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
  for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
  return n;
}

size_t InputEventsTest::LogFind(const std::string& what) const {
  return ReadWholeFile(user.file("RUNTIME.log")).find(what);
}

}  // namespace zvtest
