#include "FlightTestSupport.h"

namespace {

using flighttest::Fix;

class RealFlight : public flighttest::FlightTest {};

TEST_F(RealFlight, Explore) {
  const char* files[] = {"igc/igcparser__654G6NG1.IGC", "igc/gpsbabel__27GLQKF3.igc", "igc/igcparser__20211015.igc"};
  for (const char* rel : files) {
    const std::string path = zvtest::SharedDataPath(rel);
    if (path.empty()) continue;
    const bool pg = std::string(rel).find("2021") != std::string::npos;
    ResetFlightState(); ResetCirclingState(); ResetVarioState();
    AircraftCategory = pg ? umParaglider : umGlider;
    TakeOffSpeedThreshold = pg ? 1.39 : 11.12;
    time_in_flight = time_on_ground = 0; WasFlying = false;
    ResetFlightStats(basic.get(), calc.get());
    std::vector<Fix> fixes = flighttest::ReadIGC(path);
    printf("== %s %zu fixes\n", rel, fixes.size());
    bool wasCirc = false;
    for (size_t i = 0; i < fixes.size() + 700; ++i) {
      const Fix& x = fixes[i < fixes.size() ? i : fixes.size() - 1];
      double speed = 0, track = basic->TrackBearing;
      if (i > 0 && i < fixes.size()) flighttest::SpeedAndTrack(fixes[i - 1], x, &speed, &track);
      const double t = i < fixes.size() ? x.time : fixes.back().time + (i - fixes.size() + 1);
      Pass(t, x.lat, x.lon, x.alt, speed, track);
      for (int e : Events()) if (e != GCE_FLIGHTMODE_CLIMB && e != GCE_FLIGHTMODE_CRUISE) printf("  pass %zu t=%.0f ev %d\n", i, t, e);
      if (wasCirc && !calc->Circling) printf("  climb %.0f..%.0f gain %.0f lastgain %.0f lasttime %.0f thgain %.0f\n", calc->ClimbStartTime, calc->CruiseStartTime, calc->CruiseStartAlt-calc->ClimbStartAlt, calc->LastThermalGain, calc->LastThermalTime, calc->ThermalGain);
      wasCirc = calc->Circling;
    }
    for (auto& s : Sounds()) printf("  sound %s\n", s.c_str());
    printf("  FF start %.0f takeoff %.0f flighttime %.0f\n", calc->FreeFlightStartTime, calc->TakeOffTime, calc->FlightTime);
  }
}

}  // namespace
