// The Volkslogger: its link (wake-up, commands, DLE blocks, the database
// write), the memory image and the driver's declaration, against a scripted
// logger that checks what it is sent.
#include <map>
#include <string>
#include <vector>

#include "DeclareTestSupport.h"
#include "comm/BaroSource.h"
#include "core/MsgToken.h"
#include "devices/DevVolkslogger.h"
#include "devices/VolksloggerLink.h"
#include "lib/Crc16.h"
#include "lib/math/Atmosphere.h"

namespace {

using declaretest::DeclareTest;
using declaretest::TaskDecl;

constexpr char DLE = 0x10, STX = 0x02, ETX = 0x03;

// data and its CRC, DLE-stuffed between DLE STX and DLE ETX.
std::string Block(const std::string& data, bool goodCrc = true) {
  // The CRC covers the data before stuffing. With goodCrc false its lowest bit is flipped, which
  // gives a complete block that fails its check.
  uint16_t crc = crcCalc(data.data(), data.size());
  if (!goodCrc) crc ^= 1;
  std::string raw = data;
  // High byte first, so that a CRC taken over the data and these two bytes comes to 0.
  raw += static_cast<char>(crc >> 8);
  raw += static_cast<char>(crc);
  std::string out = {DLE, STX};
  for (char c : raw) {
    // The CRC bytes pass through here too, so a 0x10 among them is doubled like one in the data:
    // 41 10 42 goes out as 41 10 10 42. Undoubled, a 0x10 followed by 0x03 would read as the end
    // of the block.
    if (c == DLE) out += DLE;
    out += c;
  }
  out += DLE;
  out += ETX;
  return out;
}

// A Volkslogger: "L" to every wake-up, commands with a valid CRC answered 0,
// its information block a byte per ACK, the image taken and acknowledged.
struct Logger {
  std::string operator()(const std::string& w) {
    std::string out;
    for (char c : w) out += Byte(static_cast<uint8_t>(c));
    return out;
  }
  // A state machine fed one byte at a time. The image and frame states come first, because inside
  // them 0x18, 0x05, 'R' and 0x06 are plain data and must not be taken for control signs.
  std::string Byte(uint8_t c) {
    if (inImage) {
      image += static_cast<char>(c);
      if (image.size() < 16384 + 2) return "";
      inImage = false;
      // The count includes the two CRC bytes, so an intact image gives 0 over all 16386 bytes. The
      // resize then drops the CRC and leaves the bare image for the tests to decode.
      imageCrcOk = crcCalc(image.data(), image.size()) == 0;
      image.resize(16384);
      // A refused or damaged image is met with silence, not with an error byte, so the sender has
      // to run into its time-out.
      return ackImage && imageCrcOk ? "\x06" : "";
    }
    if (inFrame) {
      frame += static_cast<char>(c);
      // A frame is eight bytes of command and parameters followed by two of CRC. One with a wrong
      // CRC is answered 1 and counted, and does not get into commands.
      if (frame.size() < 10) return "";
      inFrame = false;
      if (crcCalc(frame.data(), 10) != 0) {
        ++badCrcs;
        return std::string(1, '\x01');
      }
      commands.push_back(static_cast<uint8_t>(frame[0]));
      return Answer(static_cast<uint8_t>(frame[0]));
    }
    if (c == 0x18) {
      ++cans;
      return "";
    }
    // A frame opens only after at least six 0x18 in a row; any other byte in between, an early
    // 0x05 included, sets the count back to 0 below.
    if (c == 0x05 && cans >= 6) {
      inFrame = true;
      frame.clear();
      cans = 0;
      return "";
    }
    cans = 0;
    if (c == 'R') return std::string(readySigns, 'L');
    // One byte of the block for each ACK; once the block is used up, further ACKs get no answer.
    if (c == 0x06 && sent < block.size()) return std::string(1, block[sent++]);
    return "";
  }
  // Command 0 rewinds the information block for the ACKs that follow. Command 7 switches to the
  // image state and sends its ACK right behind the answer 0; the explicit length keeps that
  // leading zero byte in the string.
  std::string Answer(uint8_t cmd) {
    if (cmd == 0) {
      block = infoBlock;
      sent = 0;
    }
    if (cmd == 7) {
      inImage = true;
      image.clear();
      return std::string("\0\x06", 2);
    }
    return std::string(1, '\0');
  }

