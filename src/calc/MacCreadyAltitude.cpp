// Height required to fly a leg at a MacCready value, with its 60-slot cache.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/GlidePolar.h"
#include "calc/MacCreadyCache.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"

namespace {

constexpr int NUMMCCACHE = 60;
constexpr double NO_TIME = 1000000;

// Holds one answer of MacCreadyAltitude with the arguments it came from. A new argument that
// affects the answer needs a field here, a store and a test in the lookup, or an old answer would
// be returned for it.
struct McCacheSlot {
  double checksum = 0;
  double emcready = 0;
  double distance = 0;
  bool isfinalglide = false;
  double bearing = 0;
  double altitudeabovetarget = 0;
  double cruiseefficiency = 0;
  double altitude = 0;
  double windspeed = 0;
  double windbearing = 0;
  double timetogo = 0;
  double besttrack = 0;
  double vmaccready = 0;
  bool valid = false;
};

McCacheSlot mcCache[NUMMCCACHE];
int mcSlot = 0;

// Wind components of the last relative bearing and wind speed; per thread, so
// callers of the uncached computations do not disturb each other.
struct WindComponents {
  double crossBearing = -1;
  double windSpeed = -1;
  double headWind = 0, crossWind = 0, headWindSq = 0, crossWindSq = 0;
};
thread_local WindComponents wind;

void UpdateWind(double Bearing, double WindSpeed, double WindBearing) {
  const double cross = AngleLimit360(Bearing - WindBearing);
  if (cross == wind.crossBearing && WindSpeed == wind.windSpeed) return;
  wind.crossBearing = cross;
  wind.windSpeed = WindSpeed;
  const int i = AngleToSineIndex(cross);
  wind.headWind = WindSpeed * SINETABLE[(i + 1024) & (SINETABLE_SIZE - 1)];
  wind.crossWind = WindSpeed * SINETABLE[i];
  wind.headWindSq = wind.headWind * wind.headWind;
  wind.crossWindSq = wind.crossWind * wind.crossWind;
}

}  // namespace

Mutex& MacCreadyCacheMutex() {
  static Mutex m("MacCready cache");
  return m;
}

void ClearMacCreadyCache() {
  for (McCacheSlot& s : mcCache) s = McCacheSlot{};
  mcSlot = 0;
}

