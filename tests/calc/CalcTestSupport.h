// Shared set-up of the flight computer tests: the polar settings saved and
// restored around each test, the data roots in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "core/Globals.h"
#include "lib/math/SineTable.h"
#include "support/TestSupport.h"

class PolarTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSineTable();
    std::memcpy(polar_, POLAR, sizeof(polar_));
    std::memcpy(weights_, WEIGHTS, sizeof(weights_));
    ballast_ = BALLAST;
    bugs_ = BUGS;
    safety_ = SAFTEYSPEED;
    std::strcpy(file_, szPolarFile);
    setenv("ZEVARO_DATA", (dir_.path() + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", (dir_.path() + "/share/").c_str(), 1);
    BALLAST = 0;
    BUGS = 1;
    SAFTEYSPEED = 70;
    GlidePolar::WeightOffset = 0;
  }
  void TearDown() override {
    std::memcpy(POLAR, polar_, sizeof(polar_));
    std::memcpy(WEIGHTS, weights_, sizeof(weights_));
    BALLAST = ballast_;
    BUGS = bugs_;
    SAFTEYSPEED = safety_;
    std::strcpy(szPolarFile, file_);
    GlidePolar::WeightOffset = 0;
    GlidePolar::SetBallast();
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
  }
  // Loads a polar file from a path (the fixture folder or a written file).
  bool Load(const std::string& path) {
    std::strcpy(szPolarFile, path.c_str());
    const bool ok = ReadWinPilotPolar();
    GlidePolar::SetBallast();
    return ok;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string p = dir_.file(name);
    zvtest::WriteWholeFile(p, text);
    return p;
  }
  // The built-in polar: a file name that exists nowhere.
  void UseBuiltIn() {
    std::strcpy(szPolarFile, "no-such-polar.plr");
    CalculateNewPolarCoef();
    GlidePolar::SetBallast();
  }

  zvtest::TempDir dir_;

private:
  double polar_[3], weights_[3], ballast_, bugs_, safety_;
  char file_[MAX_PATH];
};
