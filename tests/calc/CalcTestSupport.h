// Shared set-up of the flight computer tests: the polar settings saved and
// restored around each test, the data roots in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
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

  // A paraglider of unit mass: best glide about 9 at 40 km/h, minimum sink
  // 1.06 m/s at 31 km/h, safety speed 15 m/s.
  static void UseParagliderPolar() {
    POLAR[0] = -0.0264;
    POLAR[1] = 0.46;
    POLAR[2] = -3.06;
    WEIGHTS[0] = 0;
    WEIGHTS[1] = 1;
    WEIGHTS[2] = 0;
    SAFTEYSPEED = 15;
    GlidePolar::SetBallast();
  }

  // The final glide by the settings' polar itself, finely stepped from its
  // minimum-sink speed to the safety speed: the airspeed of least (sink +
  // MacCready) per metre over the ground on bearing in the wind (from
  // windFrom), and its sink over the distance; 0 when nothing gets there.
  static double PolarFinalGlide(double mc, double distance, double bearing, double wind, double windFrom) {
    const double w = WEIGHTS[0] + WEIGHTS[1] + WEIGHTS[2] * BALLAST;
    const double a = POLAR[0] / std::sqrt(w), b = POLAR[1], c = POLAR[2] * std::sqrt(w);
    const double rel = (bearing - windFrom) * std::numbers::pi / 180;
    const double head = wind * std::cos(rel), cross = wind * std::sin(rel);
    double best = 1e9, height = 0;
    for (double v = std::max(1.0, -b / (2 * a)); v <= SAFTEYSPEED; v += 0.01) {
      if (v * v <= cross * cross) continue;
      const double sink = -(a * v * v + b * v + c), ground = std::sqrt(v * v - cross * cross) - head;
      if (ground <= 0 || (sink + mc) / ground >= best) continue;
      best = (sink + mc) / ground;
      height = sink * distance / ground;
    }
    return height;
  }

  zvtest::TempDir dir_;

private:
  double polar_[3], weights_[3], ballast_, bugs_, safety_;
  char file_[MAX_PATH];
};