// Tries speeds from minimum sink upwards and stops at the first that does worse than the best so
// far: the flattest slope over the ground wins in a final glide, the shortest time when climbs are
// needed. Returns the height lost while gliding.
double GlidePolar::MacCreadyAltitude_internal(double emcready, double Distance, double Bearing,
                                              double WindSpeed, double WindBearing,
                                              double* BestCruiseTrack, double* VMacCready,
                                              bool isFinalGlide, double* TimeToGo,
                                              double cruise_efficiency) {
  UpdateWind(Bearing, WindSpeed, WindBearing);
  const double HeadWind = wind.headWind, CrossWind = wind.crossWind;

  double BestSpeed = 4;
  if (BestCruiseTrack) *BestCruiseTrack = Bearing;
  if (Distance < 1) Distance = 1;
  // Stays -1 when no speed makes headway, which flips the sign of the returned height.
  // MacCreadyAltitude_heightadjust reads that negative height as no way of getting there.
  double tc = -1;
  double T = NO_TIME;
  double BestGlide = 10000;
  double BestTime = NO_TIME;

  // The index counts half metres per second: 50 stands for 25 m/s.
  for (unsigned i = _Vminsink; i <= iSAFETYSPEED; ++i) {
    const double vtrack_real = i / 2.0;
    const double vtrack = vtrack_real * cruise_efficiency;
    const unsigned k = std::clamp<unsigned>(i, 8, iSAFETYSPEED);
    double sinkrate, f;
    if (isFinalGlide) {
      // Adding the MacCready value makes slow speeds lose to faster ones: a sink of 0.6 m/s at
      // MacCready 1 counts as 1.6. This only picks the speed; the returned height leaves the
      // MacCready value out.
      sinkrate = -(_sinkratecache[k] - std::max(emcready, 0.0));
      f = 1;
    } else {
      if (emcready < 1e-12) emcready = 1e-12;
      sinkrate = -_sinkratecache[k];
      // The share of the time spent cruising, the rest going into climbing back the height lost:
      // sink 1 and MacCready 3 give 3 / 4 = 0.75.
      f = std::clamp(emcready / (sinkrate + emcready), 0.0, 1.0);
    }
    // Climbing makes no headway through the air, so the average air speed is vtrack * f. With
    // vtrack 40, f 0.75 and a cross wind of 18, g is 900 - 324 = 576; a head wind of 4 then leaves
    // 24 - 4 = 20 m/s.
    const double g = (vtrack * f) * (vtrack * f) - wind.crossWindSq;
    // Only a ground speed that does not move us forward rules a speed out: a
    // tail wind faster than the slow speeds leaves them usable.
    if (g <= 0) continue;
    const double vtot = std::sqrt(g) - HeadWind;
    if (vtot <= 0) continue;

    if (isFinalGlide) {
      const double Glide = sinkrate / vtot;
      if (Glide > BestGlide) break;
      BestGlide = Glide;
      T = Distance / vtot;
    } else {
      // vtot already averages over the climbs, so only the share f of Distance / vtot is cruise.
      // For 10000 m at 20 m/s and f 0.75, 375 s of cruise at sink 1 need 125 s of climb at
      // MacCready 3, together 500 s.
      const double Time_cruise = f * Distance / vtot;
      const double Tn = std::max(Time_cruise + Time_cruise * sinkrate / emcready, 0.0001);
      if (Tn > BestTime) break;
      BestTime = T = Tn;
    }
    BestSpeed = std::min(vtrack_real, SAFTEYSPEED);
    if (BestCruiseTrack)
      *BestCruiseTrack = Bearing + std::atan2((f - 1) * CrossWind, vtot + (1 - f) * HeadWind) * 180 / std::numbers::pi;
    if (VMacCready) *VMacCready = BestSpeed;
    tc = Distance * f / vtot;
  }
  if (TimeToGo) *TimeToGo = T;
  return -(SinkRateFast(0, BestSpeed) * tc);
}

// The height is always the final glide's at this MacCready in this wind. A
// shortfall below the glide path is made up by climbing, which only the time
// pays for: priced as height lost on the climb-and-cruise cycle, whose ground
// speed holds the drift of the climbs, it grew without bound in a head wind
// near the cruise ground speed.
double GlidePolar::MacCreadyAltitude_heightadjust(double emcready, double Distance, double Bearing,
                                                  double WindSpeed, double WindBearing,
                                                  double* BestCruiseTrack, double* VMacCready,
                                                  bool isFinalGlide, double* TimeToGo,
                                                  double AltitudeAboveTarget, double cruise_efficiency) {
  double t_t = NO_TIME;
  const double h_t = MacCreadyAltitude_internal(emcready, Distance, Bearing, WindSpeed, WindBearing,
                                                BestCruiseTrack, VMacCready, true, &t_t, cruise_efficiency);
  const bool aboveGiven = isFinalGlide && AltitudeAboveTarget > 0;
  double Altitude = h_t;
  double TTG = t_t;
  if (aboveGiven && h_t <= 0) {
    Altitude = 0;
  } else {
    // The share of the distance the height above the target glides.
    const double f = aboveGiven ? AltitudeAboveTarget / h_t : 0;
    // With 300 m in hand and h_t 1000 m, f is 0.3: climb and cruise cover 70% of the distance, and
    // the time is t_c plus 0.3 of t_t. From 1 upwards the glide alone arrives and t_t stands.
    if (f < 1) {
      double t_c = NO_TIME;
      const double h_c = MacCreadyAltitude_internal(emcready, Distance * (1 - f), Bearing, WindSpeed,
                                                    WindBearing, BestCruiseTrack, VMacCready, false, &t_c,
                                                    cruise_efficiency);
      if (h_c < 0) {
        // No climb-and-cruise cycle gets there: the caller marks the time.
        Altitude = -1;
        TTG = NO_TIME;
      } else {
        TTG = t_c + f * t_t;
      }
    }
  }
  if (TimeToGo) *TimeToGo = TTG;
  return Altitude;
}

