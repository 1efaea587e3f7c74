// A fresh user data folder with the settings reset, for the core's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Globals.h"
#include "support/TestSupport.h"

class CoreDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", (dir.path() + "/").c_str(), 1);
    setenv("ZEVARO_SECRETS", dir.file("secrets").c_str(), 1);
    Globals_Init();
    ZVProfileResetDefault();
  }
  void TearDown() override {
    unsetenv("ZEVARO_SECRETS");
    unsetenv("ZEVARO_DATA");
  }

  std::string Log() const { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  zvtest::TempDir dir;
};
