/*
 * Turns the change of track between fixes into a filtered turn rate, decides from it whether the
 * aircraft circles or cruises, and derives the climb figures from that. Turning must run first for
 * each fix: it drives the state machine, which writes the Circling flag and the start points of
 * climb and cruise, and the averages, gains and thermal statistics read these afterwards. What has
 * to last from fix to fix is held in st, while results go into the caller's DERIVED_INFO. The wind
 * analyser is used under CritSec_FlightData and the flight statistics under CritSec_FlightStats.
 */
#include "calc/Circling.h"

#include <cmath>

#include "calc/FlightStatistics.h"
#include "calc/LDRotary.h"
#include "calc/PassSteps.h"
#include "calc/Sounding.h"
#include "calc/ThermalHistory.h"
#include "calc/ThermalLocator.h"
#include "calc/UiHooks.h"
#include "calc/WindAnalyser.h"
#include "calc/WindRotary.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "lib/math/Angles.h"

namespace {

// Counted in fixes, not seconds: at one fix every 4 s the history reaches back about four minutes.
constexpr int kRateHistory = 60;

// Climb over the last Seconds from a ring of Seconds x PerSecond + 1 samples.
template <int Seconds, int PerSecond>
class ClimbAverageCalculator {
public:
  // The new sample is stored before the search, so at least one always lies in the window and
  // oldest cannot stay -1. With 500 at time 100 and 560 at time 130 the result is 60 / 30 = 2.
  double GetAverage(double time, double altitude) {
    ring_[next_] = {time, altitude, true};
    next_ = (next_ + 1) % kSize;
    // The oldest sample still inside the window; samples of a clock that went
    // back lie after now and are never the oldest while a newer one is there.
    const double from = time - Seconds;
    int oldest = -1;
    for (int i = 0; i < kSize; ++i) {
      const Sample& s = ring_[i];
      if (s.used && s.time >= from && (oldest < 0 || s.time < ring_[oldest].time)) oldest = i;
    }
    const Sample& o = ring_[oldest];
    // Only samples of this same moment are in the window, as on the first call: there is no span
    // to divide by.
    if (o.time >= time) return 0;
    return (altitude - o.altitude) / (time - o.time);
  }

private:
  // 30 s at 5 samples a second need 151 slots, as both ends of the window count. Faster calls
  // overwrite the ring sooner and shorten the window: at 10 a second it spans 15 s.
  static constexpr int kSize = Seconds * PerSecond + 1;
  struct Sample {
    double time;
    double altitude;
    bool used;
  };
  // Zeroed, so unused slots are told apart by used and not taken for samples at time 0.
  Sample ring_[kSize] = {};
  int next_ = 0;
};

// The Start fields hold the moment a change of mode was first suspected. A confirmed climb or
// cruise is dated back to it, not to the later fix that confirmed it.
struct TurningState {
  int MODE = 0;  // 0 cruise, 1 possible climb, 2 climb, 3 possible cruise
  double LastTime = 0;
  double LastTrack = 0;
  double StartTime = 0;  // 0: no candidate
  double StartLong = 0;
  double StartLat = 0;
  double StartAlt = 0;
  double StartEnergyHeight = 0;
  bool LEFT = false;
  double LastRate = 0;
  // Newest first, each limited to 50 deg/s either way.
  double rate_history[kRateHistory] = {};
};

// All memory between fixes sits in one struct, so ResetCirclingState clears it with a single
// assignment.
struct State {
  TurningState turning;
  ClimbAverageCalculator<30, 5> climbAverage;
  double bandLastTime = 0;
  // Circling as LastThermalStats last saw it, to notice the end of a climb.
  bool LastCircling = false;
  double shareLastTime = -1;  // PercentCircling's previous fix, -1 for none
};
State st;

enum { CRUISE = 0, WAITCLIMB = 1, CLIMB = 2, WAITCRUISE = 3 };

bool WindAnalyserFollowsCircling() { return AutoWindMode == 1 || AutoWindMode == 3; }

bool CirclingCategory() { return AircraftCategory == umGlider || AircraftCategory == umParaglider; }

double HoursSinceTakeOff(const DERIVED_INFO* Calculated, double time) {
  // Negative when the clock went back behind the take-off; the statistics then get 0.
  const double h = (time - Calculated->TakeOffTime) / 3600.0;
  return h < 0 ? 0 : h;
}

// MODE, LastRate and the rate history stay. With LastTime at 0 the next fix sees a huge dt, so its
// rate is almost nil: at time 36000 at most 180 / 36000 = 0.005 deg/s.
void ClearTurning() {
  TurningState& t = st.turning;
  t.LEFT = false;
  t.LastTime = 0;
  t.LastTrack = 0;
  t.StartTime = t.StartLong = t.StartLat = t.StartAlt = t.StartEnergyHeight = 0;
}

void NewFlightMode(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool left) {
  if (!WindAnalyserFollowsCircling()) return;
  ScopeLock lock(CritSec_FlightData);
  if (windanalyser) windanalyser->slot_newFlightMode(Basic, Calculated, left, 0);
}

// Ends circling without a finished climb: no cruise start, no thermal history, no ceiling. Turning
// uses it when the flight is over or the time did not advance.
void SwitchToCruise(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  st.turning.MODE = CRUISE;
  Calculated->Circling = false;
  NewFlightMode(Basic, Calculated, false);
  CalcGlideComputerEvent(CalcEvent::FlightModeCruise);
}

// Altitude and energy height are kept apart because a climb start uses their sum and a cruise
// start the altitude alone.
void TakeCandidate(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  TurningState& t = st.turning;
  t.StartTime = Basic->Time;
  t.StartLong = Basic->Longitude;
  t.StartLat = Basic->Latitude;
  t.StartAlt = Calculated->NavAltitude;
  t.StartEnergyHeight = Calculated->EnergyHeight;
}

void ClimbConfirmed(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  TurningState& t = st.turning;
  Calculated->Circling = true;
  t.MODE = CLIMB;
  if (t.StartTime == 0) TakeCandidate(Basic, Calculated);
  Calculated->ClimbStartLat = t.StartLat;
  Calculated->ClimbStartLong = t.StartLong;
  // The energy height is included because AverageThermal and ThermalGain add the current one to
  // the altitude. Starting at 800 + 40 and now at 1000 + 30, the gain is 190.
  Calculated->ClimbStartAlt = t.StartAlt + t.StartEnergyHeight;
  Calculated->ClimbStartTime = t.StartTime;
  {
    ScopeLock lock(CritSec_FlightStats);
    // A base counts only once a ceiling has been recorded, so the first climb of the statistics
    // adds none.
    if (flightstats.Altitude_Ceiling.sum_n > 0)
      flightstats.Altitude_Base.least_squares_update(HoursSinceTakeOff(Calculated, t.StartTime), t.StartAlt, 1);
  }
  NewFlightMode(Basic, Calculated, t.LEFT);
  CalcGlideComputerEvent(CalcEvent::FlightModeClimb);
}

void CruiseConfirmed(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  TurningState& t = st.turning;
  if (t.StartTime == 0) TakeCandidate(Basic, Calculated);
  Calculated->CruiseStartLat = t.StartLat;
  Calculated->CruiseStartLong = t.StartLong;
  Calculated->CruiseStartAlt = t.StartAlt;
  Calculated->CruiseStartTime = t.StartTime;

  // This gain is from the pass before, since ThermalGain runs after Turning. Smaller climbs do not
  // enter the history.
  if (Calculated->ThermalGain > 100) {
    // The regular call comes later in the pass, but the history entry below needs the average up
    // to this fix.
    AverageThermal(Basic, Calculated);
    const bool located = EnableThermalLocator != 0;
    InsertThermalHistory(Calculated->ClimbStartTime,
                         located ? Calculated->ThermalEstimate_Latitude : Calculated->ClimbStartLat,
                         located ? Calculated->ThermalEstimate_Longitude : Calculated->ClimbStartLong,
                         Calculated->ClimbStartAlt, Calculated->NavAltitude, Calculated->AverageThermal);
  }
  // Both rotaries start afresh with the cruise, so samples from the circling do not mix into it.
  InitLDRotary(&rotaryLD);
  InitWindRotary(&rotaryWind);
  {
    ScopeLock lock(CritSec_FlightStats);
    flightstats.Altitude_Ceiling.least_squares_update(HoursSinceTakeOff(Calculated, t.StartTime),
                                                      Calculated->CruiseStartAlt, 1);
  }
  Calculated->Circling = false;
  t.MODE = CRUISE;
  NewFlightMode(Basic, Calculated, t.LEFT);
  CalcGlideComputerEvent(CalcEvent::FlightModeCruise);
}

void StateMachine(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double R) {
  TurningState& t = st.turning;
  const bool paraglider = AircraftCategory == umParaglider;
  const double T1 = paraglider ? 5 : 4;   // deg/s to start a climb
  const double T2 = paraglider ? 10 : 4;  // deg/s below which a climb ends
  const double T3 = paraglider ? 15 : 9;  // s to confirm the cruise
  // When both triggers are set, cruise wins. Neither counts unless EnableExternalTriggerCruise is
  // on.
  const bool forcecruise = EnableExternalTriggerCruise && ExternalTriggerCruise;
  const bool forcecircling = EnableExternalTriggerCruise && ExternalTriggerCircling && !forcecruise;
  const double time = Basic->Time;

  switch (t.MODE) {
    case CRUISE:
      if (R < T1 && !forcecircling) break;
      TakeCandidate(Basic, Calculated);
      t.MODE = WAITCLIMB;
      // A forced climb goes on into the next case and is confirmed at this same fix; otherwise the
      // candidate has to last first.
      if (!forcecircling) break;
      [[fallthrough]];
    case WAITCLIMB:
      if (forcecruise) {
        t.MODE = CRUISE;
      } else if (forcecircling) {
        ClimbConfirmed(Basic, Calculated);
      } else if (R >= T1) {
        // Strictly more than 15 s: with a fix each second, a turn begun at 100 is confirmed at
        // 116. Other categories stay waiting here and reach a climb only through the external
        // trigger.
        if (CirclingCategory() && time - t.StartTime > 15) ClimbConfirmed(Basic, Calculated);
      } else {
        // A single fix with the filtered rate below T1 drops the candidate; the next turn starts
        // its 15 s anew.
        t.MODE = CRUISE;
      }
      break;
    case CLIMB:
      if (WindAnalyserFollowsCircling()) {
        ScopeLock lock(CritSec_FlightData);
        if (windanalyser) windanalyser->slot_newSample(Basic, Calculated);
      }
      if (R < T2 || forcecruise) {
        TakeCandidate(Basic, Calculated);
        t.MODE = WAITCRUISE;
        // The forced cruise skips the waiting and starts at the candidate taken just now.
        if (forcecruise) CruiseConfirmed(Basic, Calculated);
      }
      break;
    // Circling stays true while waiting, so going back to CLIMB continues the same climb with its
    // old start. For a glider whose turn stops at 500, turning again at 508 resumes it; otherwise
    // the cruise is confirmed at 510 and dated 500.
    case WAITCRUISE:
      if (forcecruise) {
        CruiseConfirmed(Basic, Calculated);
      } else if (forcecircling || R >= T2) {
        t.MODE = CLIMB;
      } else if (time - t.StartTime > T3) {
        CruiseConfirmed(Basic, Calculated);
      }
      break;
    default:
      t.MODE = CRUISE;
      break;
  }
}

// Runs after the state machine, so Circling already holds this fix's decision.
void TurningTail(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (AutoWindMode >= 1 && AutoWindMode <= 3) {
    ScopeLock lock(CritSec_FlightData);
    if (windanalyser) windanalyser->slot_Altitude(Basic, Calculated);
  }
  if (EnableThermalLocator) {
    if (Calculated->Circling) {
      thermallocator.AddPoint(Basic->Time, Basic->Longitude, Basic->Latitude, Calculated->NettoVario);
      thermallocator.Update(Basic->Time, Basic->Longitude, Basic->Latitude, Calculated->WindSpeed,
                            Calculated->WindBearing, Basic->TrackBearing, &Calculated->ThermalEstimate_Longitude,
                            &Calculated->ThermalEstimate_Latitude, &Calculated->ThermalEstimate_W,
                            &Calculated->ThermalEstimate_R);
    } else {
      // Only strength and radius are cleared. The estimated position stays, because
      // LastThermalStats reads it later in this pass to find the source on the ground.
      Calculated->ThermalEstimate_W = 0;
      Calculated->ThermalEstimate_R = -1;
      thermallocator.Reset();
    }
  }
  CuSonde::updateMeasurements(Basic, Calculated);
}

}  // namespace

