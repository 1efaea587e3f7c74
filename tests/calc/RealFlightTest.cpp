// Recorded flights fed fix by fix into the passes: take-off, release, climbs,
// thermal history and landing against what the B records themselves show.
// The recordings end at the landing, so the glider then stands for a while.
#include <algorithm>
#include <fstream>
#include <map>

#include "FlightTestSupport.h"
#include "comm/NMEAChecksum.h"
#include "comm/NMEAParser.h"
#include "lib/math/Angles.h"

namespace {

using flighttest::Fix;

struct FlightCase {
  const char* file;
  short category;
  double threshold;  // take-off speed, m/s
  int maxInFlight;   // seconds the flight count holds
};

const FlightCase kFlights[] = {
    {"igc/igcparser__654G6NG1.IGC", umGlider, 11.12, 60},
    {"igc/gpsbabel__27GLQKF3.igc", umGlider, 11.12, 60},
    {"igc/igcparser__20211015.igc", umParaglider, 1.39, 600},
};

constexpr int kStandingPasses = 700;

// The end of a climb as the pass reported it.
struct ClimbEnd {
  size_t pass;
  double climbStart, cruiseStart;
  double lastGainBefore, lastTimeBefore;
  double lastGain, lastTime;
};

struct FlightRun {
  std::vector<std::pair<size_t, int>> events;  // pass, event
  std::vector<ClimbEnd> climbs;
  std::vector<double> times;  // fix time of each pass
  DERIVED_INFO atLanding;
  std::vector<std::string> sounds;
};

class RealFlight : public flighttest::FlightTest {
protected:
  void UseCategory(const FlightCase& c) {
    AircraftCategory = c.category;
    TakeOffSpeedThreshold = c.threshold;
  }

  // Every fix as one pass, the speed and track from the fix before; then the
  // glider stands where it landed.
  FlightRun FlyDirect(const std::vector<Fix>& fixes) {
    return Fly(fixes.size() + kStandingPasses, [&](size_t i) {
      const Fix& x = fixes[std::min(i, fixes.size() - 1)];
      double speed = 0, track = basic->TrackBearing;
      if (i > 0 && i < fixes.size()) flighttest::SpeedAndTrack(fixes[i - 1], x, &speed, &track);
      const double t = i < fixes.size() ? x.time : fixes.back().time + double(i - fixes.size() + 1);
      basic->Time = t;
      basic->Latitude = x.lat;
      basic->Longitude = x.lon;
      basic->Altitude = x.alt;
      basic->Speed = speed;
      basic->TrackBearing = track;
      basic->NAVWarning = false;
    });
  }

  // The same fixes as a receiver sends them (RMC with its date, then GGA)
  // through the instrument parser, all times moved by shift seconds from a
  // first day of 16.07.2022.
  FlightRun FlyNMEA(const std::vector<Fix>& fixes, double shift) {
    ResetNMEATimeState();
    parser = std::make_unique<NMEAParser>();
    parser->activeGPS = true;
    return Fly(fixes.size() + kStandingPasses, [&](size_t i) {
      const Fix& x = fixes[std::min(i, fixes.size() - 1)];
      double speed = 0, track = 0;
      if (i > 0 && i < fixes.size()) flighttest::SpeedAndTrack(fixes[i - 1], x, &speed, &track);
      const double t = (i < fixes.size() ? x.time : fixes.back().time + double(i - fixes.size() + 1)) + shift;
      const long day = long(t) / 86400, sec = long(t) % 86400;
      char hms[16], date[32], lat[32], lon[32], body[200];
      std::snprintf(hms, sizeof hms, "%02ld%02ld%02ld", sec / 3600, sec / 60 % 60, sec % 60);
      std::snprintf(date, sizeof date, "%02ld0722", 16 + day);
      std::snprintf(lat, sizeof lat, "%02d%08.5f,%c", int(std::fabs(x.lat)),
                    (std::fabs(x.lat) - int(std::fabs(x.lat))) * 60, x.lat < 0 ? 'S' : 'N');
      std::snprintf(lon, sizeof lon, "%03d%08.5f,%c", int(std::fabs(x.lon)),
                    (std::fabs(x.lon) - int(std::fabs(x.lon))) * 60, x.lon < 0 ? 'W' : 'E');
      std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,%s,%.3f,%.2f,%s,,", hms, lat, lon, speed / 0.514444, track,
                    date);
      Feed(body);
      std::snprintf(body, sizeof body, "GPGGA,%s,%s,%s,1,08,0.9,%.1f,M,0.0,M,,", hms, lat, lon, x.alt);
      Feed(body);
    });
  }

