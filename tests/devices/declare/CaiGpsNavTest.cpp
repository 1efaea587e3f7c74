// The CAI GPS-NAV: its switch to NMEA output and the declaration as a
// waypoint list, a route and the pilot record, against a scripted navigator.
#include <string>
#include <vector>

#include "DeclareTestSupport.h"
#include "core/MsgToken.h"
#include "devices/DevCaiGpsNav.h"

namespace {

using declaretest::Commands;
using declaretest::DeclareTest;
using declaretest::TaskDecl;

// Returns s filled up with blanks to n characters. A longer s comes back uncut: the size test
// keeps the unsigned n - s.size() from wrapping round.
std::string Pad(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }

// A GPS-NAV at its prompts; its record "X" carries settings that come back.
struct GpsNav {
  // The settings all differ, so an X command that takes one from the wrong byte shows. They must
  // come back as X,2 and 9,3,4,266, where 266 is byte 47 times 256 plus byte 48: 1 * 256 + 10.
  GpsNav() {
    recordX.assign(106, '\0');
    recordX[3] = 2;    // units
    recordX[44] = 9;   // x1
    recordX[45] = 3;   // approach radius
    recordX[46] = 4;   // arrival radius
    recordX[47] = 1;   // fix interval at arrival
    recordX[48] = 10;  // fix interval en route
  }
  std::string operator()(const std::string& w) {
    if (w == "\x03") return "cmd>";
    if (w == "cle poi\r") return "cmd>";
    if (w == "dow 1\r") return "dn>";
    if (w == "upl 1\r") return "up>";
    // The prompt follows even a shortened record, so a small recordBytes gives a reply that ends
    // properly but holds too few bytes.
    if (w == "x\r") return recordX.substr(0, recordBytes) + "up>";
    // The && lets only C records raise the count. With answeredPoints at 0 the first one already
    // gets no prompt.
    if (w.rfind("C,", 0) == 0 && ++points > answeredPoints) return "";
    if (w[0] == 'Y' || w[0] == 'C' || w[0] == 'T' || w[0] == 'X') return "dn>";
    return "";
  }
  std::string recordX;
  size_t recordBytes = 106;
  int points = 0;
  int answeredPoints = 100;
};

class CaiGpsNav : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("CAI GPS-NAV");
    std::strcpy(task.decl.zones.TaskName, "Alps");
    // The port holds a reference, not a copy, so a test can change nav or assign a new GpsNav and
    // the port's next write sees it.
    peer.peer = std::ref(nav);
  }
  PDeviceDescriptor_t d = nullptr;
  TaskDecl task;
  GpsNav nav;
};

TEST_F(CaiGpsNav, InitSwitchesToNmeaOutput) {
  ASSERT_NE(d->Init, nullptr);
  const uint64_t start = clock.NowUS();
  d->Init(d);
  EXPECT_EQ(peer.written, "\x03NMEA\r");
  // The half second passes on the virtual clock, so the test itself does not wait for it.
  EXPECT_EQ(clock.NowUS() - start, 500000u);
  EXPECT_EQ(d->ParseNMEA, nullptr);  // its sentences are the generic parser's
}

TEST_F(CaiGpsNav, OutAndReturnUploadsTwoWaypointsAndTheRoute) {
  // The references a and b stay valid through later Add calls because TaskDecl reserves room for
  // its points beforehand.
  WAYPOINT& a = task.Add("Home", 46.5, 7.25, 560, 40);
  a.Flags = AIRPORT | HOME;
  WAYPOINT& b = task.Add("Eiger", 46.577, 8.005, 3967, 25);
  b.Flags = WAYPOINTFLAG;
  char comment[] = "north face, steep";
  b.Comment = comment;
  // The same index 40 as the first point, so no third C record is due. Home keeps number 100 from
  // its first entry, and the route 2,1,2 names its record twice.
  task.Add("Home", 46.5, 7.25, 560, 40).Flags = AIRPORT | HOME;
  ASSERT_TRUE(Declare(task.decl)) << error;
  const std::string name = "Alps_ZEVARO" + std::string(64 - 11, ' ');
  // Commands cuts at CR only, so each \x03 stands in front of the command after it. Some literals
  // are split because c and d are hex digits and would be read as part of the \x03 escape.
  const std::vector<std::string> expected = {
      "\x03\x03"
      "cle poi",
      "\x03"
      "dow 1",
      "Y" + name,
      // In the order of the waypoint list: index 25 first.
      "C,1,4634.6200N,00800.3000E,3967,101,256," + Pad("Eiger", 12) + "north face  ",
      "C,2,4630.0000N,00715.0000E,560,100,66," + Pad("Home", 24),
      "T,0,2,1,2,0,0,0,0,0,0",
      "\x03upl 1",
      "x",
      "\x03"
      "dow 1",
      "X,2," + Pad("Jane Doe", 24) + ",LS8      J1 ,9,3,4,266",
      "\x03NMEA",
  };
  EXPECT_EQ(Commands(peer.written), expected);
  ExpectPortRestored();
  // The comment array ends with this test body while task lives on in the fixture, so the pointer
  // must not stay.
  b.Comment = nullptr;
}

TEST_F(CaiGpsNav, AttributesOfTheWaypointFlags) {
  EXPECT_EQ(CDevCAIGpsNav::WaypointAttributes(AIRPORT | HOME), 66);
  EXPECT_EQ(CDevCAIGpsNav::WaypointAttributes(WAYPOINTFLAG), 256);
  EXPECT_EQ(CDevCAIGpsNav::WaypointAttributes(TURNPOINT | LANDPOINT | START | FINISH), 1 + 8 + 16 + 32);
}

