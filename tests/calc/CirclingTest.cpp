// Circling and cruise from the track, and the climb statistics, on scripted
// fixes one second apart.
#include "FlightTestSupport.h"

namespace {

class Circling : public flighttest::FlightTest {
protected:
  // Turns at a steady rate for n passes; the pass (1-based) at which the
  // climb was confirmed, -1 when it was not.
  int TurnUntilClimb(double rate, int n, double vario = 0) {
    int confirmed = -1;
    for (int i = 1; i <= n; ++i) {
      Fly(30, vario, rate);
      if (confirmed < 0 && calc->Circling) confirmed = i;
    }
    return confirmed;
  }
};

// A climb is confirmed on the first pass more than 15 s after the turning
// began (its candidate start), for gliders from 4 and paragliders from 5
// degrees a second (a paraglider stays circling above 10); cars and aircraft
// never circle by the turn rate alone.
// The cruise follows on the first pass more than 9 s (a paraglider 15 s)
// after the turning stopped.
TEST_F(Circling, ClimbAndCruiseByCategory) {
  struct Case {
    short category;
    double threshold;
    double rate;  // degrees a second
    bool circles;
    double cruiseDelay;  // s from the cruise start to its confirmation
  } cases[] = {
      {umGlider, 11.12, 4.5, true, 10},     {umGlider, 11.12, 3.5, false, 0},
      {umParaglider, 1.39, 4.5, false, 0},  {umParaglider, 1.39, 12, true, 16},
      {umCar, 0.83, 20, false, 0},          {umGAaircraft, 11.12, 20, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.category << " at " << c.rate);
    EndFlight();
    StartFlight();
    AircraftCategory = c.category;
    TakeOffSpeedThreshold = c.threshold;
    TakeOff();
    for (int i = 0; i < 20; ++i) Fly(30);
    Events();
    const double turningFrom = g.t + 1;
    const int confirmed = TurnUntilClimb(c.rate, 60, 1);
    const std::vector<int> events = Events();
    EXPECT_EQ(confirmed > 0, c.circles);
    EXPECT_EQ(Has(events, GCE_FLIGHTMODE_CLIMB), c.circles);
    if (!c.circles) continue;
    const double confirmedAt = turningFrom + confirmed - 1;
    EXPECT_GE(calc->ClimbStartTime, turningFrom);
    EXPECT_LE(calc->ClimbStartTime, turningFrom + 10);
    EXPECT_EQ(confirmedAt, calc->ClimbStartTime + 16);
    EXPECT_GT(calc->PercentCircling, 0);

    const double straightFrom = g.t + 1;
    int cruise = -1;
    for (int i = 1; i <= 40 && cruise < 0; ++i) {
      Fly(30);
      if (!calc->Circling) cruise = i;
    }
    ASSERT_GT(cruise, 0);
    EXPECT_GE(calc->CruiseStartTime, straightFrom);
    EXPECT_LE(calc->CruiseStartTime, straightFrom + 5);
    EXPECT_EQ(straightFrom + cruise - 1, calc->CruiseStartTime + c.cruiseDelay);
    EXPECT_TRUE(Has(Events(), GCE_FLIGHTMODE_CRUISE));
  }
}

// The instrument's flags, when they are to be used, switch at once.
TEST_F(Circling, InstrumentTriggersSwitchAtOnce) {
  TakeOff();
  Fly(30);
  ExternalTriggerCircling = true;
  Fly(30);
  EXPECT_FALSE(calc->Circling);  // not enabled
  EnableExternalTriggerCruise = true;
  Fly(30);
  EXPECT_TRUE(calc->Circling);
  EXPECT_EQ(calc->ClimbStartTime, g.t);
  // Cruise wins over circling.
  ExternalTriggerCruise = true;
  Fly(30, 0, 20);
  EXPECT_FALSE(calc->Circling);
  EXPECT_EQ(calc->CruiseStartTime, g.t);
}

// Landing, and a fix time that does not advance, end a climb.
TEST_F(Circling, NotFlyingEndsTheClimb) {
  TakeOff();
  TurnUntilClimb(10, 30, 2);
  ASSERT_TRUE(calc->Circling);
  Events();
  ZVSW_ForceLanding = true;
  Fly(0);
  Fly(0);
  EXPECT_FALSE(calc->Circling);
  EXPECT_TRUE(Has(Events(), GCE_FLIGHTMODE_CRUISE));
}

// The last thermal counts when it lasted more than 45 s and gained; it goes
// into the flight's thermal average and the climb base and ceiling series.
TEST_F(Circling, LastThermalNeedsMoreThan45sAndAGain) {
  struct Case {
    int passes;
    double vario;
    bool counts;
  } cases[] = {{60, 2, true}, {35, 2, false}, {60, -0.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.passes << " passes at " << c.vario);
    EndFlight();
    StartFlight();
    TakeOff();
    ZVSW_ForceFreeFlightRestart = true;
    for (int i = 0; i < 30; ++i) Fly(30);
    TurnUntilClimb(10, c.passes, c.vario);
    while (calc->Circling) Fly(30);
    const double D = calc->CruiseStartTime - calc->ClimbStartTime;
    const double G = calc->CruiseStartAlt - calc->ClimbStartAlt;
    if (c.counts) {
      EXPECT_EQ(calc->LastThermalTime, D);
      EXPECT_EQ(calc->LastThermalGain, G);
      EXPECT_DOUBLE_EQ(calc->LastThermalAverage, G / D);
      EXPECT_NEAR(G / D, c.vario, 0.1);
    } else {
      EXPECT_EQ(calc->LastThermalTime, 0);
      EXPECT_EQ(calc->LastThermalGain, 0);
    }
    ScopeLock lock(CritSec_FlightStats);
    EXPECT_EQ(flightstats.ThermalAverage.sum_n, c.counts ? 1 : 0);
    EXPECT_EQ(flightstats.Altitude_Ceiling.sum_n, 1);
    EXPECT_EQ(flightstats.Altitude_Base.sum_n, 0);  // no ceiling before this climb
  }
}

// The current climb's average and gain from its start, with the energy
// height; the thermal history takes the climbs of more than 100 m.
TEST_F(Circling, CurrentClimbAndItsHistory) {
  TakeOff();
  for (int i = 0; i < 20; ++i) Fly(30);
  TurnUntilClimb(10, 33, 3);
  ASSERT_TRUE(calc->Circling);
  const double gain = calc->NavAltitude - calc->ClimbStartAlt;
  EXPECT_EQ(calc->ThermalGain, gain);
  EXPECT_DOUBLE_EQ(calc->AverageThermal, gain / (g.t - calc->ClimbStartTime));
  EXPECT_NEAR(calc->Average30s, 3, 1e-9);
  while (calc->Circling) Fly(30);
  EXPECT_FALSE(ThermalHistory[0].Valid);  // 93 m
  TurnUntilClimb(10, 45, 3);
  while (calc->Circling) Fly(30);
  ASSERT_TRUE(ThermalHistory[0].Valid);
  EXPECT_EQ(ThermalHistory[0].Time, calc->ClimbStartTime);
  EXPECT_EQ(ThermalHistory[0].HBase, calc->ClimbStartAlt);
  EXPECT_FALSE(ThermalHistory[1].Valid);
}

// The 30-second average: 0 at first, the climb over the last 30 s after.
TEST_F(Circling, ThirtySecondAverage) {
  TakeOff();
  EXPECT_EQ(calc->Average30s, 0);  // the samples so far stand still
  for (int i = 0; i < 40; ++i) Fly(30, 2);
  EXPECT_NEAR(calc->Average30s, 2, 1e-9);
  for (int i = 0; i < 10; ++i) Fly(30, -1);
  EXPECT_NEAR(calc->Average30s, (20 * 2 - 10) / 30.0, 1e-9);
  for (int i = 0; i < 31; ++i) Fly(30, 0);
  EXPECT_NEAR(calc->Average30s, 0, 1e-9);
}

// The climb rate flown straight, by indicated airspeed: only with the
// instrument's airspeed and vario, not circling, at a load near 1 g.
TEST_F(Circling, ClimbRateFlownStraightByAirspeed) {
  struct Case {
    bool airspeed, vario;
    double ias, tas;
    bool accel;
    double g;
    bool counted;
  } cases[] = {
      {true, true, 25.4, 28, false, 0, true},  {true, true, 25.4, 28, true, 1.2, true},
      {true, true, 25.4, 28, true, 1.3, false}, {true, true, 25.4, 28, true, -1.1, true},
      {false, true, 25.4, 28, false, 0, false}, {true, false, 25.4, 28, false, 0, false},
      {true, true, 0.4, 1, false, 0, false},    {true, true, 75, 80, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ias << " " << c.accel << " " << c.g);
    calc->Circling = false;
    for (int i = 0; i < AVERAGECLIMBRATESIZE; ++i) calc->AverageClimbRate[i] = calc->AverageClimbRateN[i] = 0;
    basic->AirspeedAvailable = c.airspeed;
    basic->VarioAvailable = c.vario;
    basic->IndicatedAirspeed = c.ias;
    basic->TrueAirspeed = c.tas;
    basic->AccelerationAvailable = c.accel;
    basic->AccelZ = c.g;
    basic->Vario = -0.7;
    AverageClimbRate(basic.get(), calc.get());
    const long i = std::lround(c.ias);
    EXPECT_EQ(calc->AverageClimbRateN[i], c.counted ? 1 : 0);
    if (c.counted) {
      EXPECT_DOUBLE_EQ(calc->AverageClimbRate[i], c.ias / c.tas * -0.7);
    }
  }
  calc->Circling = true;
  basic->AccelerationAvailable = false;
  basic->IndicatedAirspeed = 25.4;
  basic->TrueAirspeed = 28;
  AverageClimbRate(basic.get(), calc.get());
  EXPECT_EQ(calc->AverageClimbRateN[25], 0);
}

// The height range of the flight once free flying.
TEST_F(Circling, HeightRangeOfTheFreeFlight) {
  TakeOff();
  for (int i = 0; i < 10; ++i) Fly(30, 5);
  EXPECT_EQ(calc->MaxAltitude, 0);  // on tow
  ZVSW_ForceFreeFlightRestart = true;
  Fly(30);
  for (int i = 0; i < 20; ++i) Fly(30, -2);
  for (int i = 0; i < 50; ++i) Fly(30, 3);
  for (int i = 0; i < 10; ++i) Fly(30, -1);
  EXPECT_EQ(calc->MaxAltitude, 550 + 150 - 40);
  EXPECT_EQ(calc->MinAltitude, 550 - 40);
  EXPECT_EQ(calc->MaxHeightGain, 150);
}

// The thermal band's top goes past a new height in one step, however small
// the old top (in tenths of it, from 1 m for a top under 1 m); the bands are
// spread over the new range.
TEST_F(Circling, ThermalBandTopAndBands) {
  struct Case {
    double top;  // MaxThermalHeight before
    double h;
    double newTop;  // -1: only that it lies within a step above h
  } cases[] = {{1000, 1500, 1500}, {1000, 1050, 1100}, {1000, 1234, 1300},
               {0.5, 900, -1},     {1e-9, 3000, -1},   {2, 900, -1}};
  double t = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    *calc = DERIVED_INFO{};
    calc->Circling = true;
    calc->MaxThermalHeight = c.top;
    calc->ThermalProfileN[9] = 4;
    calc->ThermalProfileW[9] = 8;
    calc->NavAltitude = c.h;
    calc->Vario = 1.5;
    basic->Time = t += 10;
    ThermalBand(basic.get(), calc.get());
    if (c.newTop > 0) {
      EXPECT_NEAR(calc->MaxThermalHeight, c.newTop, 1e-6);
    } else {
      EXPECT_GE(calc->MaxThermalHeight, c.h);
      EXPECT_LE(calc->MaxThermalHeight, c.h + c.top / 10 + 1e-6);
    }
    // The old top band lands where its height now lies, the new sample on top.
    const long old = std::lround(9 * c.top / calc->MaxThermalHeight);
    EXPECT_EQ(calc->ThermalProfileN[old], 4 + (old == 9 ? 1 : 0));
    EXPECT_EQ(calc->ThermalProfileN[9], old == 9 ? 5 : 1);
    EXPECT_DOUBLE_EQ(calc->ThermalProfileW[9], old == 9 ? 9.5 : 1.5);
  }
  // A top of 0 that stays 0 (the first height at the base), then a climb.
  *calc = DERIVED_INFO{};
  calc->Circling = true;
  basic->Time = t += 10;
  ThermalBand(basic.get(), calc.get());
  calc->NavAltitude = 500;
  basic->Time = t += 10;
  ThermalBand(basic.get(), calc.get());
  EXPECT_EQ(calc->MaxThermalHeight, 500);
}

}  // namespace