  void Feed(const char* body) {
    char line[256];
    std::snprintf(line, sizeof line, "$%s", body);
    NMEAAppendChecksum(line, sizeof line);
    std::strncat(line, "\n", sizeof line - std::strlen(line) - 1);
    parser->ParseNMEAString_Internal(line, basic.get());
  }

  template <class Step>
  FlightRun Fly(size_t passes, Step step) {
    FlightRun run;
    bool circling = false;
    for (size_t i = 0; i < passes; ++i) {
      step(i);
      const double lastGain = calc->LastThermalGain, lastTime = calc->LastThermalTime;
      Pass();
      run.times.push_back(basic->Time);
      for (int e : Events()) {
        run.events.emplace_back(i, e);
        if (e == GCE_LANDING) run.atLanding = *calc;
      }
      if (circling && !calc->Circling)
        run.climbs.push_back({i, calc->ClimbStartTime, calc->CruiseStartTime, lastGain, lastTime,
                              calc->LastThermalGain, calc->LastThermalTime});
      circling = calc->Circling;
    }
    run.sounds = Sounds();
    return run;
  }

  static std::vector<size_t> PassesOf(const FlightRun& run, int event) {
    std::vector<size_t> passes;
    for (const auto& [pass, e] : run.events)
      if (e == event) passes.push_back(pass);
    return passes;
  }

  std::unique_ptr<NMEAParser> parser;
};

