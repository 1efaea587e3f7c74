#include "logger/ReplayLogger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "calc/ReplayedFixes.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/StringMallocParse.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "logger/Logger.h"
#include "logger/UiHooks.h"
#include "core/MessageBox.h"

double ReplayLogger::TimeScale = 1;
bool ReplayLogger::Enabled = false;
char ReplayLogger::FileName[260] = "";
double ReplayTime = 0;

namespace {

// The tangent at a point is half the chord between its neighbours: the
// Catmull-Rom curve, whose speed is the fixes' own. A larger tension gives
// twice the speed at each fix and loops in a tight circle.
constexpr double kTension = 0.5;

long SystemSecondsOfDay() {
  const time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  return utc.tm_hour * 3600L + utc.tm_min * 60L + utc.tm_sec;
}

CatmullRomInterpolator cri;
FILE* replay_file = nullptr;
bool first_update = true;
long start_seconds = 0;
long elapsed_seconds = 0;
double next_sample = -1;  // log time of the next fix for the calculation, -1 before the first
bool stats_reset = false;  // the flight statistics were reset for this replay
double standing_since = -1;  // log time the glider stopped, -1 while it moves
// Seconds of standing replayed second by second: a paraglider's landing
// counts ten minutes.
constexpr double kStandingBeforeSkip = 600;

// Display events only: a replayed file never writes files, sends sentences
// or ends the program.
const char* const kReplayableEvents[] = {"Zoom",        "Pan",         "Mode",        "ScreenModes",
                                         "SnailTrail",  "VisualGlide", "Orientation", "InvertColor",
                                         "MoveGlider",  "ActiveMap",   "UserDisplayModeForce",
                                         "AirspaceDisplayMode", "ChangeMultitarget"};

// The fixed columns of a valid fix: digits where the time and the
// coordinates stand, the hemisphere letters and the validity letter A. The
// scan alone would take signs, blanks and any letter there.
bool HasFixColumns(const char* line) {
  for (int i = 1; i <= 23; ++i) {
    const char c = line[i];
    if (c == '\0') return false;
    const bool fits = i == 14   ? (c == 'N' || c == 'S')
                      : i == 23 ? (c == 'E' || c == 'W')
                                : std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!fits) return false;
  }
  return line[24] == 'A';
}

}  // namespace

long (*ReplayClockSeconds)() = SystemSecondsOfDay;
void (*ReplayEventRunner)(const char* name, const char* argument) = LoggerRunInputEvent;

bool IsReplayableEvent(const char* name) {
  if (name == nullptr) return false;
  for (const char* allowed : kReplayableEvents)
    if (std::strcmp(name, allowed) == 0) return true;
  return false;
}

void CatmullRomInterpolator::Reset() {
  num = 0;
  for (auto& point : p) point = LOGGER_INTERP_POINT{};
}

bool CatmullRomInterpolator::Update(double t, double lon, double lat, double alt) {
  if (num < 4) ++num;
  const LOGGER_INTERP_POINT point{lat, lon, alt, t};
  if (t < p[3].t) {
    for (auto& q : p) q = point;
    return false;
  }
  for (int i = 0; i < 3; ++i) p[i] = p[i + 1];
  p[3] = point;
  return true;
}

double CatmullRomInterpolator::GetMaxTime() const {
  double t = 0;
  for (const auto& q : p) t = q.t > t ? q.t : t;
  return t;
}

