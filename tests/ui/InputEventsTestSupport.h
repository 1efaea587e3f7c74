// A user and system data folder per test, the shipped English texts, a
// manual clock and the program in normal operation; the input-event tables
// start empty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "lib/Clock.h"
#include "support/TestSupport.h"
#include "ui/InputEvents.h"

namespace zvtest {

class InputEventsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Installs a menu file as the configured one ("_Configuration" folder).
  void UseMenu(const std::string& name, const std::string& content);
  void UseFixtureMenu(const std::string& fixture);
  // Reads the menu file as the program does after start-up.
  void Read();
  // How often the run-time log holds the text.
  int LogCount(const std::string& what) const;
  // The position of the first occurrence in the log, npos when absent.
  size_t LogFind(const std::string& what) const;
  int Mode(const char* name) const { return InputEvents::mode2int(name, false); }

  TempDir user;
  zv::ManualClock clock;
};

}  // namespace zvtest
