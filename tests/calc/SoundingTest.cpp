// The sounding against an analytic air mass: the air cooling by 6.5 degrees
// and the dew point by 2 degrees a kilometre, the humidity the sensor reads
// from the two by the Magnus formula. A dry parcel from the forecast ground
// temperature then stops rising where it is 1.6 degrees colder than the air,
// and reaches its dew point at the cloud base.
#include <cmath>

#include <gtest/gtest.h>

#include "core/DerivedInfo.h"
#include "calc/Sounding.h"
#include "core/NMEAInfo.h"

namespace {

double Air(double z) { return 20 - 0.0065 * z; }
double Dew(double z) { return 10 - 0.002 * z; }
double Humidity(double t, double td) {
  return 100 * std::pow(10.0, 7.5 * td / (237.3 + td) - 7.5 * t / (237.3 + t));
}

// Where the dry parcel from ground temperature T0 is 1.6 degrees colder than
// the air, and where it meets the dew point.
double ThermalTop(double T0) { return (T0 - 20 - 1.6) / (0.00974 - 0.0065); }
double CloudBase(double T0) { return (T0 - 10) / (0.00974 - 0.002); }

class Sounding : public ::testing::Test {
protected:
  void SetUp() override {
    CuSonde::Reset();
    calc.Flying = true;
    basic.TemperatureAvailable = basic.HumidityAvailable = true;
    basic.Latitude = 46;
    basic.Longitude = 8;
  }
  void TearDown() override { CuSonde::Reset(); }
  void At(double z) {
    basic.Altitude = z;
    basic.OutsideAirTemperature = Air(z);
    basic.RelativeHumidity = Humidity(Air(z), Dew(z));
    CuSonde::updateMeasurements(&basic, &calc);
  }
  // A climb in steps of a metre: each layer is measured at its base.
  void Climb(double from, double to) {
    for (double z = from; z <= to; z += 1) At(z);
  }
  NMEA_INFO basic{};
  DERIVED_INFO calc{};
};

TEST_F(Sounding, ThermalHeightAndCloudBaseOfTheAirMass) {
  Climb(0, 3000);
  EXPECT_NEAR(CuSonde::thermalHeight, ThermalTop(25), 0.01);
  EXPECT_NEAR(CuSonde::cloudBase, CloudBase(25), 0.01);
  EXPECT_EQ(CuSonde::cslevels[10].nmeasurements, 1);
  EXPECT_NEAR(CuSonde::cslevels[10].dewpoint, Dew(1000), 1e-9);
}

// A warmer forecast lifts both; a cooler one lowers them.
TEST_F(Sounding, TheForecastMovesThermalHeightAndCloudBase) {
  Climb(0, 3000);
  for (double T0 : {27.0, 23.0, 25.0}) {
    CuSonde::setForecastTemperature(T0);
    EXPECT_NEAR(CuSonde::thermalHeight, ThermalTop(T0), 0.01) << T0;
    EXPECT_NEAR(CuSonde::cloudBase, CloudBase(T0), 0.01) << T0;
  }
  CuSonde::adjustForecastTemperature(2);
  EXPECT_EQ(CuSonde::maxGroundTemperature, 27);
  EXPECT_NEAR(CuSonde::thermalHeight, ThermalTop(27), 0.01);
}

TEST_F(Sounding, NothingMeasuredNothingPredicted) {
  CuSonde::setForecastTemperature(30);
  EXPECT_EQ(CuSonde::thermalHeight, -1);
  EXPECT_EQ(CuSonde::cloudBase, -1);
}

// No measurement without both readings, with a humidity of 0 or less, on the
// ground, or above the sounding.
TEST_F(Sounding, WhatTakesNoMeasurement) {
  struct Case {
    const char* name;
    bool temperature, humidity, flying;
    double rh;
  } cases[] = {
      {"no humidity", true, false, true, 50},   {"no temperature", false, true, true, 50},
      {"humidity 0", true, true, true, 0},      {"humidity below 0", true, true, true, -5},
      {"not flying", true, true, false, 50},
  };
  for (const Case& c : cases) {
    CuSonde::Reset();
    basic.TemperatureAvailable = c.temperature;
    basic.HumidityAvailable = c.humidity;
    calc.Flying = c.flying;
    for (double z = 0; z <= 500; z += 1) {
      basic.Altitude = z;
      basic.OutsideAirTemperature = Air(z);
      basic.RelativeHumidity = c.rh;
      CuSonde::updateMeasurements(&basic, &calc);
    }
    for (int l = 0; l < CUSONDE_NUMLEVELS; ++l) {
      ASSERT_EQ(CuSonde::cslevels[l].nmeasurements, 0) << c.name << " layer " << l;
      ASSERT_FALSE(std::isnan(CuSonde::cslevels[l].dewpoint)) << c.name;
    }
  }
}

// A climb of more than a layer between two fixes records nothing in between;
// a descent measures the layer it leaves.
TEST_F(Sounding, SkippedLayersAndDescent) {
  Climb(0, 520);
  At(850);  // three layers up at once
  EXPECT_EQ(CuSonde::last_level, 8);
  EXPECT_EQ(CuSonde::cslevels[8].nmeasurements, 0);
  At(950);
  EXPECT_EQ(CuSonde::cslevels[9].nmeasurements, 1);
  EXPECT_EQ(CuSonde::cslevels[6].nmeasurements, 0);
  for (double z = 950; z >= 0; z -= 1) At(z);
  EXPECT_EQ(CuSonde::cslevels[9].nmeasurements, 2);
  EXPECT_EQ(CuSonde::cslevels[1].nmeasurements, 2);
  EXPECT_EQ(CuSonde::cslevels[0].nmeasurements, 0);  // never climbed into from below, never left
}

// The whole height of the sounding: the highest layer has none above it to
// search, and nothing above it is recorded.
TEST_F(Sounding, UpToTheHighestLayer) {
  Climb(0, 10500);
  EXPECT_EQ(CuSonde::last_level, CUSONDE_NUMLEVELS - 1);
  EXPECT_EQ(CuSonde::cslevels[CUSONDE_NUMLEVELS - 1].nmeasurements, 1);
  CuSonde::setForecastTemperature(25);
  EXPECT_NEAR(CuSonde::thermalHeight, ThermalTop(25), 0.01);
  EXPECT_NEAR(CuSonde::cloudBase, CloudBase(25), 0.01);
}

}  // namespace