double GlidePolar::MacCreadyAltitude(double emcready, double Distance, double Bearing, double WindSpeed,
                                     double WindBearing, double* BestCruiseTrack, double* VMacCready,
                                     bool isFinalGlide, double* TimeToGo, double AltitudeAboveTarget,
                                     double cruise_efficiency) {
  ScopeLock lock(MacCreadyCacheMutex());
  // Handled under the lock and before the lookup, so an answer stored before the request cannot be
  // returned.
  if (DoInit[MDI_MCREADYCACHE]) {
    ClearMacCreadyCache();
    DoInit[MDI_MCREADYCACHE] = false;
  }
  // Only a quick filter: 1000 m at MacCready 2 and 1001 m at MacCready 1 have the same sum, so
  // each argument is compared after a match. isFinalGlide is not in the sum and relies on that
  // comparison.
  const double checksum =
      Distance + emcready + Bearing + WindSpeed + WindBearing + AltitudeAboveTarget + cruise_efficiency;
  for (const McCacheSlot& s : mcCache) {
    if (!s.valid || s.checksum != checksum) continue;
    if (s.emcready == emcready && s.distance == Distance && s.bearing == Bearing &&
        s.windspeed == WindSpeed && s.windbearing == WindBearing && s.isfinalglide == isFinalGlide &&
        s.altitudeabovetarget == AltitudeAboveTarget && s.cruiseefficiency == cruise_efficiency) {
      if (BestCruiseTrack) *BestCruiseTrack = s.besttrack;
      if (VMacCready) *VMacCready = s.vmaccready;
      if (TimeToGo) *TimeToGo = s.timetogo;
      return s.altitude;
    }
  }

  // Computed even when the caller passed null pointers, so that a later hit on the slot can serve
  // a caller who wants them.
  double track = Bearing, vmc = 0, TTG = NO_TIME, A;
  if (emcready < 1e-12 && !isFinalGlide) {
    // With no climb there is no climb-and-cruise cycle. NO_TIME passed as the height above the
    // target makes f at least 1 for any ordinary leg, which leaves a plain final glide.
    A = MacCreadyAltitude_heightadjust(emcready, Distance, Bearing, WindSpeed, WindBearing, &track, &vmc,
                                       true, &TTG, NO_TIME, cruise_efficiency);
  } else {
    A = MacCreadyAltitude_heightadjust(emcready, Distance, Bearing, WindSpeed, WindBearing, &track, &vmc,
                                       isFinalGlide, &TTG, AltitudeAboveTarget, cruise_efficiency);
    if (A < 0) {
      A = MacCreadyAltitude_heightadjust(emcready, Distance, Bearing, WindSpeed, WindBearing, &track, &vmc,
                                         true, &TTG, NO_TIME, cruise_efficiency);
      // The height is that of a plain glide, while the added NO_TIME marks the leg as not
      // achievable: a glide of 1800 s comes back as 1001800.
      TTG += NO_TIME;
    } else if (TTG >= 900000) {
      A = MacCreadyAltitude_heightadjust(emcready, Distance, Bearing, WindSpeed, WindBearing, &track, &vmc,
                                         true, &TTG, NO_TIME, cruise_efficiency);
    }
  }
  if (BestCruiseTrack) *BestCruiseTrack = track;
  if (VMacCready) *VMacCready = vmc;
  if (TimeToGo) *TimeToGo = TTG;

  // Slots are overwritten in turn, the oldest first; after a clear the first store lands in slot
  // 1.
  mcSlot = (mcSlot + 1) % NUMMCCACHE;
  McCacheSlot& s = mcCache[mcSlot];
  s.checksum = checksum;
  s.emcready = emcready;
  s.distance = Distance;
  s.isfinalglide = isFinalGlide;
  s.bearing = Bearing;
  s.altitudeabovetarget = AltitudeAboveTarget;
  s.cruiseefficiency = cruise_efficiency;
  s.altitude = A;
  s.windspeed = WindSpeed;
  s.windbearing = WindBearing;
  s.timetogo = TTG;
  s.besttrack = track;
  s.vmaccready = vmc;
  s.valid = true;
  return A;
}
