// A flight recording read for the wind tests: the B records with the
// recorder's own extensions (true airspeed, ground speed, true track) and the
// winds of its K records.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zvtest {

struct IgcFix {
  double time = 0;  // seconds of day
  double latitude = 0, longitude = 0;
  double gpsAltitude = 0;
  double tas = -1, gs = -1, track = -1;  // m/s, m/s, degrees; -1 when absent
};

struct IgcWind {
  double time = 0;
  double from = 0;   // degrees
  double speed = 0;  // m/s
};

struct IgcFlight {
  std::vector<IgcFix> fixes;
  std::vector<IgcWind> winds;

  // The vector mean of the recorded winds from one time to another; false
  // when none was recorded then.
  bool MeanWind(double from, double to, IgcWind* w) const {
    double north = 0, east = 0;
    int n = 0;
    for (const IgcWind& k : winds) {
      if (k.time < from || k.time > to) continue;
      north += k.speed * std::cos(k.from * M_PI / 180);
      east += k.speed * std::sin(k.from * M_PI / 180);
      ++n;
    }
    if (n == 0) return false;
    w->time = to;
    w->speed = std::hypot(north / n, east / n);
    w->from = std::atan2(east, north) * 180 / M_PI;
    if (w->from < 0) w->from += 360;
    return true;
  }
};

namespace igcdetail {

struct Field {
  int from = 0, to = 0;  // 1-based byte positions, inclusive
};

inline bool ReadField(const std::string& line, const Field& f, double* v) {
  if (f.from <= 0 || f.to < f.from || int(line.size()) < f.to) return false;
  const std::string s = line.substr(size_t(f.from - 1), size_t(f.to - f.from + 1));
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str()) return false;
  *v = double(n);
  return true;
}

// "I" or "J" record: a count, then groups of start, finish and code.
inline void ReadExtensions(const std::string& line, const char* code, Field* f) {
  const int n = std::atoi(line.substr(1, 2).c_str());
  for (int i = 0; i < n && 3 + 7 * i + 7 <= int(line.size()); ++i) {
    const std::string g = line.substr(size_t(3 + 7 * i), 7);
    if (g.substr(4, 3) == code) {
      f->from = std::atoi(g.substr(0, 2).c_str());
      f->to = std::atoi(g.substr(2, 2).c_str());
    }
  }
}

inline double Coordinate(const std::string& digits, int degreeDigits, char hemisphere) {
  const double deg = std::atof(digits.substr(0, size_t(degreeDigits)).c_str());
  const double min = std::atof(digits.substr(size_t(degreeDigits)).c_str()) / 1000;
  const double v = deg + min / 60;
  return (hemisphere == 'S' || hemisphere == 'W') ? -v : v;
}

inline double TimeOfDay(const std::string& hhmmss) {
  return std::atoi(hhmmss.substr(0, 2).c_str()) * 3600 + std::atoi(hhmmss.substr(2, 2).c_str()) * 60 +
         std::atoi(hhmmss.substr(4, 2).c_str());
}

}  // namespace igcdetail

inline IgcFlight ReadIgcFlight(const std::string& path) {
  using namespace igcdetail;
  IgcFlight flight;
  Field tas, gsp, trt, wdi, wve;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == 'I') {
      ReadExtensions(line, "TAS", &tas);
      ReadExtensions(line, "GSP", &gsp);
      ReadExtensions(line, "TRT", &trt);
    } else if (line[0] == 'J') {
      ReadExtensions(line, "WDI", &wdi);
      ReadExtensions(line, "WVE", &wve);
    } else if (line[0] == 'B' && line.size() >= 35 && line[24] == 'A') {
      IgcFix f;
      f.time = TimeOfDay(line.substr(1, 6));
      f.latitude = Coordinate(line.substr(7, 7), 2, line[14]);
      f.longitude = Coordinate(line.substr(15, 8), 3, line[23]);
      f.gpsAltitude = std::atof(line.substr(30, 5).c_str());
      double v;
      if (ReadField(line, tas, &v)) f.tas = v / 100 / 3.6;
      if (ReadField(line, gsp, &v)) f.gs = v / 100 / 3.6;
      if (ReadField(line, trt, &v)) f.track = v;
      flight.fixes.push_back(f);
    } else if (line[0] == 'K' && line.size() >= 7) {
      IgcWind w;
      double from, speed;
      if (ReadField(line, wdi, &from) && ReadField(line, wve, &speed)) {
        w.time = TimeOfDay(line.substr(1, 6));
        w.from = from;
        w.speed = speed / 100 / 3.6;
        flight.winds.push_back(w);
      }
    }
  }
  return flight;
}

}  // namespace zvtest
