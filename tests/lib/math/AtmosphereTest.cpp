#include "lib/math/Atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/GlidePolar.h"

namespace {

// Every test sets the QNH it needs and puts the program's back.
class Atmosphere : public ::testing::Test {
protected:
  void SetUp() override { saved_ = QNH; QNH = 1013.25; }
  void TearDown() override { QNH = saved_; }

private:
  double saved_ = 1013.25;
};

TEST_F(Atmosphere, StandardAtmosphere) {
  EXPECT_NEAR(StaticPressureToQNEAltitude(101325), 0, 1e-9);
  EXPECT_NEAR(QNHAltitudeToStaticPressure(0), 101325, 1e-6);
  // 500 hPa lies near 5,574 m in the standard atmosphere.
  EXPECT_NEAR(StaticPressureToQNEAltitude(50000), 5574, 2);
  for (double alt : {-300.0, 0.0, 1234.5, 5000.0, 11000.0}) {
    EXPECT_NEAR(AltitudeToQNEAltitude(alt), alt, 1e-6) << alt;
    EXPECT_NEAR(QNHAltitudeToQNEAltitude(alt), alt, 1e-6) << alt;
    EXPECT_NEAR(QNEAltitudeToQNHAltitude(alt), alt, 1e-6) << alt;
    EXPECT_NEAR(StaticPressureToQNHAltitude(QNHAltitudeToStaticPressure(alt)), alt, 1e-6);
  }
}

TEST_F(Atmosphere, QNHShiftsAltitudes) {
  QNH = 1023.25;
  // About 8.3 m per hectopascal near the ground.
  const double qne = QNHAltitudeToQNEAltitude(0);
  EXPECT_NEAR(qne, -83.2, 1);
  EXPECT_NEAR(QNEAltitudeToQNHAltitude(qne), 0, 1e-6);
  EXPECT_NEAR(FindQNH(500, 500), 1023.25, 1e-9);
  // The altimeter reads 100 m too high: the QNH that mends it is lower.
  const double q = FindQNH(600, 500);
  EXPECT_LT(q, 1023.25);
  QNH = q;
  EXPECT_NEAR(StaticPressureToQNHAltitude([] {
                const double saved = QNH;
                QNH = 1023.25;
                const double p = QNHAltitudeToStaticPressure(600);
                QNH = saved;
                return p;
              }()),
              500, 1e-6);
}

// A pressure altitude taken to the QNH altitude and back is the one it was,
// at any QNH: the logger writes it back from the QNH altitude.
TEST_F(Atmosphere, PressureAltitudeRoundTripIsExact) {
  for (double q : {985.0, 1013.25, 1030.0}) {
    QNH = q;
    for (double qne = 0; qne <= 6000; qne += 0.5) {
      const double back = QNHAltitudeToQNEAltitude(QNEAltitudeToQNHAltitude(qne));
      ASSERT_NEAR(back, qne, 1e-6) << q << " " << qne;
    }
  }
}

TEST_F(Atmosphere, PressureAltitudeAboveTheModelIsCapped) {
  EXPECT_EQ(QNEAltitudeToQNHAltitude(50000), QNEAltitudeToQNHAltitude(44330));
}

// An instrument reports a pressure altitude and the offset to its QNH
// altitude: the QNH found from both is the one the instrument was set to.
TEST_F(Atmosphere, QNHFromPressureAltitudeAndOffset) {
  EXPECT_NEAR(CalculateQNH(1234, 1234), 1013.25, 1e-9);
  for (double q : {980.0, 1013.25, 1031.5}) {
    QNH = q;
    for (double alt : {-200.0, 0.0, 1500.0, 4000.0}) {
      const double qne = QNHAltitudeToQNEAltitude(alt);
      EXPECT_NEAR(CalculateQNH(qne, alt), q, 1e-9) << q << " " << alt;
      EXPECT_NEAR(StaticPressureToQNEAltitudeEx(QNHAltitudeToStaticPressureEx(alt)), qne, 1e-9);
      EXPECT_NEAR(QNEAltitudeToStaticPressure(qne), QNHAltitudeToStaticPressureEx(alt), 1e-6);
    }
  }
}

TEST_F(Atmosphere, Density) {
  EXPECT_NEAR(AirDensity(0), 1.225, 5e-4);
  EXPECT_EQ(AirDensity(-500), 1.248694432147657);
  EXPECT_EQ(AirDensity(50000), 7.940994222374969e-21);
  EXPECT_NEAR(AirDensityRatio(0), 1, 5e-4);
  EXPECT_GT(AirDensityRatio(3000), 1.15);
  EXPECT_LT(AirDensityRatio(3000), 1.17);
  // Dry air at 15 degrees and 1013.25 hPa.
  EXPECT_NEAR(AirDensity(0, 15, 101325), 1.225, 1e-3);
  EXPECT_LT(AirDensity(80, 25, 101325), AirDensity(0, 25, 101325));
  // 613 Pa of dynamic pressure is about 31.6 m/s at sea level.
  EXPECT_NEAR(TrueAirSpeed(613, 0, 15, 101325), 31.6, 0.1);
  EXPECT_EQ(TrueAirSpeed(0, 0, 15, 101325), 0);
  EXPECT_EQ(TrueAirSpeed(-3, 0, 15, 101325), 0);
}

// The polar globals are set per test and put back.
class SinkRate : public Atmosphere {
protected:
  void SetUp() override {
    Atmosphere::SetUp();
    a_ = GlidePolar::polar_a; b_ = GlidePolar::polar_b; c_ = GlidePolar::polar_c;
    ld_ = GlidePolar::bestld; v_ = GlidePolar::_Vbestld;
    GlidePolar::polar_a = -0.0016;
    GlidePolar::polar_b = 0.04;
    GlidePolar::polar_c = -0.85;
    GlidePolar::bestld = 40;
    GlidePolar::_Vbestld = 52;  // 26 m/s
  }
  void TearDown() override {
    GlidePolar::polar_a = a_; GlidePolar::polar_b = b_; GlidePolar::polar_c = c_;
    GlidePolar::bestld = ld_; GlidePolar::_Vbestld = v_;
    Atmosphere::TearDown();
  }

private:
  double a_ = 0, b_ = 0, c_ = 0, ld_ = 1;
  unsigned v_ = 2;
};

TEST_F(SinkRate, DensityCorrection) {
  const double polar = GlidePolar::SinkRate(25);
  EXPECT_LT(polar, 0);
  EXPECT_NEAR(AirDensitySinkRate(25, 0), polar * AirDensityRatio(0), 1e-12);
  EXPECT_LT(AirDensitySinkRate(25, 3000), AirDensitySinkRate(25, 0));
  // A polar that would climb is no sink at all.
  GlidePolar::polar_c = 5;
  EXPECT_EQ(AirDensitySinkRate(25, 0), 0);
}

TEST_F(SinkRate, UnderLoad) {
  const double r = AirDensityRatio(QNHAltitudeToQNEAltitude(1000));
  const double w = GlidePolar::SinkRate(25);
  EXPECT_NEAR(AirDensitySinkRate(25, 1000, 1), w * r, 1e-12);
  EXPECT_NEAR(AirDensitySinkRate(25, 1000, -1), w * r, 1e-12);
  // A load of 0.05 counts as 0.1.
  EXPECT_EQ(AirDensitySinkRate(25, 1000, 0.05), AirDensitySinkRate(25, 1000, 0.1));
  // In a 60-degree bank (2 g) the glider sinks faster.
  const double turn = AirDensitySinkRate(25, 1000, 2);
  EXPECT_NEAR(turn, w * r - (25 / 80.0) * 3 * std::pow(26.0 / 25, 2), 1e-12);
  // Below a quarter of the best-glide index the speed is held there.
  const double slow = AirDensitySinkRate(10, 1000, 2);
  EXPECT_NEAR(slow, GlidePolar::SinkRate(10) * r - (10 / 80.0) * 3 * std::pow(26.0 / 13, 2), 1e-12);
  GlidePolar::bestld = 0;
  EXPECT_EQ(AirDensitySinkRate(25, 1000, 2), -1);
}

TEST_F(SinkRate, NoBestGlideSpeedAndNoAirspeedDoesNotDivideByZero) {
  GlidePolar::_Vbestld = 0;
  const double s = AirDensitySinkRate(0, 500, 3);
  EXPECT_TRUE(std::isfinite(s));
  EXPECT_NEAR(s, GlidePolar::polar_c * AirDensityRatio(QNHAltitudeToQNEAltitude(500)), 1e-12);
}

}  // namespace