void ResetCirclingState() { st = State{}; }

// Old samples would turn a step in altitude into a false climb, so the ring is emptied. The
// pending start altitude is shifted instead, to stay comparable with new altitudes; a
// ClimbStartAlt already in the record is not touched.
void RestartClimbSamples(double altitudeStep) {
  st.climbAverage = ClimbAverageCalculator<30, 5>{};
  st.turning.StartAlt += altitudeStep;
}

void SwitchZoomClimb(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool, bool left) {
  NewFlightMode(Basic, Calculated, left);
}

void Turning(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  TurningState& t = st.turning;
  if (!Calculated->Flying) {
    // Forgets the last fix time, so the time on the ground is not counted as cruise when flying
    // resumes.
    st.shareLastTime = -1;
    if (t.MODE != CRUISE) {
      ClearTurning();
      SwitchToCruise(Basic, Calculated);
    }
    return;
  }
  // A repeated or earlier time gives no positive dt to divide by. LastTime becomes 0, so a clock
  // that went back is accepted from the next fix on.
  if (Basic->Time <= t.LastTime) {
    const bool wasTurning = t.MODE != CRUISE;
    ClearTurning();
    if (wasTurning) SwitchToCruise(Basic, Calculated);
    return;
  }

  const double dt = Basic->Time - t.LastTime;
  t.LastTime = Basic->Time;
  // Below the take-off speed the track is the receiver's jitter (a glider
  // standing after touchdown): no turn, so no circling on the ground.
  double rate = Basic->Speed > TakeOffSpeedThreshold ? AngleLimit180(Basic->TrackBearing - t.LastTrack) / dt : 0;

  // Looks 0.3 s ahead, but only between close fixes: track 90 at a steady 10 deg/s gives 93. With
  // 2 s or more between fixes the rate is too old for this and the plain track is used.
  if (dt < 2) {
    Calculated->NextTrackBearing =
        AngleLimit360(Basic->TrackBearing + 0.3 * (rate + 0.15 * (rate - t.LastRate) / dt));
  } else {
    Calculated->NextTrackBearing = Basic->TrackBearing;
  }
  // The record gets the rate before it is limited; the history and the filter below take the
  // limited one.
  Calculated->TurnRate = rate;

  if (rate > 50) rate = 50;
  if (rate < -50) rate = -50;
  double previous = 0;
  // Shifts the history and sums what moves, so the sum covers the 59 fixes before this one. It is
  // signed: left and right turns cancel out, while a steady 10 deg/s gives 25 * 590 / 60, about
  // 246.
  for (int i = kRateHistory - 1; i > 0; --i) {
    t.rate_history[i] = t.rate_history[i - 1];
    previous += t.rate_history[i];
  }
  t.rate_history[0] = rate;
  Calculated->Essing = 25 * std::fabs(previous) / kRateHistory;

  // MODE is still the state before this fix. The filtered rate keeps its sign, and below zero
  // means a left turn.
  t.LastRate = LowPassFilter(t.LastRate, rate, t.MODE == CLIMB || t.MODE == WAITCRUISE ? 0.9 : 0.3);
  t.LEFT = t.LastRate < 0;
  const double R = std::fabs(t.LastRate);

  // Called before the state machine, so the time since the last fix goes to the mode that was held
  // during it.
  PercentCircling(Basic, Calculated, R);
  t.LastTrack = Basic->TrackBearing;

  StateMachine(Basic, Calculated, R);
  TurningTail(Basic, Calculated);
}

