// A real flight end to end on the real program: a recorded cross-country
// flight made NMEA by gpsbabel arrives over TCP many times faster than flown,
// with the task of the recorder's own declaration loaded as the active task.
// Everything is checked from outside: the screen, the run-time log, the log
// books, the signed flight log; the program is closed through its menu.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "logger/IGCSignature.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The recording's date as the logger dates it: a date before the program's
// build arrives only from a receiver past a GPS week roll-over, so the
// flight of 2016-05-04 is dated 1024 weeks on.
std::string LoggedDate(const char* separator) {
  using namespace std::chrono;
  const year_month_day d{sys_days{year{2016} / 5 / 4} + days{7 * 1024}};
  char text[16];
  snprintf(text, sizeof text, "%04d%s%02u%s%02u", static_cast<int>(d.year()), separator,
           static_cast<unsigned>(d.month()), separator, static_cast<unsigned>(d.day()));
  return text;
}

// An ASG 29E's 750 km triangle from Aachen (MIT): released over the start
// point, it leaves the start circle, turns both turnpoints, finishes and
// lands where it took off. Fixes every 4 s, 8 s on the ground.
constexpr const char* kFlight = "igc/igcparser__654G6NG1.IGC";
constexpr const char* kReference = "e2e/flight-turnpoint.png";

using zvtest::RunCommand;

bool HaveProgram(const char* name) {
  std::string out;
  return RunCommand(std::string("command -v ") + name, out) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

struct Point {
  std::string name;
  double latitude = 0, longitude = 0;
  std::string record;  // the C record's position columns, DDMMmmmNDDDMMmmmE
};

// DDMMmmmN DDDMMmmmE of an IGC record.
Point Position(const std::string& columns) {
  auto minutes = [&](size_t at, size_t degrees) {
    return std::atoi(columns.substr(at, degrees).c_str()) + std::atoi(columns.substr(at + degrees, 5).c_str()) / 60000.0;
  };
  Point p;
  p.record = columns.substr(0, 17);
  p.latitude = minutes(0, 2) * (columns[7] == 'S' ? -1 : 1);
  p.longitude = minutes(8, 3) * (columns[16] == 'W' ? -1 : 1);
  return p;
}

// The declaration's points between take-off and landing, as the C records
// give them (the first C record is the declaration's own line).
std::vector<Point> DeclaredTask(const std::string& igc) {
  std::vector<std::string> records;
  for (const std::string& line : Lines(igc))
    if (line.size() >= 18 && line[0] == 'C') records.push_back(line);
  std::vector<Point> points;
  for (size_t i = 2; i + 1 < records.size(); ++i) {
    Point p = Position(records[i].substr(1));
    p.name = records[i].substr(18);
    points.push_back(p);
  }
  return points;
}

double Distance(const Point& a, const Point& b) {
  const double rad = M_PI / 180;
  const double dlat = (b.latitude - a.latitude) * rad, dlon = (b.longitude - a.longitude) * rad;
  const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * 6371000 * std::asin(std::sqrt(h));
}

// The task file the program loads: circles round every point. The start
// circle is 10 km: the glider climbs away over the start point and leaves a
// smaller circle before its release is detected, and a start counts only in
// free flight.
std::string TaskFile(const std::vector<Point>& points) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zv-task type=\"Default\">\n"
      "<options auto-advance=\"Auto\">\n<start type=\"circle\" radius=\"10000\"/>\n"
      "<finish type=\"circle\" Radius=\"3000\"/>\n<sector type=\"circle\" Radius=\"3000\"/>\n</options>\n<taskpoints>\n";
  for (size_t i = 0; i < points.size(); ++i)
    xml += "<point idx=\"" + std::to_string(i) + "\" name=\"" + points[i].name + "\"/>\n";
  xml += "</taskpoints>\n<waypoints>\n";
  for (const Point& p : points) {
    char row[200];
    std::snprintf(row, sizeof row,
                  "<point name=\"%s\" latitude=\"%.6f\" longitude=\"%.6f\" altitude=\"0\" flags=\"2\" format=\"2\"/>\n",
                  p.name.c_str(), p.latitude, p.longitude);
    xml += row;
  }
  return xml + "</waypoints>\n</zv-task>\n";
}