  // Session 0x1234, serial number 0x1002 (a DLE inside), firmware 2.1 build 7.
  std::string infoBlock = Block(std::string("\x12\x34\x10\x02\x21\x00\x00\x07", 8));
  // How many 'L' one 'R' brings; 0 makes a logger that does not wake up.
  int readySigns = 4;
  bool ackImage = true;
  // The accepted commands in the order they came, which lets a test check the course of a whole
  // session.
  std::vector<int> commands;
  int badCrcs = 0;
  std::string image;
  bool imageCrcOk = false;

  std::string block;
  size_t sent = 0;
  int cans = 0;
  bool inFrame = false, inImage = false;
  std::string frame;
};

// The fields of the image's declaration area by id.
std::map<int, std::string> Fields(const std::string& image) {
  // Each field is a length byte that counts itself and the id, then the id, then the content: 17
  // bytes of text have length 19.
  std::map<int, std::string> fields;
  for (size_t p = 12288; p + 2 <= image.size();) {
    const uint8_t length = static_cast<uint8_t>(image[p]);
    // 0xFF is unwritten space and ends the walk. A length below 2 must end it as well: 0 would
    // stay on the spot for ever, and 1 would make length - 2 negative.
    if (length == 0xFF || length < 2) break;
    fields[static_cast<uint8_t>(image[p + 1])] = image.substr(p + 2, length - 2);
    p += length;
  }
  return fields;
}

// Latitude and longitude of a WPT record.
void Decode(const std::string& r, double& lat, double& lon) {
  // The sign of the latitude is the top bit of byte 7, that of the longitude the top bit of byte
  // 6. Values are in thousandths of a minute, 60000 to the degree: 2B 7C D0 is 2850000, or 47.5
  // degrees.
  const auto b = [&](int i) { return static_cast<uint8_t>(r[i]); };
  const long la = ((b(7) & 0x7F) << 16) | (b(8) << 8) | b(9);
  const long lo = (b(10) << 16) | (b(11) << 8) | b(12);
  lat = la / 60000.0 * ((b(7) & 0x80) ? -1 : 1);
  lon = lo / 60000.0 * ((b(6) & 0x80) ? -1 : 1);
}

// The cast to uint8_t keeps a negative char from printing as eight digits, which would not fit h:
// two digits, a space and the final zero.
std::string Hex(const std::string& bytes) {
  std::string out;
  char h[4];
  for (char c : bytes) {
    std::snprintf(h, sizeof h, "%02X ", static_cast<uint8_t>(c));
    out += h;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Tests of the link drive the fixture's own link member, while Declare goes through the driver and
// the link object the driver keeps.
class Volkslogger : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("Volkslogger");
    // By reference, so that the tests see what the logger recorded and can renew it with logger =
    // Logger() without installing the peer again.
    peer.peer = std::ref(logger);
    link.device = d;
  }
  // A peer that hands out bytes one per ACK.
  void FeedPerAck(const std::string& bytes) {
    // This replaces the scripted logger as the peer. Bytes other than ACK get no answer, and the
    // line is silent once the stream is used up.
    stream = bytes;
    pos = 0;
    peer.peer = [this](const std::string& w) {
      std::string out;
      for (char c : w) {
        if (c == 0x06 && pos < stream.size()) out += stream[pos++];
      }
      return out;
    };
  }
  PDeviceDescriptor_t d = nullptr;
  Logger logger;
  VLA_XFR link;
  std::string stream;
  size_t pos = 0;
  TaskDecl task;
};

// The altitude is a 16-bit two's complement number in hex: FF9C is 65436 - 65536 = -100. The
// driver stores it converted to a QNH altitude, yet returns false for a good sentence too.
TEST_F(Volkslogger, PGCSAltitudeAndTheGenericParserBehind) {
  struct Case {
    const char* hex;
    double altitude;
  } cases[] = {{"FFFF", -1}, {"FFF6", -10}, {"0064", 100}, {"FF9C", -100}};
  for (const Case& c : cases) {
    GPS_INFO = NMEA_INFO{};
    EXPECT_FALSE(DriverTakes(drivertest::Line(std::string("PGCS,1,0EEB,") + c.hex + ",001E,0000")));
    EXPECT_TRUE(GPS_INFO.BaroAltitudeAvailable) << c.hex;
    EXPECT_NEAR(GPS_INFO.BaroAltitude, QNEAltitudeToQNHAltitude(c.altitude), 0.01) << c.hex;
    EXPECT_EQ(GPS_INFO.SatellitesUsed, 4);
  }
  GPS_INFO = NMEA_INFO{};
  EXPECT_FALSE(DriverTakes("$PGCS,1,0EEB,0064,001E,0000*00\n"));  // bad check value
  EXPECT_FALSE(DriverTakes(drivertest::Line("PGCSX,1,0EEB,0064")));
  // Checked after both lines, so neither the bad check value nor the longer sentence name may have
  // set an altitude.
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
}

TEST_F(Volkslogger, CommandFrameOfCommandZero) {
  peer.peer = nullptr;
  EXPECT_EQ(link.sendcommand(0, 0, 0), 0xFF);  // no answer within 4 s
  // Six 0x18, the 0x05, then ten zeros: with command and parameters all 0, the CRC is 0 as well.
  EXPECT_EQ(peer.written, std::string(6, '\x18') + "\x05" + std::string(10, '\0'));
  peer.written.clear();
  peer.peer = std::ref(logger);
  EXPECT_EQ(link.sendcommand(12, 1, 2), 0);
  EXPECT_EQ(logger.badCrcs, 0);
  const uint8_t frame[8] = {12, 1, 2, 0, 0, 0, 0, 0};
  const uint16_t crc = crcCalc(frame, 8);
  const std::string crcBytes = {static_cast<char>(crc >> 8), static_cast<char>(crc)};
  // The CRC starts at 15, behind seven bytes of opening and eight of frame. Taking the rest of the
  // string also shows that nothing follows it.
  EXPECT_EQ(peer.written.substr(15), crcBytes);
}

TEST_F(Volkslogger, WakeUp) {
  // Opened once for all the wake-ups below and closed at the end; only then can the port be
  // checked for its old state.
  link.serial_open_port();
  // Four signs at once; a single one and a quiet line (two quiet reads).
  uint64_t start = clock.NowUS();
  EXPECT_EQ(link.connect(20), VLA_ERR_NOERR);
  EXPECT_LT(ElapsedSeconds(start), 1);
  // With one sign the link has to wait for the line to go quiet, which brings the time to about
  // 1.34 s instead of under a second.
  logger.readySigns = 1;
  start = clock.NowUS();
  EXPECT_EQ(link.connect(20), VLA_ERR_NOERR);
  EXPECT_NEAR(ElapsedSeconds(start), 0.011 + 0.030 + 1.0 + 0.3, 0.01);
  // Silent, and a line of something else: no answer by the deadline.
  logger.readySigns = 0;
  start = clock.NowUS();
  EXPECT_EQ(link.connect(20), VLA_ERR_NOANSWER);
  EXPECT_NEAR(ElapsedSeconds(start), 20.3, 0.6);
  peer.babble = [] { return 'x'; };
  EXPECT_EQ(link.connect(4), VLA_ERR_NOANSWER);
  // The logger still gives no sign of its own here, so the stream of 'L' alone has to satisfy
  // connect.
  peer.babble = [] { return 'L'; };
  EXPECT_EQ(link.connect(4), VLA_ERR_NOERR);
  peer.babble = nullptr;
  link.serial_close_port();
  ExpectPortRestored();
}

TEST_F(Volkslogger, Blocks) {
  // The four bytes beyond the 16 offered to readlog are a guard; they must still hold 0xEE at the
  // end.
  uint8_t buffer[16 + 4];
  std::memset(buffer, 0xEE, sizeof buffer);
  FeedPerAck(Block("\x41\x10\x42"));
  EXPECT_EQ(link.readlog(buffer, 16), 3);
  // The result counts the data without the CRC, and the two places behind the data read 0xFF, not
  // the CRC that followed on the line.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "\x41\x10\x42\xFF\xFF");
  FeedPerAck("junk" + Block("\x41\x10\x42", false));
  EXPECT_EQ(link.readlog(buffer, 16), -1);
  FeedPerAck(Block(""));
  // An empty block with a good CRC is a success of length 0, distinct from the -1 of a bad CRC.
  EXPECT_EQ(link.readlog(buffer, 16), 0);
  // A block longer than the buffer fills it and reports no more than it holds.
  FeedPerAck(Block(std::string(40, 'a')));
  EXPECT_EQ(link.readlog(buffer, 16), 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 16), 4), "\xEE\xEE\xEE\xEE");
}