// Seconds of fix time, not passes: a logger of 4 s gives a pass every 4 s,
// and a climb goes on while the turn rate dips. A first fix, or one after a
// gap of more than a minute, adds no time.
void PercentCircling(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double) {
  const double dt = st.shareLastTime >= 0 ? Basic->Time - st.shareLastTime : 0;
  st.shareLastTime = Basic->Time;
  // A gap of 4 s adds 4, one of 61 s adds nothing, and neither does a step back in time.
  const double seconds = dt > 0 && dt <= 60 ? dt : 0;
  if (Calculated->Circling) {
    Calculated->timeCircling += seconds;
    Calculated->TotalHeightClimb += Calculated->GPSVario * seconds;
    if (ThermalBar) ThermalBand(Basic, Calculated);
  } else {
    Calculated->timeCruising += seconds;
  }
  const double total = Calculated->timeCircling + Calculated->timeCruising;
  // Up to one second in total there is too little to divide by. 300 s of circling and 600 s of
  // cruising give 33.3.
  Calculated->PercentCircling = total > 1 ? 100.0 * Calculated->timeCircling / total : 0;
}

void ThermalBand(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // A fix already counted is skipped; after a step back in time the counting resumes from the new
  // time.
  if (Basic->Time <= st.bandLastTime) {
    st.bandLastTime = Basic->Time;
    return;
  }
  st.bandLastTime = Basic->Time;
  const double h = Calculated->NavAltitude - Calculated->TerrainBase;
  if (h < 0) return;
  if (Calculated->MaxThermalHeight == 0) Calculated->MaxThermalHeight = h;
  // Average30s is still that of the pass before. Only while circling without a sinking average
  // does the profile grow.
  if (!Calculated->Circling || Calculated->Average30s < 0) return;

  const double M = Calculated->MaxThermalHeight;
  if (h > M) {
    // The top goes up in steps of a tenth of the old one, past h: counted in
    // one go, since a top near 0 makes the steps tiny.
    const double step = M / 10;
    double C = M <= 1 ? 1 : M + step;
    // With a top of 1000 and h at 1250, C starts at 1100 and goes up by two steps of 100 to 1300.
    if (h > C) C = step > 0 ? C + std::ceil((h - C) / step) * step : h;
    // Guards against rounding in the steps: the new top must not end up below h.
    if (C < h) C = h;
    int N[NUMTHERMALBUCKETS] = {};
    double W[NUMTHERMALBUCKETS] = {};
    for (int k = 0; k < NUMTHERMALBUCKETS; ++k) {
      // Each old bucket moves to where its height lies under the new top: for 1000 to 1300, bucket
      // 10 goes to 7.69, rounded to 8. Two may fall into one, hence the sums in separate arrays.
      const int j = static_cast<int>(std::lround(k * M / C));
      if (j < 0 || j >= NUMTHERMALBUCKETS) continue;
      N[j] += Calculated->ThermalProfileN[k];
      W[j] += Calculated->ThermalProfileW[k];
    }
    for (int k = 0; k < NUMTHERMALBUCKETS; ++k) {
      Calculated->ThermalProfileN[k] = N[k];
      Calculated->ThermalProfileW[k] = W[k];
    }
    Calculated->MaxThermalHeight = C;
  }
  // At least 1, so a thermal top at zero height does not divide by zero.
  const double top = Calculated->MaxThermalHeight > 1 ? Calculated->MaxThermalHeight : 1;
  long i = std::lround(10 * h / top);
  // At the very top the index is 10; it is held to the last bucket.
  if (i > NUMTHERMALBUCKETS - 1) i = NUMTHERMALBUCKETS - 1;
  // Sum and count are stored apart, so the mean of a bucket is W / N and buckets can be merged by
  // adding.
  Calculated->ThermalProfileW[i] += Calculated->Vario;
  Calculated->ThermalProfileN[i] += 1;
}

