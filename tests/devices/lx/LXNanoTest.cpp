// The LX Colibri/Nano declaration in the logger's command mode, and the
// MiniMap's search of its logger's baud rate.
#include <sstream>

#include "LXTestSupport.h"
#include "core/MsgToken.h"

namespace {

constexpr char SYN = 0x16;
constexpr char ACK = 0x06;

// Reads bytes written as hex and separated by spaces; a blank line ends a block. "02 CA", a blank
// line and "FF" give one block of two bytes and one of a single byte. A token that is not a hex
// number makes stoi throw, which fails the test.
std::vector<std::string> ReadHexBlocks(const std::string& path) {
  std::vector<std::string> blocks(1);
  std::istringstream in(zvtest::ReadWholeFile(path));
  std::string line;
  while (std::getline(in, line)) {
    // A new block opens only once the current one holds bytes, so repeated blank lines make no
    // empty blocks. The one that trailing blank lines or an empty file leave behind is dropped
    // after the loop.
    if (line.empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
      continue;
    }
    std::istringstream bytes(line);
    std::string hex;
    while (bytes >> hex) blocks.back() += static_cast<char>(std::stoi(hex, nullptr, 16));
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

class Colibri : public lxtest::LXTest {
protected:
  // decl holds bare pointers into points and home. A test that reassigns points must fill
  // decl.waypoint again, because assign may move the elements. The timeout of 10 is a marker:
  // tests compare against it after a declaration to see that the port's own value is back.
  void SetUp() override {
    LXTest::SetUp();
    std::memset(&decl, 0, sizeof(decl));
    std::strcpy(decl.PilotName, "J\xC3\xB6rg Doe");
    std::strcpy(decl.AircraftType, "LS8-18");
    std::strcpy(decl.AircraftRego, "D-1234");
    std::strcpy(decl.CompetitionID, "J1");
    std::strcpy(decl.CompetitionClass, "Standard");
    decl.time = {2024, 6, 15, 10, 20, 30};
    points = {lxtest::Point("Start", 45.5, 7.25), lxtest::Point("Santiago", -33.25, -70.5),
              lxtest::Point("Ziel", 47.9999999, 8.0)};
    for (size_t k = 0; k < points.size(); ++k) decl.waypoint[k] = &points[k];
    decl.num_waypoints = static_cast<int>(points.size());
    home = lxtest::Point("HomeField", 46.0, 8.5);
    decl.home = &home;
    port.timeout = 10;
  }

  // A logger that acknowledges every SYN and every record, at one rate.
  void Logger(unsigned long baud = 0) {
    // A baud of 0 answers at any rate; otherwise the logger stays mute until the port runs at that
    // rate. Records are recognised by length alone, so each must arrive in a single write. The two
    // bytes that open a record match no case and get no answer.
    port.script = [this, baud](const std::string& w) -> std::string {
      if (baud != 0 && port.baud != baud) return "";
      if (w == std::string(1, SYN) || w.size() == DevLXNano::Decl::kSize || w.size() == DevLXNano::Class::kSize) {
        return std::string(1, ACK);
      }
      return "";
    };
  }

  // The records in what was written after the command-mode SYNs.
  std::string Record() const {
    const size_t at = port.stream.find("\x02\xCA");
    return at == std::string::npos ? "" : port.stream.substr(at + 2, DevLXNano::Decl::kSize);
  }

  Declaration_t decl;
  std::vector<WAYPOINT> points;
  WAYPOINT home;
};

TEST_F(Colibri, Crc8) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(DevLXNano::CalcCrc(0xFF, abc, 3), 0x97);
  EXPECT_EQ(DevLXNano::CalcCrc(0xFF, abc, 0), 0xFF);
}

TEST_F(Colibri, RecordsByteByByte) {
  const std::vector<std::string> fixture = ReadHexBlocks(zvtest::FixturePath("devices/lx/colibri-declaration.hex"));
  ASSERT_EQ(fixture.size(), 2u);
  ASSERT_EQ(fixture[0].size(), 350u);
  Logger();
  PDeviceDescriptor_t d = Install("LX Colibri/Nano");
  char error[64] = "";
  ASSERT_TRUE(devDeclare(d, &decl, sizeof(error), error)) << error;
  // The whole session in order: three SYNs into command mode, the declaration record behind its
  // two opening bytes, the class record behind its own pair, and three SYNs back to NMEA mode.
  const std::string expected = std::string(3, SYN) + "\x02\xCA" + fixture[0] + "\x02\xD0" + fixture[1] +
                               std::string(3, SYN);
  // Fatal on a mismatch, so the loop below never reads past the end of the stream.
  ASSERT_EQ(port.stream.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(port.stream[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;
  }
  // The port is handed back.
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
  EXPECT_STREQ(error, "");
}

TEST_F(Colibri, TaskPoints) {
  struct Case {
    int waypoints;
    bool home;
  } cases[] = {{2, false}, {3, true}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waypoints);
    points.assign(c.waypoints, lxtest::Point("P", -45.5, 7.25));
    for (int k = 0; k < c.waypoints; ++k) decl.waypoint[k] = &points[k];
    decl.num_waypoints = c.waypoints;
    decl.home = c.home ? &home : nullptr;
    DevLXNano::Decl record;
    ASSERT_TRUE(DevLXNano::FillTask(decl, record, 0, nullptr));
    // Entry 0 is the takeoff, entries 1 to n the waypoints and n + 1 the landing. The count is two
    // below the waypoints: three of them fill entries 0 to 4 and give 1.
    EXPECT_EQ(record.num_of_tp, c.waypoints - 2);
    EXPECT_EQ(record.tpt[0], DevLXNano::Decl::tp_takeoff);
    EXPECT_EQ(record.tpt[c.waypoints + 1], DevLXNano::Decl::tp_landing);
    for (int k = 1; k <= c.waypoints; ++k) {
      EXPECT_EQ(record.tpt[k], DevLXNano::Decl::tp_regular);
      // Coordinates are in thousandths of a minute, south negative: -45.5 * 60000 = -2730000 and
      // 7.25 * 60000 = 435000.
      EXPECT_EQ(record.lat[k], -2730000);
      EXPECT_EQ(record.lon[k], 435000);
    }
    for (int k = c.waypoints + 2; k < DevLXNano::Decl::kTaskPoints; ++k) EXPECT_EQ(record.tpt[k], 0);
    // Names keep eight characters, so "HomeField" loses its last letter. Without a home the two
    // ends get fixed names and coordinates of 0.
    EXPECT_STREQ(record.name[0], c.home ? "HomeFiel" : "TAKEOFF");
    EXPECT_STREQ(record.name[c.waypoints + 1], c.home ? "HomeFiel" : "LANDING");
    EXPECT_EQ(record.lat[0], c.home ? 2760000 : 0);
    EXPECT_EQ(record.lon[c.waypoints + 1], c.home ? 510000 : 0);
  }
}

TEST_F(Colibri, CountsOutsideTwoToTenAreRefusedBeforeThePortIsTouched) {
  PDeviceDescriptor_t d = Install("LX Colibri/Nano");
  points.assign(11, lxtest::Point("P", 45.5, 7.25));
  for (int k = 0; k < 11; ++k) decl.waypoint[k] = &points[k];
  for (int count : {11, 1}) {
    decl.num_waypoints = count;
    char error[64] = "";
    EXPECT_FALSE(DevLXNano::DeclareTask(d, &decl, sizeof(error), error));
    EXPECT_STREQ(error, MsgToken(count > 10 ? 1413 : 1412));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(port.running);
    EXPECT_EQ(port.timeout, 10);
  }
}

TEST_F(Colibri, SilentLoggerCostsTwoSecondsPerAnswer) {
  PDeviceDescriptor_t d = Install("LX Colibri/Nano");
  const uint64_t start = clock.NowUS();
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  // Three SYNs for command mode, three more back to NMEA mode.
  EXPECT_EQ(port.stream, std::string(6, SYN));
  // 6 * 2000 ms = 12000000 microseconds: after the failed start, the three closing SYNs still wait
  // for their answers.
  EXPECT_EQ(clock.NowUS() - start, 6u * 2000 * 1000);
  EXPECT_STREQ(error, MsgToken(1414));
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
}

TEST_F(Colibri, MissingRecordAcknowledgementFails) {
  PDeviceDescriptor_t d = Install("LX Colibri/Nano");
  port.script = [](const std::string& w) { return w == std::string(1, SYN) ? std::string(1, ACK) : ""; };
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  EXPECT_STREQ(error, MsgToken(1414));
  EXPECT_EQ(port.stream.find("\x02\xD0"), std::string::npos);  // no class record after the failure
  EXPECT_EQ(port.stream.substr(port.stream.size() - 3), std::string(3, SYN));
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
  // A port that refuses writes.
  port.Clear();
  // The buffer still holds the first failure's text, so the check below also shows that the new
  // message replaces it.
  port.refuseWrites = true;
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  EXPECT_STREQ(error, MsgToken(952));
  EXPECT_TRUE(port.running);
}

TEST_F(Colibri, OnlyTheThirdSynCounts) {
  PDeviceDescriptor_t d = Install("LX Colibri/Nano");
  int syns = 0;
  port.script = [&syns](const std::string& w) -> std::string {
    // The first SYN alone is answered. Anything that is not a SYN would be acknowledged too, so
    // the declaration can fail only on the later SYNs.
    if (w == std::string(1, SYN)) return ++syns == 1 ? std::string(1, ACK) : "";
    return std::string(1, ACK);
  };
  char error[64] = "";
  EXPECT_FALSE(DevLXNano::DeclareTask(d, &decl, sizeof(error), error));
  EXPECT_TRUE(Record().empty());
}

TEST_F(Colibri, TextsInPrintableAscii) {
  char out[8];
  // Seven bytes in, seven characters out: both bytes of an accented letter and the tab each become
  // a question mark. A longer text, as below, is cut to seven characters plus the terminator and
  // still succeeds.
  EXPECT_TRUE(DevLXNano::Wide2LxAscii("\xC3\xA9t\xC3\xA9\tx", sizeof(out), out));
  EXPECT_STREQ(out, "??t???x");
  EXPECT_TRUE(DevLXNano::Wide2LxAscii("abcdefghij", sizeof(out), out));
  EXPECT_STREQ(out, "abcdefg");
  EXPECT_FALSE(DevLXNano::Wide2LxAscii("abc", 0, out));
}

// The display connects its logger, whose rate is searched from 4800 baud.
TEST_F(Colibri, MiniMapFindsItsLoggerAt19200) {
  PDeviceDescriptor_t d = Install("LX MiniMap");
  port.baud = 57600;
  Logger(19200);
  char error[64] = "";
  const uint64_t start = clock.NowUS();
  ASSERT_TRUE(devDeclare(d, &decl, sizeof(error), error)) << error;
  // 4800 and 9600 stay silent; 19200 answers and carries the declaration. The last two entries
  // belong to the way back: 4800 again, then the 57600 the port had at the start.
  EXPECT_EQ(port.bauds, (std::vector<unsigned long>{4800, 9600, 19200, 4800, 57600}));
  ASSERT_GE(port.writes.size(), 2u);
  EXPECT_EQ(port.writes.front(), commtest::Sentence("PFLX0,COLIBRI"));
  EXPECT_EQ(port.writes.back(), commtest::Sentence("PFLX0,LX160"));
  // Two silent rates of three answers each, 100 ms after the link command.
  EXPECT_EQ(clock.NowUS() - start, (6u * 2000 + 100) * 1000);
  EXPECT_EQ(Record().size(), 350u);
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
  EXPECT_EQ(port.baud, 57600u);
}

TEST_F(Colibri, MiniMapWithoutLoggerGivesThePortBack) {
  PDeviceDescriptor_t d = Install("LX MiniMap");
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  // No script is set, so all four rates are tried in vain before the two switches of the way back.
  EXPECT_EQ(port.bauds, (std::vector<unsigned long>{4800, 9600, 19200, 38400, 4800, 9600}));
  EXPECT_EQ(port.Sentences("$PFLX0,LX160").size(), 1u);
  EXPECT_STREQ(error, MsgToken(1414));
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
  EXPECT_EQ(port.baud, 9600u);
}

}  // namespace