// A logger that falls silent, or streams without a block end, ends the
// transfer with a time-out: after 10 s without a byte, or after the buffer
// and 64 bytes more.
TEST_F(Volkslogger, BlockReceptionIsBounded) {
  uint8_t buffer[8 + 4];
  // A block start and one data byte, then silence.
  FeedPerAck(std::string("\x10\x02\x41", 3));
  uint64_t start = clock.NowUS();
  EXPECT_EQ(link.readlog(buffer, 8), -VLA_ERR_TIMEOUT);
  EXPECT_NEAR(ElapsedSeconds(start), 0.3 + 10, 0.6);
  peer.babble = [] { return 'x'; };
  EXPECT_EQ(link.readlog(buffer, 8), -VLA_ERR_TIMEOUT);
  EXPECT_LE(peer.babbled, 8u + 64 + 1);
  peer.babbled = 0;
  // A doubled DLE yields one data byte from two bytes on the line, hence twice the bound: 2 x 73 =
  // 146 bytes instead of 73.
  peer.babble = [] { return DLE; };  // DLE DLE ... is data
  EXPECT_EQ(link.readlog(buffer, 8), -VLA_ERR_TIMEOUT);
  EXPECT_LE(peer.babbled, 2 * (8u + 64 + 1));
  peer.babble = nullptr;

  // Real binary recordings and noise as the logger's bytes: never beyond the
  // buffer, always an end.
  std::vector<std::string> sources = {declaretest::RandomBytes(5000, 3), declaretest::RandomBytes(300, 4)};
  for (const char* log : {"nmea/gpsd/rtcm3.bndm.log", "nmea/gpsd/greis-binary.log"}) {
    const std::string path = zvtest::SharedDataPath(log);
    // Recordings that are not there are left out, and the test then runs on the random bytes
    // alone.
    if (!path.empty()) sources.push_back(zvtest::ReadWholeFile(path));
  }
  for (const std::string& s : sources) {
    // Starting at several offsets shifts where block starts and DLE pairs fall. substr throws
    // beyond the end, so a source needs at least 17 bytes.
    for (size_t from : {size_t{0}, size_t{1}, size_t{17}, s.size() / 2}) {
      for (int maxlen : {1, 8, 100, 1000}) {
        std::vector<uint8_t> big(static_cast<size_t>(maxlen) + 16, 0xEE);
        FeedPerAck(s.substr(from));
        const long r = link.readlog(big.data(), maxlen);
        // Three outcomes are allowed: a bad CRC, a time-out, or a length within maxlen. The 16
        // guard bytes are checked in each case.
        EXPECT_TRUE(r == -1 || r == -VLA_ERR_TIMEOUT || (r >= 0 && r <= maxlen)) << r;
        for (size_t i = static_cast<size_t>(maxlen); i < big.size(); ++i) ASSERT_EQ(big[i], 0xEE);
      }
    }
  }
}