// gpsbabel's fixes, one RMC and one GGA each. The IGC format counts no
// satellites and gpsbabel writes 0 of them, which no receiver with a fix
// sends: the GGA says 8 at a dilution of 1.
std::vector<std::string> Fixes(const std::string& nmea) {
  std::vector<std::string> fixes;
  for (const std::string& line : Lines(nmea)) {
    const size_t star = line.rfind('*');
    if (line.size() < 7 || line[0] != '$' || star == std::string::npos) continue;
    std::vector<std::string> f = Fields(line.substr(1, star - 1), ',');
    if (f[0] == "GPRMC") {
      fixes.push_back(zvtest::NmeaLine(line.substr(1, star - 1)));
    } else if (f[0] == "GPGGA" && f.size() > 8 && !fixes.empty()) {
      f[7] = "08";
      f[8] = "1.0";
      std::string body = f[0];
      for (size_t i = 1; i < f.size(); ++i) body += "," + f[i];
      // The empty last fields that getline drops.
      for (size_t i = f.size(); i < 15; ++i) body += ",";
      fixes.back() += zvtest::NmeaLine(body);
    }
  }
  return fixes;
}

// The position of a fix's RMC (DDMM.mmm,N,DDDMM.mmm,E).
Point FixPosition(const std::string& fix) {
  const std::vector<std::string> f = Fields(fix, ',');
  Point p;
  if (f.size() < 7) return p;
  const double lat = std::atof(f[3].c_str()), lon = std::atof(f[5].c_str());
  p.latitude = (std::floor(lat / 100) + std::fmod(lat, 100) / 60) * (f[4] == "S" ? -1 : 1);
  p.longitude = (std::floor(lon / 100) + std::fmod(lon, 100) / 60) * (f[6] == "W" ? -1 : 1);
  return p;
}

// Seconds of the day of a B record.
int RecordTime(const std::string& b) {
  return std::atoi(b.substr(1, 2).c_str()) * 3600 + std::atoi(b.substr(3, 2).c_str()) * 60 +
         std::atoi(b.substr(5, 2).c_str());
}

// The number after "key: " in a message text, or -1.
double ValueAfter(const std::string& text, size_t from, const std::string& key) {
  const size_t at = text.find(key, from);
  if (at == std::string::npos) return -1;
  return std::atof(text.c_str() + at + key.size());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using zvtest::IgcParserModules;

// The flight logs in the logger folder.
std::vector<std::string> FlightLogs(const std::string& folder) {
  std::vector<std::string> logs;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".IGC") logs.push_back(e.path().string());
  return logs;
}