double CatmullRomInterpolator::GetAverageTime() const {
  if (num <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += p[i].t;
  return sum / 4;
}

void CatmullRomInterpolator::Interpolate(double time, double* lon, double* lat, double* alt) const {
  if (p[1].t == p[2].t) {
    *lon = p[1].lon;
    *lat = p[1].lat;
    *alt = p[1].alt;
    return;
  }
  const double u = (time - p[1].t) / (p[2].t - p[1].t);
  if (u < 0) {
    *lon = p[1].lon;
    *lat = p[1].lat;
    *alt = p[1].alt;
    return;
  }
  if (u > 1) {
    *lon = p[2].lon;
    *lat = p[2].lat;
    *alt = p[2].alt;
    return;
  }
  const double t = kTension;
  const double u2 = u * u, u3 = u2 * u;
  const double w0 = -t * u + 2 * t * u2 - t * u3;
  const double w1 = 1 + (t - 3) * u2 + (2 - t) * u3;
  const double w2 = t * u + (3 - 2 * t) * u2 + (t - 2) * u3;
  const double w3 = -t * u2 + t * u3;
  *lat = p[0].lat * w0 + p[1].lat * w1 + p[2].lat * w2 + p[3].lat * w3;
  *lon = p[0].lon * w0 + p[1].lon * w1 + p[2].lon * w2 + p[3].lon * w3;
  *alt = p[0].alt * w0 + p[1].alt * w1 + p[2].alt * w2 + p[3].alt * w3;
}

// The derivative of the curve Interpolate draws, in degrees per second.
bool CatmullRomInterpolator::Rate(double time, double* dlat, double* dlon) const {
  if (!Ready() || p[1].t == p[2].t) return false;
  const double span = p[2].t - p[1].t;
  double u = (time - p[1].t) / span;
  u = u < 0 ? 0 : (u > 1 ? 1 : u);
  const double t = kTension;
  const double u2 = u * u;
  const double d0 = -t + 4 * t * u - 3 * t * u2;
  const double d1 = 2 * (t - 3) * u + 3 * (2 - t) * u2;
  const double d2 = t + 2 * (3 - 2 * t) * u + 3 * (t - 2) * u2;
  const double d3 = -2 * t * u + 3 * t * u2;
  *dlat = (p[0].lat * d0 + p[1].lat * d1 + p[2].lat * d2 + p[3].lat * d3) / span;
  *dlon = (p[0].lon * d0 + p[1].lon * d1 + p[2].lon * d2 + p[3].lon * d3) / span;
  return true;
}

// Speed and track both from the curve's derivative at the same time: the
// two segment speeds blended lag a turning track by half a fix interval.
bool CatmullRomInterpolator::Velocity(double time, double* speed, double* track) const {
  double dlat = 0, dlon = 0, lat = 0, lon = 0, alt = 0;
  *speed = 0;
  if (!Rate(time, &dlat, &dlon)) return false;
  if (dlat == 0 && dlon == 0) return true;
  Interpolate(time, &lon, &lat, &alt);
  // The tangent a second long, measured as every distance is.
  double d = 0, b = 0;
  DistanceBearing(lat, lon, lat + dlat, lon + dlon, &d, &b);
  *speed = d;
  *track = AngleLimit360(b);
  return true;
}

double CatmullRomInterpolator::GetSpeed(double time) const {
  double speed = 0, track = 0;
  Velocity(time, &speed, &track);
  return speed;
}

void ReplayLogger::SetFilename(const char* name) {
  if (name == nullptr || std::strcmp(name, FileName) == 0) return;
  CopyTruncateString(FileName, name);
}

const char* ReplayLogger::GetFilename() { return FileName; }

bool ReplayLogger::IsEnabled() { return Enabled; }

bool ReplayLogger::ReadLine(char* buffer) {
  if (buffer == nullptr) {
    if (replay_file != nullptr) std::fclose(replay_file);
    replay_file = nullptr;
    return false;
  }
  if (replay_file == nullptr) {
    if (FileName[0] == '\0') return false;
    char path[MAX_PATH];
    if (!SafeLocalPath(path, "_Logger", FileName)) return false;
    replay_file = std::fopen(path, "rt");
    if (replay_file == nullptr) return false;
  }
  // At most 199 characters of a line are kept, the rest of a longer one is
  // dropped. Read by character, not with fgets: a zero byte (a damaged
  // block) must not hide where the line ended, or the next line is lost.
  size_t n = 0;
  int c;
  while ((c = std::getc(replay_file)) != EOF) {
    if (n < 199) buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n > 0 || c != EOF;
}

bool ReplayLogger::ScanBuffer(const char* line, double* Time, double* Latitude, double* Longitude,
                              double* Altitude) {
  int hh, mm, ss, lat_d, lat_m, lon_d, lon_m, palt, galt;
  char ns, ew;
  if (std::sscanf(line, "B%02d%02d%02d%02d%05d%c%03d%05d%cA%05d%05d", &hh, &mm, &ss, &lat_d, &lat_m, &ns, &lon_d,
                  &lon_m, &ew, &palt, &galt) == 11) {
    // A damaged fix (a time beyond the day, minutes of 60 or more, a position
    // off the globe) is no point: it would move the glider anywhere.
    if (!HasFixColumns(line) || hh > 23 || mm > 59 || ss > 59 || lat_m >= 60000 || lon_m >= 60000 ||
        lat_d * 60000 + lat_m > 90 * 60000 || lon_d * 60000 + lon_m > 180 * 60000)
      return false;
    *Time = hh * 3600.0 + mm * 60.0 + ss;
    *Latitude = (lat_d + lat_m / 60000.0) * (ns == 'S' ? -1 : 1);
    *Longitude = (lon_d + lon_m / 60000.0) * (ew == 'W' ? -1 : 1);
    *Altitude = galt > 0 ? galt : palt;
    return *Latitude != 0 && *Longitude != 0;
  }
  char event[200] = "", misc[200] = "";
  const int found = std::sscanf(line, "LPLT event=%199[^ \r\n] %199[A-Za-z0-9 \\/().,]", event, misc);
  if (found >= 1) {
    if (!IsReplayableEvent(event)) {
      StartupStore(". Replay: event <%s> not run", event);
      return false;
    }
    if (ReplayEventRunner != nullptr) {
      if (found == 2) {
        char* argument = StringMallocParse(misc);
        ReplayEventRunner(event, argument != nullptr ? argument : "");
        std::free(argument);
      } else {
        ReplayEventRunner(event, "");
      }
    }
  }
  return false;
}

bool ReplayLogger::ReadPoint(double* Time, double* Latitude, double* Longitude, double* Altitude) {
  char buffer[200];
  while (ReadLine(buffer)) {
    if (ScanBuffer(buffer, Time, Latitude, Longitude, Altitude)) return true;
  }
  return false;
}

namespace {

// Reads until the interpolator holds the points around the time: false at
// the end of the file; *wentBack when the log went back in time (all four
// points are then the earlier one).
bool ReadAround(double time, bool* wentBack) {
  *wentBack = false;
  while (cri.NeedData(time)) {
    double t, lat, lon, alt;
    if (!ReplayLogger::ReadPoint(&t, &lat, &lon, &alt)) return false;
    if (t > 0 && !cri.Update(t, lon, lat, alt)) {
      *wentBack = true;
      return true;
    }
  }
  return true;
}

// One fix of the replay into the GPS record, and for the calculation's pass.
void Emit(double time, double lat, double lon, double alt, double speed, const double* track) {
  ScopeLock lock(CritSec_FlightData);
  if (!stats_reset) {
    ResetFlightStats(&GPS_INFO, &CALCULATED_INFO);
    stats_reset = true;
  }
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  if (track != nullptr) GPS_INFO.TrackBearing = *track;
  GPS_INFO.Speed = speed;
  GPS_INFO.Altitude = alt;
  GPS_INFO.BaroAltitude = QNEAltitudeToQNHAltitude(alt);
  GPS_INFO.Time = time;
  ReplayedFix f;
  f.time = time;
  f.latitude = lat;
  f.longitude = lon;
  f.altitude = alt;
  f.baroAltitude = GPS_INFO.BaroAltitude;
  f.speed = speed;
  f.track = GPS_INFO.TrackBearing;
  QueueReplayedFix(f);
}

bool QueueFull() {
  ScopeLock lock(CritSec_FlightData);
  return ReplayedFixesQueued() >= kReplayedFixesMax;
}

}  // namespace

// The replay clock moves at the chosen rate; the calculation gets a fix for
// each second of the log the clock passed, whatever the rate, so a fast
// replay computes what a slow one does. Once the glider stood for ten
// minutes the clock skips ahead a logged point per step.
bool ReplayLogger::UpdateInternal() {
  if (!Enabled) {
    first_update = true;
    ReadLine(nullptr);
    Enabled = true;
  }
  const long now = ReplayClockSeconds();
  double dt = 0;
  if (first_update) {
    start_seconds = now;
    cri.Reset();
    elapsed_seconds = 0;
    ReplayTime = 0;
    next_sample = -1;
    standing_since = -1;
    stats_reset = false;
    ClearReplayedFixes();
  } else {
    long elapsed = now - start_seconds;
    if (elapsed < 0) elapsed += 86400;  // the system clock passed midnight
    dt = double(elapsed - elapsed_seconds);
    elapsed_seconds = elapsed;
  }
  ReplayTime += dt * TimeScale;

  const auto ended = [] {
    Stop();
    first_update = false;
    return false;
  };
  bool wentBack = false;
  if (next_sample < 0) {
    if (!ReadAround(0, &wentBack)) return ended();
    next_sample = cri.p[1].t;
    if (ReplayTime < next_sample) ReplayTime = next_sample;
  }

  while (next_sample <= ReplayTime) {
    if (QueueFull()) {
      // The calculation is behind: the clock waits for it.
      ReplayTime = next_sample;
      break;
    }
    if (!ReadAround(next_sample, &wentBack)) return ended();
    if (wentBack) {
      // Another flight, or past midnight: go on from the earlier point.
      next_sample = ReplayTime = cri.GetMaxTime();
      break;
    }
    double lat, lon, alt, speed = 0, track = 0;
    cri.Interpolate(next_sample, &lon, &lat, &alt);
    cri.Velocity(next_sample, &speed, &track);
    if (speed > 0) {
      standing_since = -1;
      Emit(next_sample, lat, lon, alt, speed, &track);
      next_sample += 1;
      continue;
    }
    // Standing: the fix says so. Once the glider stood longer than any
    // landing takes to count, the clock skips ahead a point per step.
    Emit(next_sample, lat, lon, alt, 0, nullptr);
    if (standing_since < 0) standing_since = next_sample;
    if (next_sample - standing_since < kStandingBeforeSkip) {
      next_sample += 1;
      continue;
    }
    next_sample = std::max(next_sample + 1, cri.p[2].t);
    if (next_sample > ReplayTime) {
      ReplayTime = next_sample;
      break;
    }
  }
  first_update = false;
  return true;
}

void ReplayLogger::Stop() {
  ReadLine(nullptr);
  if (Enabled) {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Speed = 0;
    ResetLoggerBuffer();
  }
  // The fixes already given still get their passes: the end of the file
  // comes in the middle of a fast step.
  Enabled = false;
}

void ReplayLogger::Start() {
  if (Enabled) Stop();
  ResetLoggerBuffer();
  {
    ScopeLock lock(CritSec_FlightData);
    ResetFlightStats(&GPS_INFO, &CALCULATED_INFO);
    // The first replayed altitude was not climbed to from the one before.
    ++GPS_INFO.AltitudeSetCount;
  }
  if (!UpdateInternal()) MessageBoxX(MsgToken(201), MsgToken(305), mbOk);
}

bool ReplayLogger::Update() {
  if (!Enabled) return false;
  Enabled = UpdateInternal();
  return Enabled;
}
