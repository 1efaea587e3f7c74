// Real receiver recordings replayed through a TCP port into the parser: every
// valid GGA and RMC fix must land in GPS_INFO and no invalid one may.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "comm/CommTestSupport.h"
#include "comm/NMEAChecksum.h"
#include "comm/SocketPort.h"

namespace {

// What a line should do to the record, worked out from the line alone.
struct Expectation {
  enum Kind { None, ValidFix, InvalidFix } kind = None;
  double lat = 0, lon = 0;            // the fix (valid)
  double prevLat = 0, prevLon = 0;    // the record before the line (invalid)
  double lastTimeBefore = 0;          // the parser's time before the line
  std::string line;
};

double Degrees(const std::string& v, const std::string& hemi) {
  const double x = std::strtod(v.c_str(), nullptr);
  const int d = static_cast<int>(x / 100);
  const double deg = d + (x - d * 100) / 60.0;
  return (hemi == "S" || hemi == "W") ? -deg : deg;
}

std::vector<std::string> Fields(const std::string& line) {
  std::string body = line.substr(0, line.find('*'));
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t comma = body.find(',', start);
    f.push_back(body.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return f;
}

Expectation Expect(const std::string& line) {
  Expectation e;
  e.line = line;
  if (line.size() <= 7 || line[0] != '$' || !NMEAChecksumValid(line.c_str())) return e;
  const std::vector<std::string> f = Fields(line);
  if (f.size() > 40) return e;
  const std::string type = f[0].size() == 6 ? f[0].substr(3) : "";
  bool valid;
  size_t at;
  if (type == "GGA" && f.size() >= 12) {
    const int q = std::atoi(f[6].c_str());
    valid = q >= 1 && q <= 5;
    at = 2;
  } else if (type == "RMC" && f.size() >= 10) {
    if (f[9].size() <= 5) return e;  // no date: nothing of the fix is used
    valid = f[2] == "A";
    at = 3;
  } else {
    return e;
  }
  if (valid) {
    e.lat = Degrees(f[at], f[at + 1]);
    e.lon = Degrees(f[at + 2], f[at + 3]);
    if (e.lat == 0 && e.lon == 0) valid = false;
  }
  e.kind = valid ? Expectation::ValidFix : Expectation::InvalidFix;
  return e;
}

struct Oracle {
  Expectation pending;
  int validChecked = 0, invalidChecked = 0;
  std::vector<std::string> failures;
  std::string file;

  // Called for each line before the parser sees it: judges the previous line.
  void Judge(const NMEA_INFO& info) {
    const Expectation& e = pending;
    if (e.kind == Expectation::ValidFix) {
      // A fix whose time went back restarts the time state and is not stored.
      if (DeviceList[0].nmeaParser.LastTime < e.lastTimeBefore) return;
      ++validChecked;
      if (std::fabs(info.Latitude - e.lat) > 1e-7 || std::fabs(info.Longitude - e.lon) > 1e-7 || info.NAVWarning)
        failures.push_back(file + ": valid fix not taken: " + e.line);
    } else if (e.kind == Expectation::InvalidFix) {
      ++invalidChecked;
      if (info.Latitude != e.prevLat || info.Longitude != e.prevLon || !info.NAVWarning)
        failures.push_back(file + ": invalid fix taken: " + e.line);
    }
  }
  void Before(const char* line, const NMEA_INFO& info) {
    Judge(info);
    pending = Expect(line);
    pending.prevLat = info.Latitude;
    pending.prevLon = info.Longitude;
    pending.lastTimeBefore = DeviceList[0].nmeaParser.LastTime;
  }
};

Oracle* oracle = nullptr;

bool OracleParse(PDeviceDescriptor_t, const char* line, NMEA_INFO* info) {
  oracle->Before(line, *info);
  commtest::Recorded().Add(line);
  return false;  // the generic parser takes it from here
}

std::string WithoutComments(const std::string& data) {
  std::string out;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    end = end == std::string::npos ? data.size() : end + 1;
    if (data[start] != '#') out.append(data, start, end - start);
    start = end;
  }
  return out;
}

class RecordingReplay : public commtest::CommTest {};

TEST_F(RecordingReplay, EveryValidFixOfRealReceiversLands) {
  ZV_REQUIRE_SHARED_DATA(folder, "nmea/gpsd");
  std::vector<std::string> files;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".log") files.push_back(n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  Oracle o;
  oracle = &o;
  DeviceList[0].Disabled = false;
  DeviceList[0].ParseNMEA = OracleParse;
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  TCPClientPort& port = pair.port;
  const int peer = pair.peer;
  ASSERT_TRUE(port.StartRxThread());

  for (size_t i = 0; i < files.size(); ++i) {
    {
      ScopeLock lock(CritSec_FlightData);
      o.file = files[i];
    }
    const std::string end = commtest::Sentence("ZVEND," + std::to_string(i));
    // A line break first: a recording that ends inside a line cannot swallow the mark.
    ASSERT_TRUE(commtest::SendAll(peer, WithoutComments(zvtest::ReadWholeFile(folder + "/" + files[i])) + "\r\n" + end));
    ASSERT_TRUE(commtest::Recorded().WaitForLine(end.substr(0, end.size() - 2) + "\n")) << files[i];
  }
  EXPECT_TRUE(port.Close());

  for (size_t i = 0; i < std::min<size_t>(o.failures.size(), 20); ++i) ADD_FAILURE() << o.failures[i];
  EXPECT_EQ(o.failures.size(), 0u);
  EXPECT_GT(o.validChecked, 1000);
  EXPECT_GT(o.invalidChecked, 10);
  oracle = nullptr;
}

}  // namespace