TEST_F(Volkslogger, DatabaseWriteWaitsForItsAcknowledgements) {
  const std::string image(16384, '\x5A');
  const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
  // This is the good course: command 7 answered, its ACK received, the image sent with its CRC,
  // and the second ACK received.
  EXPECT_EQ(link.dbbput(bytes, 16384), VLA_ERR_NOERR);
  EXPECT_TRUE(logger.imageCrcOk);
  EXPECT_EQ(logger.image, image);
  // No acknowledgement of the image: a time-out after 60 s.
  logger.ackImage = false;
  uint64_t start = clock.NowUS();
  EXPECT_EQ(link.dbbput(bytes, 16384), VLA_ERR_TIMEOUT);
  EXPECT_NEAR(ElapsedSeconds(start), 0.1 + 0.1 + 0.1 + 60, 0.7);
  // A silent logger: 4 s for the command's answer, 10 s for the ACK.
  peer.peer = nullptr;
  start = clock.NowUS();
  EXPECT_EQ(link.dbbput(bytes, 16384), VLA_ERR_TIMEOUT);
  // A missing answer to the command does not end the call at once; the wait for the ACK still
  // follows, about 14.1 s in all.
  EXPECT_NEAR(ElapsedSeconds(start), 0.1 + 4 + 10, 0.7);
  // Something else than ACK.
  peer.peer = [](const std::string&) { return std::string("\0\x15", 2); };
  // A wrong byte in place of the ACK gives another error than no byte at all.
  EXPECT_EQ(link.dbbput(bytes, 16384), VLA_ERR_MISC);
}

