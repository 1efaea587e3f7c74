// The IMI ERIXX: frames, their CRC and parser, the timed exchange, the
// declaration record, and the declaration that ends at the missing handshake.
#include <string>
#include <vector>

#include "DeclareTestSupport.h"
#include "core/MsgToken.h"
#include "devices/DevIMI.h"
#include "lib/Crc16.h"

namespace {

using declaretest::DeclareTest;
using declaretest::TaskDecl;
using IMI = CDevIMI;

std::string Frame(IMI::IMIBYTE msgID, const std::string& payload = "", IMI::IMIWORD p2 = 0, IMI::IMIWORD p3 = 0) {
  static IMI::TMsg msg;
  msg = IMI::TMsg{};
  msg.syncChar1 = 'E';
  msg.syncChar2 = 'X';
  msg.sn = 0x0102;
  msg.msgID = msgID;
  msg.parameter1 = 7;
  msg.parameter2 = p2;
  msg.parameter3 = p3;
  msg.payloadSize = static_cast<IMI::IMIWORD>(payload.size());
  std::memcpy(msg.payload, payload.data(), payload.size());
  IMI::IMIBYTE out[IMI::IMICOMM_MAX_MSG_SIZE];
  const unsigned n = IMI::Encode(msg, out);
  return std::string(reinterpret_cast<char*>(out), n);
}

// The last frame the parser finds in each piece of bytes, pieces of size
// chunk: message id and parameter 2 of each.
std::vector<std::pair<int, int>> ParseInPieces(const std::string& bytes, size_t chunk) {
  IMI::CMsgParser parser;
  parser.Reset();
  std::vector<std::pair<int, int>> found;
  for (size_t p = 0; p < bytes.size(); p += chunk) {
    const std::string piece = bytes.substr(p, chunk);
    const IMI::TMsg* m = parser.Parse(reinterpret_cast<const IMI::IMIBYTE*>(piece.data()),
                                      static_cast<IMI::IMIDWORD>(piece.size()));
    if (m != nullptr) found.emplace_back(m->msgID, m->parameter2);
  }
  return found;
}

class IMIDriver : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("IMI ERIXX");
  }
  PDeviceDescriptor_t d = nullptr;
  TaskDecl task;
};

TEST_F(IMIDriver, CrcCheckValuesAndTheAAAAStandIn) {
  EXPECT_EQ(IMI::CRC16Checksum("123456789", 9), 0x29B1);
  EXPECT_EQ(IMI::CRC16Checksum("", 0), 0xAAAA);
  // A header whose CRC computes to 0xFFFF is sent, and taken, with 0xAAAA.
  std::string frame;
  for (unsigned p2 = 0; p2 < 0x10000 && frame.empty(); ++p2) {
    for (unsigned p3 = 0; p3 < 4 && frame.empty(); ++p3) {
      const std::string f = Frame(IMI::MSG_ACK_SUCCESS, "", static_cast<IMI::IMIWORD>(p2), static_cast<IMI::IMIWORD>(p3));
      if (Crc16Update(0xFFFF, f.data() + 2, 10) == 0xFFFF) frame = f;
    }
  }
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.substr(12), "\xAA\xAA");
  EXPECT_EQ(ParseInPieces(frame, frame.size()).size(), 1u);
  std::string raw = frame;
  raw[12] = raw[13] = '\xFF';
  EXPECT_TRUE(ParseInPieces(raw, raw.size()).empty());
}

TEST_F(IMIDriver, ParserSynchronisationAndOversizedHeaders) {
  const std::string frame = Frame(IMI::MSG_CFG_DEVICEINFO, "info", 5);
  // "E", "E", "X" is no sync: the second "E" resets the search.
  EXPECT_TRUE(ParseInPieces("EEX" + frame.substr(2), 1000).empty());
  EXPECT_EQ(ParseInPieces("EEX" + frame, 1000), (std::vector<std::pair<int, int>>{{20, 5}}));
  // A payload of 1025 bytes is dropped at the header's thirteenth byte, so a
  // frame right behind it is found.
  std::string big = Frame(IMI::MSG_DECLARATION).substr(0, 12);
  big[10] = 0x01;
  big[11] = 0x04;  // 1025
  EXPECT_EQ(ParseInPieces(big + "z" + frame, 1), (std::vector<std::pair<int, int>>{{20, 5}}));
  // A frame of another size than announced, or a changed byte, is refused.
  std::string bad = frame;
  bad[13] ^= 1;
  EXPECT_TRUE(ParseInPieces(bad, bad.size()).empty());
}