class FlightEndToEnd : public zvtest::ProgramHarness {
protected:
  // The screen once it no longer changes while the glider holds still: the
  // message the main thread shows for the turnpoint come and gone, then the
  // fix again (the same time: nothing more to take), a frame after it, until
  // two frames in turn are the same. "" when it never settles.
  std::string SettledFrame(const std::string& fix, const std::string& message) {
    for (int i = 0; i < 480; ++i) {
      const std::string log = Log();
      if (Count(log, "): " + message) > 0 && Count(log, ". Message over, type ") >= Count(log, ". Message (")) break;
      if (!Send(fix)) return "";  // the receiver goes on sending meanwhile
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::string last;
    for (int round = 0; round < 40; ++round) {
      const size_t before = Frames();
      if (!Send(fix)) return "";
      // Two more: the newest whole one began after the fix was read.
      for (int i = 0; i < 2400 && Frames() < before + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string newest = NewestWholeFrame();
      if (newest.empty()) continue;
      if (!last.empty() && zvtest::DifferentShare(last, newest) == 0) return newest;
      last = tmp_.file("settled.png");
      fs::copy_file(newest, last, fs::copy_options::overwrite_existing);
    }
    return "";
  }

  // What the independent reader prints (a JavaScript expression of its parse
  // result r) for a flight log it parses strictly; its error text otherwise.
  std::string IgcParserSays(const std::string& modules, const std::string& log, const std::string& print) {
    const std::string script = tmp_.file("check.js");
    zvtest::WriteWholeFile(script,
                           "const IGCParser = require('igc-parser');\n"
                           "const r = IGCParser.parse(require('fs').readFileSync(process.argv[2], 'utf8'), "
                           "{lenient: false});\n"
                           "console.log(" + print + ");\n");
    std::string out;
    EXPECT_EQ(RunCommand("NODE_PATH='" + modules + "' node '" + script + "' '" + log + "'", out), 0) << out;
    return out;
  }
  // The recorded flight made NMEA by gpsbabel, one RMC and GGA per fix.
  std::vector<std::string> ConvertedFixes(const std::string& source) {
    std::string out;
    const std::string nmea = tmp_.file("flight.nmea");
    EXPECT_EQ(RunCommand("gpsbabel -i igc -f '" + source +
                             "' -x track,name=GNSSALTTRK,fix=3d,course,speed -o nmea,gpvtg=0,gpgsa=0 -F '" + nmea +
                             "'",
                         out),
              0)
        << out;
    return Fixes(zvtest::ReadWholeFile(nmea));
  }
};

TEST_F(FlightEndToEnd, TaskFlownLoggedSignedAndClosedThroughTheMenu) {
  ZV_REQUIRE_SHARED_DATA(source, kFlight);
  // The flight goes as fast as the program takes its fixes: a minute for a
  // native one, most of an hour for an emulated one. The native builds fly it.
  if (zvtest::UnderEmulation()) GTEST_SKIP() << "too long for an emulated program";
  if (!HaveProgram("gpsbabel")) GTEST_SKIP() << "gpsbabel absent";
  const std::string igc = zvtest::ReadWholeFile(source);
  const std::vector<Point> task = DeclaredTask(igc);
  ASSERT_EQ(task.size(), 4u);
  double taskDistance = 0;
  for (size_t i = 1; i < task.size(); ++i) taskDistance += Distance(task[i - 1], task[i]);

  std::string out;
  const std::vector<std::string> fixes = ConvertedFixes(source);
  ASSERT_GT(fixes.size(), 9000u);

  // The task file, and a menu file that loads it when the flight begins: the
  // glider menu with one more binding.
  fs::create_directories(tmp_.file("data/_Tasks"));
  zvtest::WriteWholeFile(tmp_.file("data/_Tasks/Flight.zvt"), TaskFile(task));
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/E2E_MENU.TXT"),
                         zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/MENU_GLIDER.TXT") +
                             "\nmode=default\ntype=gce\ndata=STARTUP_REAL\nevent=TaskLoad Flight.zvt\n\n");
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/DEFAULT_PROFILE.prf"), "InputFile=\"E2E_MENU.TXT\"\r\n");
  ListenForDevice();
  StartFlying();
  ASSERT_GE(AcceptDevice(), 0);
  ASSERT_TRUE(WaitForLog(". LoadTask : <"));

  // The first fix 2 km from the first turnpoint, well inside its circle, is
  // held for a while: the frame of the screen then no longer changes.
  size_t overTurnpoint = fixes.size();
  for (size_t i = 0; i < fixes.size() && overTurnpoint == fixes.size(); ++i)
    if (Distance(FixPosition(fixes[i]), task[1]) < 2000) overTurnpoint = i;
  ASSERT_LT(overTurnpoint, fixes.size());
  std::string frame;
  for (size_t i = 0; i < fixes.size(); ++i) {
    // Each fix once the one before was taken, however loaded the machine:
    // two in one pass would be one for the calculations.
    ASSERT_TRUE(SendFix(fixes[i])) << "fix " << i << " not taken";
    if (i == overTurnpoint) frame = SettledFrame(fixes[i], "Next waypoint");
  }
  ASSERT_FALSE(frame.empty());
  const std::string reference = zvtest::FixturePath(kReference);
  if (std::getenv("ZV_UPDATE_E2E_REFERENCES") != nullptr) {
    fs::create_directories(fs::path(reference).parent_path());
    fs::copy_file(frame, reference, fs::copy_options::overwrite_existing);
  }
  // The glider over the turnpoint in its circle, the legs to and from it and
  // the trail, the wind 053/8, no message box; a fix the program skipped
  // would move a trail point.
  const double different = zvtest::DifferentShare(frame, reference);
  const std::string kept = std::string(ZV_BUILD_DIR) + "/e2e-flight-turnpoint.png";
  fs::copy_file(frame, kept, fs::copy_options::overwrite_existing);
  EXPECT_GE(different, 0) << "unreadable: " << frame << ", " << reference;
  EXPECT_LT(different, 0.01) << "the screen, kept as " << kept;