TEST_F(Volkslogger, EmptyImageHasItsDirectory) {
  VLAPI_DATA data;
  data.declaration = VLAPI_DATA::DECLARATION{};
  uint8_t image[16384];
  VLAPI::BuildImage(data, image);
  const std::string s(reinterpret_cast<char*>(image), sizeof image);
  // An empty table has 0xFFFF as its first position and, as its last, that value less one record:
  // FFFF - 13 is FFF2. The same holds below for records of 16 (FFEF) and 144 bytes (FF6F).
  EXPECT_EQ(Hex(s.substr(0, 6)), "FF FF FF F2 0D 06");
  EXPECT_EQ(Hex(s.substr(6, 6)), "FF FF FF EF 10 10");
  EXPECT_EQ(s.substr(12, 6), std::string(6, '\xFF'));
  EXPECT_EQ(Hex(s.substr(18, 6)), "FF FF FF 6F 90 0E");
  EXPECT_EQ(s.substr(24, 12288 - 24), std::string(12288 - 24, '\xFF'));
}

TEST_F(Volkslogger, Records) {
  VLAPI_DATA::DCLWPT p{};
  std::strcpy(p.name, "zurich");
  p.lat = 47.5;
  p.lon = -8.25;
  p.typ = 3;
  p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
  p.rz = 500;
  p.rs = 10000;
  p.ws = 360;
  uint8_t r[16];
  p.put(r);
  const std::string s(reinterpret_cast<char*>(r), 16);
  EXPECT_EQ(s.substr(0, 6), "ZURICH");
  // 83 is the west bit with typ 3, and B4 is 180, half of the 360 degrees. In A5 the high digit is
  // 10 km for rs and the low digit 5 x 100 m for rz.
  EXPECT_EQ(Hex(s.substr(6)), "83 2B 7C D0 07 8D 98 B4 A5 00");

  // The code's two hex digits multiply to a width in kilometres: 0x12 is 1 x 2, 0x28 is 2 x 8 = 16
  // for 16500 m. Width 0 still gives 1 x 1, the smallest code.
  struct Width {
    long lw;
    uint8_t code;
  } widths[] = {{2000, 0x12}, {0, 0x11}, {15000, 0x1F}, {16500, 0x28}, {30000, 0x2F},
                {225000, 0xFF}, {226000, 0xFF}, {400000, 0xFF}};
  // 225 km is 15 x 15; beyond it no pair reaches the width: the widest code.
  for (const Width& w : widths) EXPECT_EQ(VLAPI_DATA::DCLWPT::LineWidthCode(w.lw), w.code) << w.lw;
}

// ---- the declaration