// Frames inside real binary recordings and noise are found whatever the
// pieces the bytes come in; nothing overruns or stalls.
TEST_F(IMIDriver, ParserOnRealBinaryLogsAndNoiseSplitEveryWay) {
  std::vector<std::string> sources = {declaretest::RandomBytes(6000, 7), declaretest::RandomBytes(3000, 8)};
  for (const char* log : {"nmea/gpsd/rtcm3.bndm.log", "nmea/gpsd/greis-binary.log"}) {
    const std::string path = zvtest::SharedDataPath(log);
    if (!path.empty()) sources.push_back(zvtest::ReadWholeFile(path));
  }
  // Zeros before a frame bring any false start to its end first.
  const std::string gap(1100, '\0');
  const std::string first = Frame(IMI::MSG_ACK_SUCCESS, "", 1), second = Frame(IMI::MSG_FLIGHT_INFO, "flight", 2);
  for (const std::string& noise : sources) {
    const std::string stream = noise + gap + first + noise + gap + second + noise;
    for (size_t chunk : {1, 2, 3, 5, 13, 14, 64, 500, 1037, 1038, 4000}) {
      const auto found = ParseInPieces(stream, chunk);
      // Whatever else the noise may hold, both frames are there in order.
      std::vector<std::pair<int, int>> ours;
      for (const auto& f : found) {
        if ((f.first == 0 && f.second == 1) || (f.first == 64 && f.second == 2)) ours.push_back(f);
      }
      EXPECT_EQ(ours, (std::vector<std::pair<int, int>>{{0, 1}, {64, 2}})) << chunk;
    }
    ParseInPieces(noise, 1);
  }
}

TEST_F(IMIDriver, ReceiveEndsAtItsTimeAndSkipsNotConfiguredReplies) {
  int sends = 0;
  peer.peer = [&](const std::string&) {
    ++sends;
    return Frame(IMI::MSG_ACK_NOTCONFIG);
  };
  const char payload[] = "x";
  EXPECT_EQ(IMI::SendRet(d, sizeof error, error, IMI::MSG_CFG_HELLO, payload, 1, IMI::MSG_ACK_SUCCESS, 0, 0, 0, 0,
                         500, 3),
            nullptr);
  EXPECT_EQ(sends, 3);
  EXPECT_EQ(peer.timeout, 40);  // each Receive gives its time-out back

  // The expected reply, after one of the wrong size.
  sends = 0;
  peer.peer = [&](const std::string&) {
    return ++sends == 1 ? Frame(IMI::MSG_ACK_SUCCESS, "ab") : Frame(IMI::MSG_ACK_SUCCESS);
  };
  const IMI::TMsg* reply =
      IMI::SendRet(d, sizeof error, error, IMI::MSG_CFG_HELLO, payload, 1, IMI::MSG_ACK_SUCCESS, 0, 0, 0, 0, 500, 3);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(sends, 2);

  // Silent: the wait is the time the baud rate gives the reply, and no more.
  peer.peer = nullptr;
  uint64_t start = clock.NowUS();
  EXPECT_EQ(IMI::Receive(d, sizeof error, error, 500, 0), nullptr);
  const unsigned wait = 500 + (4 * 10000 + 100000) / 19200;
  EXPECT_GE(ElapsedSeconds(start), wait / 1000.0);
  EXPECT_LT(ElapsedSeconds(start), 3 * wait / 1000.0);
  // Babbling: the same bound.
  peer.babble = [] { return 'E'; };
  start = clock.NowUS();
  EXPECT_EQ(IMI::Receive(d, sizeof error, error, 500, 0), nullptr);
  EXPECT_LT(ElapsedSeconds(start), 3 * wait / 1000.0);
}