TEST_F(CaiGpsNav, TooManyOrNoPointsAreRefusedBeforeAnythingIsSent) {
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1412));
  // Ten points are one more than the nine places of the T record.
  for (int k = 0; k < 10; ++k) task.Add("P", 46 + k * 0.1, 7);
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1413));
  EXPECT_EQ(peer.written, "");
  EXPECT_EQ(peer.stops, 2);  // the dispatch's own
}

// A missing prompt ends the upload where it happened; the navigator still
// goes back to NMEA output.
TEST_F(CaiGpsNav, FailuresLeaveTheNavigatorInNmeaOutput) {
  task.Add("A", 46.5, 7.25);
  task.Add("B", 46.6, 7.35);
  struct Case {
    const char* what;
    int answeredPoints;
    size_t recordBytes;
    const char* lastCommand;
  };
  // Kept in a named string because the case table stores only its c_str() pointer.
  const std::string firstC = "C,1,4630.0000N,00715.0000E,0,100,1," + Pad("A", 24);
  const Case cases[] = {{"no prompt after a C record", 0, 106, firstC.c_str()},
               {"record X cut short", 100, 50, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also sets the count of C records back to zero for the next case.
    nav = GpsNav();
    nav.answeredPoints = c.answeredPoints;
    nav.recordBytes = c.recordBytes;
    peer.written.clear();
    EXPECT_FALSE(Declare(task.decl));
    EXPECT_EQ(std::string(error), MsgToken(1414));
    const std::vector<std::string> sent = Commands(peer.written);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], c.lastCommand);
    EXPECT_EQ(sent.back(), "\x03NMEA");
    // No X command may go out: settings from an incomplete record must not be written back.
    EXPECT_EQ(declaretest::Count(peer.written, "X,"), 0);
    ExpectPortRestored();
  }
}

TEST_F(CaiGpsNav, SilentAndBabblingNavigatorsFail) {
  task.Add("A", 46.5, 7.25);
  peer.peer = nullptr;
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1414));
  // None of the three \x03 was followed by a CR, so Commands returns them as one unfinished
  // command.
  EXPECT_EQ(Commands(peer.written), (std::vector<std::string>{"\x03\x03\x03"}));
  ExpectPortRestored();
  peer.written.clear();
  // Every read now brings the prompt character without end, so the upload must give up although
  // data keeps coming.
  peer.babble = [] { return '>'; };
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1414));
  ExpectPortRestored();
}

// A comma left in a text would shift the fields of a record, and a CR would end the command early.
// Each such character becomes one blank, so ",\r" in the pilot's name gives two and the column
// widths hold.
TEST_F(CaiGpsNav, SeparatorsInNamesAndCommentsBecomeBlanks) {
  WAYPOINT& a = task.Add("A,B\rC", 46.5, 7.25);
  char comment[] = "x,y\nz";
  a.Comment = comment;
  std::strcpy(task.decl.PilotName, "Doe,\rJane");
  std::strcpy(task.decl.CompetitionID, "J,");
  ASSERT_TRUE(Declare(task.decl));
  const std::vector<std::string> sent = Commands(peer.written);
  EXPECT_EQ(sent[3], "C,1,4630.0000N,00715.0000E,0,100,1,A B C       x y z       ");
  EXPECT_EQ(sent[8], "X,2," + Pad("Doe  Jane", 24) + ",LS8      J  ,9,3,4,266");
  a.Comment = nullptr;
}

TEST_F(CaiGpsNav, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  LoggerDeviceDeclare();
  EXPECT_TRUE(DeclaredToDevice);
  const std::vector<std::string> sent = Commands(peer.written);
  // Eleven commands: clear, dow, Y, two C, T, upl, x, dow, X and NMEA. Alpha comes twice in the
  // task but has one C record.
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[2], "Y" + Pad("Alps_ZEVARO", 64));
  EXPECT_EQ(sent[3], "C,1,4630.0000N,00715.0000E,500,1,2," + Pad("Alpha", 24));
  EXPECT_EQ(sent[4], "C,2,4645.0000N,00730.0000E,1200,2,1," + Pad("Bravo", 24));
  EXPECT_EQ(sent[5], "T,0,1,2,1,0,0,0,0,0,0");
  ExpectPortRestored();
}

TEST_F(CaiGpsNav, RealTaskPointsDecodeToTheirCoordinates) {
  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    // Longer tasks are cut to the nine points the driver takes, or Declare would refuse them.
    if (points.size() > 9) points.resize(9);
    TaskDecl real;
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    nav = GpsNav();
    peer.written.clear();
    ASSERT_TRUE(Declare(real.decl)) << file << " " << error;
    size_t k = 0;
    for (const std::string& c : Commands(peer.written)) {
      if (c.rfind("C,", 0) != 0) continue;
      int i, deg, lonDeg;
      double min, lonMin;
      char ns, ew;
      // The widths %2d and %3d part the degrees from the minutes that follow directly: 4630.0000N
      // reads as 46 and 30.0.
      ASSERT_EQ(std::sscanf(c.c_str(), "C,%d,%2d%lf%c,%3d%lf%c", &i, &deg, &min, &ns, &lonDeg, &lonMin, &ew), 7);
      ASSERT_EQ(i, static_cast<int>(k) + 1);
      // Minutes carry four decimals, so rounding may cost half of the last one, 0.00005 minutes,
      // divided by 60 for degrees.
      EXPECT_NEAR((deg + min / 60) * (ns == 'S' ? -1 : 1), points[k].lat, 0.5e-4 / 60) << c;
      EXPECT_NEAR((lonDeg + lonMin / 60) * (ew == 'W' ? -1 : 1), points[k].lon, 0.5e-4 / 60) << c;
      ++k;
    }
    EXPECT_EQ(k, points.size());
  }
}

}  // namespace