TEST_F(Volkslogger, DeclaresTheTaskWithItsZones) {
  task.Add("Start", 47.5, -8.25);
  task.Add("tp1", 46, 7);
  task.Add("tp2", 46.5, 7.5);
  task.Add("Finish", 47, 8);
  task.SetHome("Homefield", 47.25, 8.5);
  std::strcpy(task.decl.PilotName, "A pilot name of 20 c");
  DeclarationZones& z = task.decl.zones;
  z.StartLine = 1;
  z.StartRadius = 1000;
  z.SectorType = 0;
  z.SectorRadius = 3000;
  z.FinishLine = 2;
  z.FinishRadius = 20000;
  ASSERT_TRUE(Declare(task.decl)) << error;
  // Command 0 asks for the information block, 7 writes the image, and 12 comes last, after a
  // failed write as well.
  EXPECT_EQ(logger.commands, (std::vector<int>{0, 7, 12}));
  EXPECT_EQ(logger.badCrcs, 0);
  ASSERT_TRUE(logger.imageCrcOk);
  const VLAPI& vl = VolksloggerLink();
  EXPECT_EQ(vl.vlinfo.sessionid, 0x1234u);
  EXPECT_EQ(vl.vlinfo.vlserno, 0x1002u);
  EXPECT_EQ(vl.vlinfo.fwmajor, 2);
  EXPECT_EQ(vl.vlinfo.fwminor, 1);
  EXPECT_EQ(vl.vlinfo.fwbuild, 7);

  std::map<int, std::string> f = Fields(logger.image);
  // A field holds 16 characters and a final zero, so the 20 characters of the name are split 16
  // and 4 over fields 1 and 2, and field 3 stays empty.
  EXPECT_EQ(f[1], std::string("A PILOT NAME OF ") + '\0');
  EXPECT_EQ(f[2], std::string("20 C") + std::string(13, '\0'));
  EXPECT_EQ(f[3], std::string(17, '\0'));
  EXPECT_EQ(f[5], std::string("LS8") + '\0');
  EXPECT_EQ(f[6], std::string("D-1234") + '\0');
  EXPECT_EQ(f[7], std::string("J1") + '\0');
  EXPECT_EQ(f[8], std::string("STD") + '\0');
  EXPECT_EQ(f[32].substr(0, 6), "HOMEFI");
  // Four points less start and finish leave two turn points, in fields 49 and 50.
  EXPECT_EQ(f[16], std::string(1, '\x02'));
  // A line of 2000 m, cylinders of 1500 m (3000 clamped), a sector of 15 km.
  EXPECT_EQ(Hex(f[33].substr(6)), "80 2B 7C D0 07 8D 98 B4 12 01");
  EXPECT_EQ(Hex(f[49].substr(13)), "B4 0F 00");
  EXPECT_EQ(Hex(f[50].substr(13)), "B4 0F 00");
  EXPECT_EQ(f.count(51), 0u);
  EXPECT_EQ(f[34].substr(0, 6), "FINISH");
  // The radius of 20000 m is held to 15 km, the most one hex digit can say: F0 is 15 km for the
  // sector and no cylinder.
  EXPECT_EQ(Hex(f[34].substr(13)), "B4 F0 00");
  ExpectPortRestored();
}

// A start line of 2 x 150 km is not clamped: wider than 225 km, it codes as
// the widest line there is.
TEST_F(Volkslogger, StartLineBeyondTheWidestCodesAsTheWidest) {
  task.Add("A", 47, 8);
  task.Add("B", 47.1, 8);
  task.decl.zones.StartLine = 1;
  task.decl.zones.StartRadius = 150000;
  ASSERT_TRUE(Declare(task.decl));
  EXPECT_EQ(Hex(Fields(logger.image)[33].substr(13)), "B4 FF 01");
}

TEST_F(Volkslogger, TurnPointCounts) {
  struct Case {
    int points;
    int turnPoints;
  } cases[] = {{2, 0}, {5, 3}, {20, 12}};
  // Of 20 points, 18 lie between start and finish but only 12 have a field, 49 to 60. The finish
  // must still be W20, not the point after the last one stored.
  for (const Case& c : cases) {
    TaskDecl t;
    for (int k = 1; k <= c.points; ++k) t.Add(("W" + std::to_string(k)).c_str(), 45 + k * 0.01, 7);
    logger = Logger();
    ASSERT_TRUE(Declare(t.decl)) << c.points;
    std::map<int, std::string> f = Fields(logger.image);
    EXPECT_EQ(static_cast<int>(f[16][0]), c.turnPoints);
    EXPECT_EQ(f[33].substr(0, 6), "W1    ");
    EXPECT_EQ(f[34].substr(0, 6), "W" + std::to_string(c.points) + std::string(c.points < 10 ? 4 : 3, ' '));
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(f.count(49 + i), i < c.turnPoints ? 1u : 0u);
      if (i < c.turnPoints) {
        // Field 49 holds W2, since W1 is the start. Names are padded with spaces to six
        // characters.
        EXPECT_EQ(f[49 + i].substr(0, 6), "W" + std::to_string(i + 2) + std::string(i + 2 < 10 ? 4 : 3, ' '));
      }
    }
  }
}