TEST_F(IMIDriver, WaypointZones) {
  task.Add("TAKEOFF-NAME-LONG", -45.5, 7.125);
  task.Add("TP1", 46, 8);
  task.Add("TP2", 46.5, 8.5);
  task.Add("FINISH", 47, -9.75);
  DeclarationZones& z = task.decl.zones;
  z.StartLine = 1;
  z.StartRadius = 300000;  // beyond what the record holds
  z.FinishLine = 2;
  z.FinishRadius = 1000.9;
  z.SectorType = 2;

  IMI::TWaypoint wp;
  IMI::IMIWaypoint(task.decl, 0, wp);  // take-off: the first point, no zone
  EXPECT_STREQ(wp.name, "TAKEOFF-NAM");
  EXPECT_EQ(wp.lat.sign, 1u);
  EXPECT_EQ(wp.lat.degrees, 45u);
  EXPECT_EQ(wp.lat.milliminutes, 30000u);
  EXPECT_EQ(wp.lon.milliminutes, 7500u);
  EXPECT_EQ(wp.oz.style, 0u);
  IMI::IMIWaypoint(task.decl, 1, wp);  // start line
  EXPECT_EQ(wp.oz.style, 3u);
  EXPECT_EQ(wp.oz.line_only, 1u);
  EXPECT_EQ(wp.oz.R1, 250000u);
  IMI::IMIWaypoint(task.decl, 2, wp);  // keyhole
  EXPECT_EQ(wp.oz.style, 2u);
  EXPECT_EQ(wp.oz.A1, 450u);
  EXPECT_EQ(wp.oz.R1, 10000u);
  EXPECT_EQ(wp.oz.A2, 1800u);
  EXPECT_EQ(wp.oz.R2, 500u);
  IMI::IMIWaypoint(task.decl, 4, wp);  // finish sector
  EXPECT_EQ(wp.oz.style, 4u);
  EXPECT_EQ(wp.oz.A1, 450u);
  EXPECT_EQ(wp.oz.R1, 1000u);
  IMI::IMIWaypoint(task.decl, 5, wp);  // landing: the last point
  EXPECT_STREQ(wp.name, "FINISH");
  EXPECT_EQ(wp.lon.sign, 1u);
  EXPECT_EQ(wp.oz.style, 0u);

  // Assigned areas: a sector from radial 350 to radial 20 is 30 degrees wide.
  z.AATEnabled = true;
  task.decl.point[1] = {19, 1, 0, 12000, 350, 20};
  task.decl.point[2] = {20, 0, 7000, 0, 0, 0};
  IMI::IMIWaypoint(task.decl, 2, wp);
  EXPECT_EQ(wp.oz.style, 1u);
  EXPECT_EQ(wp.oz.A1, 150u);
  EXPECT_EQ(wp.oz.A12, 1850u);
  EXPECT_EQ(wp.oz.R1, 12000u);
  IMI::IMIWaypoint(task.decl, 3, wp);
  EXPECT_EQ(wp.oz.A1, 1800u);
  EXPECT_EQ(wp.oz.R1, 7000u);

  // The record's bits: style 1, A1 1800, R1 7000 in dword 0.
  IMI::IMIBYTE bytes[32];
  wp.Pack(bytes);
  const uint32_t oz0 = bytes[20] | (bytes[21] << 8) | (bytes[22] << 16) | (static_cast<uint32_t>(bytes[23]) << 24);
  EXPECT_EQ(oz0, 1u | (1800u << 3) | (7000u << 14));
  const uint32_t lat = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
  EXPECT_EQ(lat, 30000u | (46u << 16));
}

