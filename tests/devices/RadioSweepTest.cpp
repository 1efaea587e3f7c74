// Recorded binary streams of other instruments and seeded random bytes
// through the three byte parsers: nothing is read past a buffer, nothing
// hangs, answers go only to what began as a frame, and the record keeps
// valid text.
#include <random>
#include <string>

#include "RadioTestSupport.h"
#include "lib/UTF8.h"

namespace {

using radiotest::Hex;

std::string RandomBytes(unsigned seed, size_t n) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  // Rich in the bytes the protocols give a meaning to.
  const char special[] = {'\x02', 'r', '\xA5', '\x14', 'S', 'U', 'R', 'A', '\x06', '\x15', 'x'};
  for (char& c : s) {
    const unsigned v = rng();
    c = (v & 3) == 0 ? special[(v >> 2) % sizeof special] : static_cast<char>(v >> 8);
  }
  return s;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The ATR833's answers as a list of ACK and NAK frames; false when the
// driver wrote anything else.
bool OnlyAnswers(const std::string& w, size_t* answers) {
  *answers = 0;
  size_t i = 0;
  while (i < w.size()) {
    if (w.compare(i, 2, "\x02r") != 0 || i + 3 >= w.size()) return false;
    const char kind = w[i + 2];
    if (kind != '\x06' && kind != '\x15') return false;
    i += 3;
    const size_t args = kind == '\x06' ? 1 : 2;
    for (size_t a = 0; a < args; ++a) {
      if (i >= w.size()) return false;
      if (w[i++] == '\x02') {
        if (i >= w.size() || w[i++] != '\x02') return false;
      }
    }
    ++*answers;
  }
  return true;
}

class RadioSweep : public radiotest::RadioTest {
protected:
  // Answers each driver wrote, in the order KRT2, ATR833.
  std::pair<size_t, size_t> Sweep(const std::string& name, const std::string& bytes) {
    std::pair<size_t, size_t> answered{0, 0};
    for (const char* driver : {"Dittel KRT2", "Becker AR620x", "f.u.n.k.e. ATR833"}) {
      SCOPED_TRACE(name + " through " + driver);
      Fresh(driver);
      // In the receive thread's read sizes.
      std::vector<size_t> cuts;
      for (size_t at = COM_READ_CHUNK; at < bytes.size(); at += COM_READ_CHUNK) cuts.push_back(at);
      Stream(bytes, cuts);
      const radiotest::Outcome o = Result();
      EXPECT_TRUE(ValidateUTF8(o.radio.ActiveName));
      EXPECT_TRUE(ValidateUTF8(o.radio.PassiveName));
      const std::string driverName = driver;
      if (driverName == "Dittel KRT2") {
        EXPECT_EQ(o.written.find_first_not_of('x'), std::string::npos) << Hex(o.written.substr(0, 32));
        EXPECT_LE(o.written.size(), Count(bytes, "S"));
        answered.first = o.written.size();
      } else if (driverName == "Becker AR620x") {
        EXPECT_EQ(o.written, "");
      } else {
        size_t answers = 0;
        EXPECT_TRUE(OnlyAnswers(o.written, &answers)) << Hex(o.written.substr(0, 32));
        // Every answer, and so every NAK, follows a frame start.
        EXPECT_LE(answers, Count(bytes, "\x02r"));
        answered.second = answers;
      }
    }
    return answered;
  }
};

TEST_F(RadioSweep, BinaryRecordings) {
  for (const char* log : {"rtcm3.bndm.log", "greis-binary.log", "ublox-zed-f9p_hpg1.11.log"}) {
    const std::string path = zvtest::SharedDataPath(std::string("nmea/gpsd/") + log);
    if (path.empty()) GTEST_SKIP() << "shared data absent";
    Sweep(log, zvtest::ReadWholeFile(path));
  }
}

TEST_F(RadioSweep, SeededRandomBytes) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    const auto answered = Sweep("seed " + std::to_string(seed), RandomBytes(seed, 200000));
    // The noise holds heartbeats and frame starts enough to exercise both.
    EXPECT_GT(answered.first, 100u);
    EXPECT_GT(answered.second, 10u);
  }
}

// No frame start in the stream, no answer.
TEST_F(RadioSweep, NoFrameStartNoAnswer) {
  std::string bytes = RandomBytes(7, 50000);
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\x02' && bytes[i + 1] == 'r') bytes[i + 1] = 'q';
  }
  Fresh("f.u.n.k.e. ATR833");
  Stream(bytes, {});
  EXPECT_EQ(port.Take(), "");
}

}  // namespace