// Nothing of an earlier declaration stays in the next one.
TEST_F(Volkslogger, EachDeclarationStartsClean) {
  task.Add("A", 47, 8);
  task.Add("B", 47.1, 8);
  task.SetHome("Home", 47.2, 8);
  // At 55 characters this name needs four fields of 16, so the short name that follows must clear
  // fields 2 to 4.
  std::strcpy(task.decl.PilotName, "A much longer pilot name than the next one, with a tail");
  ASSERT_TRUE(Declare(task.decl));
  task.decl.home = nullptr;
  std::strcpy(task.decl.PilotName, "Jo");
  logger = Logger();
  ASSERT_TRUE(Declare(task.decl));
  std::map<int, std::string> f = Fields(logger.image);
  EXPECT_EQ(f[1], std::string("JO") + std::string(15, '\0'));
  EXPECT_EQ(f[2], std::string(17, '\0'));
  EXPECT_EQ(f[4], std::string(17, '\0'));
  EXPECT_EQ(f[32], std::string(6, ' ') + std::string(10, '\0'));  // no home point
}

TEST_F(Volkslogger, FailuresGiveTheirTextAndThePortBack) {
  task.Add("A", 47, 8);
  task.Add("B", 47.1, 8);
  // Never awake: about 20 s, then the NMEA input again.
  logger.readySigns = 0;
  uint64_t start = clock.NowUS();
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1411));
  EXPECT_NEAR(ElapsedSeconds(start), 20.3, 1);
  ExpectPortRestored();
  // Awake, but no information block.
  logger = Logger();
  logger.infoBlock.clear();
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1414));
  // No 7 here: without the information block the image is not sent, but the closing 12 is.
  EXPECT_EQ(logger.commands, (std::vector<int>{0, 12}));
  ExpectPortRestored();
  // The image not taken.
  logger = Logger();
  logger.ackImage = false;
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1415));
  EXPECT_EQ(logger.commands, (std::vector<int>{0, 7, 12}));
  ExpectPortRestored();
  // A babbling line.
  peer.babble = [] { return 'q'; };
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1411));
  ExpectPortRestored();
}

TEST_F(Volkslogger, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  LoggerDeviceDeclare();
  // LoggerDeviceDeclare takes no task and its result shows in this flag; the fields below prove
  // that the task's own points and zones reached the logger.
  EXPECT_TRUE(DeclaredToDevice);
  std::map<int, std::string> f = Fields(logger.image);
  EXPECT_EQ(f[32].substr(0, 6), "HOME  ");
  EXPECT_EQ(f[16], std::string(1, '\x01'));
  EXPECT_EQ(f[33].substr(0, 6), "ALPHA ");
  EXPECT_EQ(Hex(f[33].substr(13)), "B4 12 01");  // the 1000 m start line, 2000 m wide
  EXPECT_EQ(f[49].substr(0, 6), "BRAVO ");
  EXPECT_EQ(Hex(f[49].substr(13)), "B4 0F 00");  // 3000 m cylinders clamped to 1500 m
  EXPECT_EQ(Hex(f[34].substr(13)), "B4 05 00");  // the 500 m finish cylinder
  ExpectPortRestored();
}

TEST_F(Volkslogger, RealTaskPointsDecodeToTheirCoordinates) {
  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    const std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    TaskDecl real;
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    logger = Logger();
    ASSERT_TRUE(Declare(real.decl)) << file;
    std::map<int, std::string> f = Fields(logger.image);
    // The finish lies in field 34, before the turn points from 49 on, so the records are put back
    // into task order here. This fits tasks of two to 14 points: start, finish and at most 12
    // between.
    std::vector<std::string> records = {f[33]};
    for (size_t i = 0; i + 2 < points.size(); ++i) records.push_back(f[49 + static_cast<int>(i)]);
    records.push_back(f[34]);
    ASSERT_EQ(records.size(), points.size());
    for (size_t k = 0; k < points.size(); ++k) {
      double lat, lon;
      Decode(records[k], lat, lon);
      // The record counts in thousandths of a minute, so one such step, 1e-3 / 60 of a degree, is
      // allowed, plus a little for rounding.
      EXPECT_NEAR(lat, points[k].lat, 1e-3 / 60 + 1e-9) << k;
      EXPECT_NEAR(lon, points[k].lon, 1e-3 / 60 + 1e-9) << k;
    }
  }
}

}  // namespace