void Average30s(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // Each call also stores a sample, so call it once per fix.
  Calculated->Average30s = st.climbAverage.GetAverage(Basic->Time, Calculated->NavAltitude);
}

void AverageThermal(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // At the start time itself there is nothing to divide by, and the former average stays.
  // ThermalGain does not divide and so accepts equal times.
  if (Calculated->ClimbStartTime >= 0 && Basic->Time > Calculated->ClimbStartTime)
    Calculated->AverageThermal = (Calculated->NavAltitude + Calculated->EnergyHeight - Calculated->ClimbStartAlt) /
                                 (Basic->Time - Calculated->ClimbStartTime);
}

void ThermalGain(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Calculated->ClimbStartTime >= 0 && Basic->Time >= Calculated->ClimbStartTime)
    Calculated->ThermalGain = Calculated->NavAltitude + Calculated->EnergyHeight - Calculated->ClimbStartAlt;
}

void AverageClimbRate(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!Basic->AirspeedAvailable || !Basic->VarioAvailable || Calculated->Circling) return;
  // The rounded airspeed is the index into the table, so it must be at least 1 and is checked
  // against the array size below.
  const long i = std::lround(Basic->IndicatedAirspeed);
  if (i < 1 || i >= SAFTEYSPEED) return;
  // Skips fixes with a load more than 0.25 away from 1, in either sign, as the vario then shows
  // the manoeuvre and not the steady sink.
  if (Basic->AccelerationAvailable && std::fabs(std::fabs(Basic->AccelZ) - 1) > 0.25) return;
  if (Basic->TrueAirspeed > 0 && i < AVERAGECLIMBRATESIZE) {
    // The vario is scaled from true to indicated airspeed: 25 indicated, 30 true and -0.9 give
    // -0.75.
    Calculated->AverageClimbRate[i] += Basic->IndicatedAirspeed / Basic->TrueAirspeed * Basic->Vario;
    Calculated->AverageClimbRateN[i] += 1;
  }
}