TEST_F(RealFlight, TakeOffReleaseClimbsAndLandingFollowTheRecords) {
  for (const FlightCase& c : kFlights) {
    SCOPED_TRACE(c.file);
    const std::string path = zvtest::SharedDataPath(c.file);
    if (path.empty()) GTEST_SKIP() << "shared data absent: " << c.file;
    const std::vector<Fix> fixes = flighttest::ReadIGC(path);
    ASSERT_GT(fixes.size(), 1000u);
    EndFlight();
    StartFlight();
    UseCategory(c);
    const FlightRun run = FlyDirect(fixes);

    // The speeds of the records, each from the record before.
    size_t firstFast = 0, lastFast = 0;
    std::map<double, size_t> indexAt;
    for (size_t i = 0; i < fixes.size(); ++i) {
      indexAt[fixes[i].time] = i;
      if (i == 0) continue;
      double speed, track;
      flighttest::SpeedAndTrack(fixes[i - 1], fixes[i], &speed, &track);
      if (speed > c.threshold) {
        if (firstFast == 0) firstFast = i;
        lastFast = i;
      }
    }
    ASSERT_GT(firstFast, 0u);

    const std::vector<size_t> takeoffs = PassesOf(run, GCE_TAKEOFF), landings = PassesOf(run, GCE_LANDING);
    ASSERT_EQ(takeoffs.size(), 1u);
    ASSERT_EQ(landings.size(), 1u);
    // More than ten seconds of fix time above the take-off speed; a count of
    // at most maxInFlight seconds to run down after the last fast record,
    // whatever the logger's interval.
    const double fastFrom = fixes[firstFast - 1].time;
    EXPECT_GT(run.times[takeoffs[0]] - fastFrom, 10);
    EXPECT_LE(run.times[takeoffs[0]] - fastFrom, 30);
    EXPECT_GT(landings[0], lastFast);
    // (A gap between records counts 10 s at most.)
    EXPECT_LE(run.times[landings[0]] - fixes[lastFast].time, c.maxInFlight + 10);
    const DERIVED_INFO& landed = run.atLanding;
    EXPECT_EQ(landed.TakeOffTime, run.times[takeoffs[0]]);
    EXPECT_NEAR(landed.FlightTime, run.times[landings[0]] - landed.TakeOffTime, 15);
    EXPECT_FALSE(calc->Flying);
    EXPECT_TRUE(calc->OnGround);

    const std::string log = RunLog();
    EXPECT_EQ(Count(log, ". TAKEOFF @"), 1u);
    EXPECT_EQ(Count(log, ". LANDED @"), 1u);
    const std::string csv = zvtest::ReadWholeFile(dir_.file("_Logger/LOGBOOK.CSV"));
    EXPECT_EQ(Count(csv, "\n"), 2u) << csv;  // the head line and this flight

    // Climbs and cruises alternate, one event each.
    const std::vector<size_t> climbs = PassesOf(run, GCE_FLIGHTMODE_CLIMB);
    const std::vector<size_t> cruises = PassesOf(run, GCE_FLIGHTMODE_CRUISE);
    ASSERT_EQ(climbs.size(), run.climbs.size());
    ASSERT_EQ(cruises.size(), run.climbs.size());
    ASSERT_GT(run.climbs.size(), 3u);
    for (size_t k = 0; k < climbs.size(); ++k) {
      EXPECT_LT(climbs[k], cruises[k]);
      if (k + 1 < climbs.size()) {
        EXPECT_LT(cruises[k], climbs[k + 1]);
      }
    }

    // Each climb starts and ends at a record, the glider turned in between
    // (straight flight turns by well under 1 degree a second), and the last-thermal values are its gain and
    // duration by the records (no total energy here) when it lasted more
    // than 45 s and gained.
    std::vector<const ClimbEnd*> recorded;  // the climbs the history keeps
    double firstThermalEnd = -1;
    for (const ClimbEnd& e : run.climbs) {
      ASSERT_TRUE(indexAt.count(e.climbStart) && indexAt.count(e.cruiseStart)) << e.climbStart;
      const size_t from = indexAt[e.climbStart], to = indexAt[e.cruiseStart];
      double turned = 0, lastTrack = 0;
      for (size_t i = from + 1; i <= to; ++i) {
        double speed, track;
        flighttest::SpeedAndTrack(fixes[i - 1], fixes[i], &speed, &track);
        if (i > from + 1) turned += std::fabs(AngleLimit180(track - lastTrack));
        lastTrack = track;
      }
      EXPECT_GE(turned / (e.cruiseStart - e.climbStart), 2) << e.climbStart;
      const double D = e.cruiseStart - e.climbStart;
      const double G = fixes[to].alt - fixes[from].alt;
      if (D > 45 && G > 0) {
        EXPECT_EQ(e.lastTime, D) << e.climbStart;
        EXPECT_EQ(e.lastGain, G) << e.climbStart;
      } else {
        EXPECT_EQ(e.lastTime, e.lastTimeBefore) << e.climbStart;
        EXPECT_EQ(e.lastGain, e.lastGainBefore) << e.climbStart;
      }
      // The gain up to the fix before the end decides the history.
      const size_t before = e.pass - 1;
      if (fixes[before].alt - fixes[from].alt > 100) {
        recorded.push_back(&e);
        if (firstThermalEnd < 0) firstThermalEnd = e.cruiseStart;
      }
    }
    ASSERT_FALSE(recorded.empty());

    // One free-flight start, by the end of the first thermal.
    if (c.category == umParaglider) {
      EXPECT_EQ(landed.FreeFlightStartTime, landed.TakeOffTime);
      EXPECT_EQ(Count(log, ". Free Flight started"), 0u);
    } else {
      EXPECT_EQ(Count(log, ". Free Flight started"), 1u);
      EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "ZV_FREEFLIGHT"), 1);
      EXPECT_GT(landed.FreeFlightStartTime, landed.TakeOffTime);
      EXPECT_LE(landed.FreeFlightStartTime, firstThermalEnd);
    }

    // The thermal history holds the thermals of more than 100 m, the newest
    // hundred when there were more.
    std::map<double, const THERMAL_HISTORY*> history;
    for (int i = 0; i < MAX_THERMAL_HISTORY; ++i)
      if (ThermalHistory[i].Valid) history[ThermalHistory[i].Time] = &ThermalHistory[i];
    const size_t kept = std::min<size_t>(recorded.size(), MAX_THERMAL_HISTORY);
    ASSERT_EQ(history.size(), kept);
    for (size_t k = recorded.size() - kept; k < recorded.size(); ++k) {
      const ClimbEnd& e = *recorded[k];
      ASSERT_TRUE(history.count(e.climbStart)) << e.climbStart;
      const THERMAL_HISTORY& th = *history[e.climbStart];
      EXPECT_EQ(th.HBase, fixes[indexAt[e.climbStart]].alt);
      EXPECT_EQ(th.HTop, fixes[e.pass].alt);
      EXPECT_NEAR(th.Lift, (th.HTop - th.HBase) / (fixes[e.pass].time - e.climbStart), 1e-9);
    }
  }
}