TEST_F(IMIDriver, DeclarationEndsAtTheMissingHandshakeWithThePortBack) {
  task.Add("A", 46, 8);
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1412));
  for (int k = 0; k < 13; ++k) task.Add("B", 46, 8);
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1413));
  EXPECT_EQ(peer.written, "");

  TaskDecl two;
  two.Add("A", 46, 8);
  two.Add("B", 46.5, 8);
  peer.peer = [](const std::string&) { return Frame(IMI::MSG_ACK_SUCCESS); };
  EXPECT_FALSE(Declare(two.decl));
  EXPECT_EQ(std::string(error), MsgToken(1414));
  EXPECT_EQ(peer.written, "");  // no frame without a handshake
  ExpectPortRestored();
}

// A recorder that decodes the declaration frame on its own and confirms it;
// the declaration is written once the connection stands.
TEST_F(IMIDriver, DeclarationRecordAsTheRecorderDecodesIt) {
  std::string frame;
  peer.peer = [&](const std::string& w) {
    frame = w;
    return Frame(IMI::MSG_ACK_SUCCESS);
  };
  IMI::_connected = true;
  task.Add("A", 46, 8);
  EXPECT_TRUE(IMI::DeclarationWrite(d, task.decl, sizeof error, error));
  IMI::_connected = false;
  EXPECT_FALSE(IMI::DeclarationWrite(d, task.decl, sizeof error, error));
  EXPECT_EQ(std::string(error), MsgToken(1411));

  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    const std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    TaskDecl real;
    std::strcpy(real.decl.zones.TaskName, "Real task");
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    IMI::_connected = true;
    frame.clear();
    ASSERT_TRUE(IMI::DeclarationWrite(d, real.decl, sizeof error, error)) << file;
    IMI::_connected = false;
    ASSERT_EQ(frame.size(), 768u + 14);
    const auto* f = reinterpret_cast<const uint8_t*>(frame.data());
    EXPECT_EQ(frame.substr(0, 2), "EX");
    EXPECT_EQ(f[4], IMI::MSG_DECLARATION);
    EXPECT_EQ(f[5], 255);
    EXPECT_EQ(f[10] | (f[11] << 8), 768);
    EXPECT_EQ((f[780] << 8) | f[781], Crc16Update(0xFFFF, f + 2, 778));
    const uint8_t* decl = f + 12;
    EXPECT_STREQ(reinterpret_cast<const char*>(decl + 16), "Jane Doe");
    EXPECT_STREQ(reinterpret_cast<const char*>(decl + 84), "LS8");
    EXPECT_STREQ(reinterpret_cast<const char*>(decl + 116), "J1");
    EXPECT_STREQ(reinterpret_cast<const char*>(decl + 180), "Real task");
    auto coordinate = [](const uint8_t* p) {
      const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
      const double size = ((v >> 16) & 0xFF) + (v & 0xFFFF) / 60000.0;
      return (v >> 24) & 1 ? -size : size;
    };
    for (size_t k = 0; k <= points.size() + 1; ++k) {
      const uint8_t* wp = decl + 256 + 32 * k;
      const declaretest::CPoint& p = points[k == 0 ? 0 : k > points.size() ? points.size() - 1 : k - 1];
      EXPECT_NEAR(coordinate(wp + 4), p.lat, 1e-3 / 60 + 1e-9) << k;
      EXPECT_NEAR(coordinate(wp), p.lon, 1e-3 / 60 + 1e-9) << k;
    }
  }
}

TEST_F(IMIDriver, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  LoggerDeviceDeclare();
  EXPECT_FALSE(DeclaredToDevice);
  EXPECT_NE(RunLog().find(std::string("Task NOT declared : ") + MsgToken(1414)), std::string::npos) << RunLog();
  EXPECT_EQ(peer.written, "");
  ExpectPortRestored();
}

TEST_F(IMIDriver, UnansweredDeclarationIsTriedFourTimes) {
  int sends = 0;
  peer.peer = [&](const std::string&) {
    ++sends;
    return std::string();
  };
  IMI::_connected = true;
  task.Add("A", 46, 8);
  task.Add("B", 46.5, 8);
  EXPECT_FALSE(IMI::DeclarationWrite(d, task.decl, sizeof error, error));
  EXPECT_EQ(sends, 4);
  EXPECT_EQ(std::string(error), MsgToken(1415));
}

}  // namespace
