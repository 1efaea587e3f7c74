#include "logger/ReplayLogger.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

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
  const double t = 0.98;
  const double u2 = u * u, u3 = u2 * u;
  const double w0 = -t * u + 2 * t * u2 - t * u3;
  const double w1 = 1 + (t - 3) * u2 + (2 - t) * u3;
  const double w2 = t * u + (3 - 2 * t) * u2 + (t - 2) * u3;
  const double w3 = -t * u2 + t * u3;
  *lat = p[0].lat * w0 + p[1].lat * w1 + p[2].lat * w2 + p[3].lat * w3;
  *lon = p[0].lon * w0 + p[1].lon * w1 + p[2].lon * w2 + p[3].lon * w3;
  *alt = p[0].alt * w0 + p[1].alt * w1 + p[2].alt * w2 + p[3].alt * w3;
}

double CatmullRomInterpolator::GetSpeed(double time) const {
  if (!Ready() || p[0].t == p[1].t || p[1].t == p[2].t) return 0;
  double d0, d1;
  DistanceBearing(p[0].lat, p[0].lon, p[1].lat, p[1].lon, &d0, nullptr);
  DistanceBearing(p[1].lat, p[1].lon, p[2].lat, p[2].lon, &d1, nullptr);
  const double s0 = d0 / (p[1].t - p[0].t);
  const double s1 = d1 / (p[2].t - p[1].t);
  double u = (time - p[1].t) / (p[2].t - p[1].t);
  u = u < 0 ? 0 : (u > 1 ? 1 : u);
  return u * s1 + (1 - u) * s0;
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
  } else {
    long elapsed = now - start_seconds;
    if (elapsed < 0) elapsed += 86400;  // the system clock passed midnight
    dt = double(elapsed - elapsed_seconds);
    elapsed_seconds = elapsed;
  }
  ReplayTime += dt * TimeScale;
  if (ReplayTime < cri.GetMinTime()) ReplayTime = cri.GetMinTime();

  while (cri.NeedData(ReplayTime)) {
    double t, lat, lon, alt;
    if (!ReadPoint(&t, &lat, &lon, &alt)) {
      Stop();
      first_update = false;
      return false;
    }
    if (t > 0 && !cri.Update(t, lon, lat, alt)) break;
  }

  double lat, lon, alt, lat1, lon1, alt1;
  if (!cri.Ready()) {
    const LOGGER_INTERP_POINT& q = cri.p[cri.num < 4 ? cri.num : 3];
    lat = lat1 = q.lat;
    lon = lon1 = q.lon;
    alt = q.alt;
  } else {
    cri.Interpolate(ReplayTime, &lon, &lat, &alt);
    cri.Interpolate(ReplayTime + 0.1, &lon1, &lat1, &alt1);
  }
  const double speed = cri.GetSpeed(ReplayTime);
  double bearing = 0;
  DistanceBearing(lat, lon, lat1, lon1, nullptr, &bearing);

  // Any movement gives a track: a flight due north or due east moves too.
  if (speed > 0 && (lat != lat1 || lon != lon1)) {
    ScopeLock lock(CritSec_FlightData);
    if (first_update) ResetFlightStats(&GPS_INFO, &CALCULATED_INFO);
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    GPS_INFO.TrackBearing = AngleLimit360(bearing);
    GPS_INFO.Speed = speed;
    GPS_INFO.Altitude = alt;
    GPS_INFO.BaroAltitude = QNEAltitudeToQNHAltitude(alt);
    GPS_INFO.Time = ReplayTime;
  } else {
    const double newest = cri.GetMaxTime();
    ReplayTime = newest > 0 ? newest : 0;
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