// The circling share is the share of the flying time spent between the
// climb's and the cruise's confirmation, whatever the logger's interval.
TEST_F(RealFlight, TheCirclingShareIsTheShareOfTimeCircling) {
  for (const FlightCase& c : kFlights) {
    SCOPED_TRACE(c.file);
    const std::string path = zvtest::SharedDataPath(c.file);
    if (path.empty()) GTEST_SKIP() << "shared data absent: " << c.file;
    EndFlight();
    StartFlight();
    UseCategory(c);
    const FlightRun run = FlyDirect(flighttest::ReadIGC(path));
    const std::vector<size_t> takeoffs = PassesOf(run, GCE_TAKEOFF), landings = PassesOf(run, GCE_LANDING);
    const std::vector<size_t> climbs = PassesOf(run, GCE_FLIGHTMODE_CLIMB);
    const std::vector<size_t> cruises = PassesOf(run, GCE_FLIGHTMODE_CRUISE);
    ASSERT_EQ(takeoffs.size(), 1u);
    ASSERT_EQ(landings.size(), 1u);
    ASSERT_EQ(climbs.size(), cruises.size());
    double circling = 0;
    for (size_t k = 0; k < climbs.size(); ++k) circling += run.times[cruises[k]] - run.times[climbs[k]];
    const double flying = run.times[landings[0]] - run.times[takeoffs[0]];
    ASSERT_GT(flying, 3600);
    const double share = 100 * circling / flying;
    EXPECT_GT(share, 20);
    EXPECT_NEAR(run.atLanding.PercentCircling, share, 2);
  }
}

// The same flight moved across 00:00 UTC flies as it did by day: nothing
// resets or stalls at midnight.
TEST_F(RealFlight, AFlightAcrossMidnightKeepsItsStateTimesAndClimbs) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/gpsbabel__27GLQKF3.igc");
  const std::vector<Fix> fixes = flighttest::ReadIGC(path);
  ASSERT_GT(fixes.size(), 1000u);
  UseCategory(kFlights[1]);
  const FlightRun day = FlyNMEA(fixes, 0);
  const std::vector<double> dayThermals = [] {
    std::vector<double> t;
    for (int i = 0; i < MAX_THERMAL_HISTORY; ++i)
      if (ThermalHistory[i].Valid) t.push_back(ThermalHistory[i].Time);
    std::sort(t.begin(), t.end());
    return t;
  }();

  EndFlight();
  StartFlight();
  UseCategory(kFlights[1]);
  // Midnight falls in the middle of the flight.
  const double shift = 86400 - std::floor((fixes.front().time + fixes.back().time) / 2);
  const FlightRun night = FlyNMEA(fixes, shift);

  ASSERT_GT(day.climbs.size(), 3u);
  EXPECT_EQ(night.events, day.events);
  ASSERT_EQ(night.climbs.size(), day.climbs.size());
  for (size_t k = 0; k < day.climbs.size(); ++k) {
    EXPECT_EQ(night.climbs[k].climbStart, day.climbs[k].climbStart + shift);
    EXPECT_EQ(night.climbs[k].lastGain, day.climbs[k].lastGain);
    EXPECT_EQ(night.climbs[k].lastTime, day.climbs[k].lastTime);
  }
  EXPECT_EQ(night.atLanding.FlightTime, day.atLanding.FlightTime);
  EXPECT_EQ(night.atLanding.TakeOffTime, day.atLanding.TakeOffTime + shift);
  EXPECT_EQ(night.atLanding.FreeFlightStartTime, day.atLanding.FreeFlightStartTime + shift);
  EXPECT_EQ(night.atLanding.timeCircling, day.atLanding.timeCircling);
  EXPECT_EQ(night.atLanding.MaxHeightGain, day.atLanding.MaxHeightGain);
  std::vector<double> nightThermals;
  for (int i = 0; i < MAX_THERMAL_HISTORY; ++i)
    if (ThermalHistory[i].Valid) nightThermals.push_back(ThermalHistory[i].Time - shift);
  std::sort(nightThermals.begin(), nightThermals.end());
  EXPECT_EQ(nightThermals, dayThermals);
  EXPECT_EQ(RunLog().find("Time is in the past"), std::string::npos);
}

// A receiver without a date passes midnight in a recording: the fix time
// goes on and every fix is a full pass.
TEST_F(RealFlight, AnUndatedRecordingAcrossMidnightIsNoTimeJump) {
  ZV_REQUIRE_SHARED_DATA(path, "nmea/gpsbabel/adddate.nmea");
  ResetNMEATimeState();
  NMEAParser nmea;
  nmea.activeGPS = true;
  std::ifstream in(path);
  std::string line;
  double last = 0;
  int passes = 0, afterMidnight = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const double before = basic->Time;
    nmea.ParseNMEAString_Internal((line + "\n").c_str(), basic.get());
    if (basic->Time == before) continue;
    EXPECT_GT(basic->Time, last) << line;
    last = basic->Time;
    EXPECT_EQ(Pass(), 1) << line;
    ++passes;
    if (basic->Time >= 86400) ++afterMidnight;
  }
  EXPECT_GT(passes, 400);
  EXPECT_GT(afterMidnight, 100);
  EXPECT_EQ(RunLog().find("Time is in the past"), std::string::npos);
}

}  // namespace