  // Then the glider stands where it landed, a fix a second for two minutes:
  // the landing needs a minute of them.
  const std::string& standing = fixes.back();
  const std::vector<std::string> last = Fields(standing.substr(0, standing.find("$GPGGA")), ',');
  const std::vector<std::string> lastGga = Fields(standing.substr(standing.find("$GPGGA")), ',');
  ASSERT_GT(last.size(), 9u);
  ASSERT_GT(lastGga.size(), 9u);
  const int end = RecordTime("B" + last[1]);
  std::string held;
  for (int t = end + 1; t <= end + 120; ++t) {
    char time[32];
    std::snprintf(time, sizeof time, "%02d%02d%02d.000", t / 3600, t / 60 % 60, t % 60);
    const std::string position = last[3] + "," + last[4] + "," + last[5] + "," + last[6];
    held = zvtest::NmeaLine("GPRMC," + std::string(time) + ",A," + position + ",0.00,0.00," + last[9] + ",,") +
           zvtest::NmeaLine("GPGGA," + std::string(time) + "," + position + ",1,08,1.0," + lastGga[9] + ",M,0.0,M,,");
    ASSERT_TRUE(SendFix(held)) << "standing fix " << t - end << " not taken";
  }
  ASSERT_TRUE(WaitForLog(". LANDED @"));

  ExitThroughTheMenu();
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find(". LoadTask : <" + tmp_.file("data/_Tasks/Flight.zvt") + ">"), std::string::npos) << log;
  EXPECT_EQ(log.find("... Failed task"), std::string::npos) << log;
  EXPECT_NE(log.find(". Finished shutdown"), std::string::npos) << log;
  EXPECT_NE(log.find("command not run: /sbin/poweroff"), std::string::npos);

  // Started once, both turnpoints in order, finished, landed.
  const size_t takeoff = log.find(". TAKEOFF @");
  const size_t started = log.find("): TASK STARTED");
  const size_t first = log.find("): Next waypoint");
  const size_t second = log.find("): Next waypoint", first + 1);
  const size_t finished = log.find("): TASK FINISHED");
  const size_t landed = log.find(". LANDED @");
  ASSERT_NE(takeoff, std::string::npos) << log;
  ASSERT_NE(finished, std::string::npos) << log;
  EXPECT_LT(takeoff, started);
  EXPECT_LT(started, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, finished);
  EXPECT_LT(finished, landed);
  EXPECT_EQ(Count(log, "): TASK STARTED"), 1u) << log;
  EXPECT_EQ(Count(log, "): Next waypoint"), 2u) << log;
  EXPECT_EQ(Count(log, "): TASK FINISHED"), 1u) << log;
  // About ten hours on a task of 750 km; the speed counts the height above
  // the final glide at the finish.
  const double speed = ValueAfter(log, finished, "Task speed: ");
  EXPECT_GT(speed, 65) << log.substr(finished, 200);
  EXPECT_LT(speed, 95) << log.substr(finished, 200);
  // Nothing but a GPS is connected: the final glide says so, not FLARM.
  EXPECT_EQ(log.find("): FLARM detected"), std::string::npos) << log;

  // The log books: the flight with its landing and the contest distances,
  // about the task's (in km, the default unit).
  const std::string book = zvtest::ReadWholeFile(tmp_.file("data/_Logger/LOGBOOK.TXT"));
  EXPECT_NE(book.find("Landing:  "), std::string::npos) << book;
  const double classic = ValueAfter(book, 0, "Classic distance: ");
  const double fai = ValueAfter(book, 0, "FAI distance: ");
  EXPECT_GT(fai, 0.9 * taskDistance / 1000) << book;
  EXPECT_LT(fai, 1.1 * taskDistance / 1000) << book;
  EXPECT_GE(classic, fai) << book;
  EXPECT_LT(classic, 1.3 * taskDistance / 1000) << book;
  const std::vector<std::string> csv = Lines(zvtest::ReadWholeFile(tmp_.file("data/_Logger/LOGBOOK.CSV")));
  ASSERT_EQ(csv.size(), 2u);
  const std::vector<std::string> row = Fields(csv[1], ',');
  ASSERT_EQ(row.size(), 19u) << csv[1];
  EXPECT_EQ(row[0] + row[1] + row[2], LoggedDate(""));
  EXPECT_NEAR(std::atof(row[17].c_str()), classic, 1) << csv[1];

  // The flight log: signed, declaring the task as loaded, and a B record
  // for (nearly) every fix from the start of the recording on.
  const std::vector<std::string> logs = FlightLogs(tmp_.file("data/_Logger"));
  ASSERT_EQ(logs.size(), 1u);
  ResetIGCSecurityKey();
  EXPECT_TRUE(VerifyIGCSignature(logs[0].c_str())) << logs[0];
  const std::vector<std::string> written = Lines(zvtest::ReadWholeFile(logs[0]));
  std::vector<std::string> declared, records;
  for (const std::string& line : written) {
    if (line[0] == 'C') declared.push_back(line);
    if (line[0] == 'B') records.push_back(line);
  }
  ASSERT_EQ(declared.size(), 7u);  // the declaration, take-off, four points, landing
  for (size_t i = 0; i < task.size(); ++i) EXPECT_EQ(declared[i + 2], "C" + task[i].record + task[i].name);
  // Take-off and landing: the home twice, or the fixed rows without one. The
  // program makes the take-off point home while the glider stands, so which
  // one the logger sees depends on how far the standing got when it started.
  if (declared[1] == "C0000000N00000000ETAKEOFF")
    EXPECT_EQ(declared[6], "C0000000N00000000ELANDING");
  else
    EXPECT_EQ(declared[6], declared[1]);
  const std::string takeoffName = declared[1].substr(18), landingName = declared[6].substr(18);
  ASSERT_FALSE(records.empty());
  size_t flown = 0, logged = 0;
  for (const std::string& line : Lines(igc))
    if (line[0] == 'B' && RecordTime(line) >= RecordTime(records.front())) ++flown;
  for (const std::string& line : records) logged += RecordTime(line) <= end;
  // Each fix sent once the one before was taken: none is skipped.
  EXPECT_EQ(logged, flown) << "fixes the program skipped";
  EXPECT_GE(records.size() - logged, 60u);  // standing after the landing

  // The independent reader, where the tests installed it.
  const std::string modules = IgcParserModules();
  if (modules.empty()) return;
  out = IgcParserSays(modules, logs[0], "r.date + ' ' + r.task.points.map(p => p.name).join('/') + ' ' + r.fixes.length");
  EXPECT_EQ(out, LoggedDate("-") + " " + takeoffName + "/1/2/3/4/" + landingName + " " + std::to_string(records.size()) + "\n");
}