void LastThermalStats(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // True once per climb, at the first pass after Circling fell. That depends on Turning having run
  // before in the same pass.
  if (st.LastCircling && !Calculated->Circling && Calculated->ClimbStartTime >= 0) {
    const double D = Calculated->CruiseStartTime - Calculated->ClimbStartTime;
    // The climb start includes energy height and the cruise start does not, so the current one is
    // added. From 840 at 1000 to 1260 at 1300 with 30 of energy height: 450 in 300 s, an average
    // of 1.5.
    const double G = Calculated->CruiseStartAlt + Calculated->EnergyHeight - Calculated->ClimbStartAlt;
    if (D > 45 && G > 0) {
      Calculated->LastThermalGain = G;
      Calculated->LastThermalTime = D;
      Calculated->LastThermalAverage = G / D;
      {
        ScopeLock lock(CritSec_FlightStats);
        flightstats.ThermalAverage.least_squares_update(Calculated->LastThermalAverage);
      }
      if (EnableThermalLocator) {
        double lon = 0, lat = 0, ground = 0;
        thermallocator.EstimateThermalBase(Calculated->ThermalEstimate_Longitude,
                                           Calculated->ThermalEstimate_Latitude, Calculated->NavAltitude,
                                           Calculated->LastThermalAverage, Calculated->WindSpeed,
                                           Calculated->WindBearing, &lon, &lat, &ground);
        // It starts at 0, so a source is stored only when the estimate gave a positive ground
        // height.
        if (ground > 0) {
          // A negative LiftRate marks a free slot. With none free, the source with the oldest time
          // is replaced.
          int slot = -1;
          for (int i = 0; i < MAX_THERMAL_SOURCES && slot < 0; ++i)
            if (Calculated->ThermalSources[i].LiftRate < 0) slot = i;
          if (slot < 0) {
            slot = 0;
            for (int i = 1; i < MAX_THERMAL_SOURCES; ++i)
              if (Calculated->ThermalSources[i].Time < Calculated->ThermalSources[slot].Time) slot = i;
          }
          THERMAL_SOURCE_INFO& s = Calculated->ThermalSources[slot];
          s.Latitude = lat;
          s.Longitude = lon;
          s.GroundHeight = ground;
          s.LiftRate = Calculated->LastThermalAverage;
          s.Time = Basic->Time;
        }
      }
    }
  }
  // Updated on every path, or the end of one climb would be counted again at the next pass.
  st.LastCircling = Calculated->Circling;
}

void MaxHeightGain(NMEA_INFO*, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying) return;
  // Cars and general aviation count from the start of the flight, the others only once free
  // flying.
  if (!Calculated->FreeFlying && AircraftCategory != umCar && AircraftCategory != umGAaircraft) return;
  // Zero or less means no lowest altitude yet; the first fix only sets it.
  if (Calculated->MinAltitude > 0) {
    // Measured against the low point so far, before a new low is taken. A low of 400 and then 1000
    // give 600; a later low of 300 leaves that until a climb beats it.
    const double gain = Calculated->NavAltitude - Calculated->MinAltitude;
    if (gain > Calculated->MaxHeightGain) Calculated->MaxHeightGain = gain;
    if (Calculated->NavAltitude < Calculated->MinAltitude) Calculated->MinAltitude = Calculated->NavAltitude;
  } else {
    Calculated->MinAltitude = Calculated->NavAltitude;
  }
  if (Calculated->NavAltitude > Calculated->MaxAltitude) Calculated->MaxAltitude = Calculated->NavAltitude;
}
