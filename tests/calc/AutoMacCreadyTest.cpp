// Automatic MacCready: the equivalent MacCready, the climb average with and
// without a task, the final glide that raises MacCready at once but lowers it
// only after reaching the pilot's value, and the limits.
#include "TaskTestSupport.h"
#include "calc/AutoMacCready.h"
#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"

namespace {

class AutoMc : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(AutoMcMode);
    ResetAutoMacCreadyState();
    ResetFlightStatistics();
    calc_->AutoMacCready = true;
    calc_->Flying = true;
    calc_->OnGround = false;
  }
  void TearDown() override {
    ResetFlightStatistics();
    FlightComputerTest::TearDown();
  }
  void Run() { DoAutoMacCready(basic_.get(), calc_.get()); }

  // Thermals of this flight.
  static void Thermals(std::initializer_list<double> climbs) {
    ScopeLock lock(CritSec_FlightStats);
    for (double w : climbs) flightstats.ThermalAverage.least_squares_update(w);
  }

  // On final glide to a goal 10 km on whose glide slope is just made at
  // MacCready pirker.
  void FinalGlide(double pirker) {
    if (!ValidTaskPoint(ActiveTaskPoint)) SetTask({AddPoint("GOAL", 46.1, 8, 0)});
    calc_->FinalGlide = true;
    calc_->TaskAltitudeDifference0 = 100;
    calc_->WaypointDistance = 9999;
    calc_->WaypointBearing = 0;
    calc_->NavAltitude = 10000 * GlidePolar::MacCreadyAltitude(pirker, 1.0, 0, 0, 0, nullptr, nullptr, true, nullptr,
                                                               1e6, 1.0);
  }
};

TEST_F(AutoMc, Equivalent) {
  AutoMcMode = amcEquivalent;
  struct Case {
    double eqmc;
    bool circling, onGround;
    double expected;
  } cases[] = {
      {1.2, false, false, 1.2},  {-0.5, false, false, 0.5}, {-1.5, false, false, 2},
      {-1, false, false, 2},     {-0.5, true, false, 2},    {-0.5, false, true, 2},
      {20, false, false, 12},
  };
  for (const Case& c : cases) {
    MACCREADY = 2;
    calc_->EqMc = c.eqmc;
    calc_->Circling = c.circling;
    calc_->OnGround = c.onGround;
    Run();
    EXPECT_NEAR(MACCREADY, c.expected, 1e-9) << c.eqmc << " " << c.circling << " " << c.onGround;
  }
}

TEST_F(AutoMc, OffChangesNothing) {
  calc_->AutoMacCready = false;
  AutoMcMode = amcAverageClimb;
  MACCREADY = 2;
  Run();
  EXPECT_EQ(MACCREADY, 2);
}

TEST_F(AutoMc, WithoutTaskTheClimb) {
  for (int mode : {amcFinalGlide, amcAverageClimb, amcFinalAndClimb}) {
    AutoMcMode = mode;
    ResetFlightStatistics();
    // No thermal yet: down by 60 % each pass.
    MACCREADY = 2;
    Run();
    EXPECT_NEAR(MACCREADY, 0.8, 1e-9) << mode;
    Run();
    EXPECT_NEAR(MACCREADY, 0.32, 1e-9) << mode;
    // Three thermals of 1.5 on average, and circling now in 2.5: 1.75.
    Thermals({1, 1.5, 2});
    calc_->Circling = true;
    calc_->AverageThermal = 2.5;
    MACCREADY = 1;
    Run();
    EXPECT_NEAR(MACCREADY, 0.6 * 1.75 + 0.4 * 1, 1e-9) << mode;
    // In cruise the flight's average alone.
    calc_->Circling = false;
    MACCREADY = 1;
    Run();
    EXPECT_NEAR(MACCREADY, 0.6 * 1.5 + 0.4 * 1, 1e-9) << mode;
    // The first thermal counts alone while it is the only one.
    ResetFlightStatistics();
    calc_->Circling = true;
    MACCREADY = 1;
    Run();
    EXPECT_NEAR(MACCREADY, 0.6 * 2.5 + 0.4 * 1, 1e-9) << mode;
    calc_->Circling = false;
  }
}

TEST_F(AutoMc, WithTaskNotOnFinalGlide) {
  SetTask({AddPoint("TP1", 46.1, 8, 0), AddPoint("TP2", 46.2, 8, 0)});
  calc_->FinalGlide = true;  // but the active point is not the last
  struct Case {
    int mode;
    bool thermals;
    double expected;
  } cases[] = {
      {amcAverageClimb, true, 0.6 * 1.5 + 0.4 * 2}, {amcAverageClimb, false, 2},
      {amcFinalAndClimb, true, 0.6 * 1.5 + 0.4 * 2}, {amcFinalGlide, true, 2},
  };
  for (const Case& c : cases) {
    AutoMcMode = c.mode;
    ResetFlightStatistics();
    if (c.thermals) Thermals({1.5});
    MACCREADY = 2;
    Run();
    EXPECT_NEAR(MACCREADY, c.expected, 1e-9) << c.mode << " " << c.thermals;
  }
}

TEST_F(AutoMc, FinalGlideLowersOnlyAfterReachingThePilotsValue) {
  AutoMcMode = amcFinalGlide;
  MACCREADY = 2;
  FinalGlide(1);
  for (int i = 0; i < 5; ++i) {
    Run();
    EXPECT_NEAR(MACCREADY, 2, 1e-9) << i;
  }
  // The glide allows 2.5: at once upwards.
  FinalGlide(2.5);
  Run();
  EXPECT_NEAR(MACCREADY, 0.6 * 2.5 + 0.4 * 2, 1e-9);
  // Now it follows the glide down.
  FinalGlide(1);
  const double before = MACCREADY;
  Run();
  EXPECT_NEAR(MACCREADY, 0.6 * 1 + 0.4 * before, 1e-9);
  // Off final glide and back: waiting again for the pilot's value.
  calc_->FinalGlide = false;
  Run();
  const double pilot = MACCREADY;
  FinalGlide(0.5);
  Run();
  EXPECT_NEAR(MACCREADY, pilot, 1e-9);
}

TEST_F(AutoMc, FinalAndClimbWaitsOnTheClimb) {
  AutoMcMode = amcFinalAndClimb;
  Thermals({1.5});
  MACCREADY = 2;
  FinalGlide(1);
  Run();
  EXPECT_NEAR(MACCREADY, 0.6 * 1.5 + 0.4 * 2, 1e-9);
}

TEST_F(AutoMc, GoalOutOfReachEvenAtZero) {
  struct Case {
    int mode;
    double expected;
  } cases[] = {{amcFinalGlide, 2}, {amcFinalAndClimb, 0.6 * 1.5 + 0.4 * 2}};
  for (const Case& c : cases) {
    AutoMcMode = c.mode;
    ResetAutoMacCreadyState();
    ResetFlightStatistics();
    Thermals({1.5});
    MACCREADY = 2;
    FinalGlide(4);
    calc_->TaskAltitudeDifference0 = -10;
    Run();
    EXPECT_NEAR(MACCREADY, c.expected, 1e-9) << c.mode;
  }
}

TEST_F(AutoMc, ClampedToTwelve) {
  AutoMcMode = amcAverageClimb;
  Thermals({40});
  MACCREADY = 11;
  Run();
  EXPECT_EQ(MACCREADY, 12);
}

}  // namespace