// The e-reader's power-off and low-battery shutdown end the program with
// SIGTERM in flight: the flight log is closed, signed and named as a close
// through the menu leaves it, not left as the temporary file.
TEST_F(FlightEndToEnd, ASigtermInFlightLeavesASignedFlightLogUnderItsFinalName) {
  ZV_REQUIRE_SHARED_DATA(source, kFlight);
  if (!HaveProgram("gpsbabel")) GTEST_SKIP() << "gpsbabel absent";
  const std::vector<std::string> fixes = ConvertedFixes(source);
  ASSERT_GT(fixes.size(), 2000u);
  ListenForDevice();
  StartFlying();
  ASSERT_GE(AcceptDevice(), 0);
  // Fixes until the logger runs, and a few hundred more in flight, each
  // once the one before was taken.
  size_t sent = 0, after = 0;
  bool started = false;
  for (; sent < fixes.size() && after < 300; ++sent) {
    ASSERT_TRUE(SendFix(fixes[sent])) << "fix " << sent << " not taken";
    if (started) ++after;
    else started = Log().find(". Logger Started") != std::string::npos;
  }
  ASSERT_EQ(after, 300u) << "the logger never started";
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("Termination signal: stopping the threads"), std::string::npos) << log;
  EXPECT_NE(log.find(". Logger OK, IGC signed with G-Record"), std::string::npos) << log;

  const std::vector<std::string> logs = FlightLogs(tmp_.file("data/_Logger"));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(fs::path(logs[0]).filename().string().find("LOGGER_"), std::string::npos) << logs[0];
  ResetIGCSecurityKey();
  EXPECT_TRUE(VerifyIGCSignature(logs[0].c_str())) << logs[0];
  size_t records = 0;
  for (const std::string& line : Lines(zvtest::ReadWholeFile(logs[0]))) records += !line.empty() && line[0] == 'B';
  EXPECT_GE(records, 300u);  // every fix sent once it ran
  // The profiles were saved as the close saves them.
  EXPECT_TRUE(fs::exists(tmp_.file("data/_Configuration/DEFAULT_PROFILE.prf")));

  const std::string modules = IgcParserModules();
  if (modules.empty()) return;
  EXPECT_EQ(IgcParserSays(modules, logs[0], "r.date + ' ' + r.fixes.length"), LoggedDate("-") + " " + std::to_string(records) + "\n");
}

}  // namespace
