// What the radios' own frames and answers do to the radio record, each
// stream fed whole, byte by byte and cut at every point.
#include <cstring>
#include <string>
#include <vector>

#include "RadioTestSupport.h"
#include "comm/DeviceSend.h"
#include "devices/DevPVCOM.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using radiotest::B;
using radiotest::Hex;
using radiotest::Outcome;

// The bytes of an ATR833 frame as the radio sends it: argument 0x02
// doubled, the XOR of the bytes after the STX as transmitted.
std::string Atr(int command, std::vector<int> args) {
  // The command is not doubled; only the arguments below are.
  std::string f = B({0x02, 'r', command});
  for (int a : args) {
    f += static_cast<char>(a);
    // Doubling tells an argument of 0x02 from the STX of a new frame.
    if (a == 0x02) f += '\x02';
  }
  unsigned char sum = 0;
  // Starts at 1 to leave out the STX. Both bytes of a doubled 0x02 are counted and cancel, so {5}
  // under command 0x16 gives 0x72 ^ 0x16 ^ 0x05 = 0x61, while {2} gives 0x64.
  for (size_t i = 1; i < f.size(); ++i) sum ^= static_cast<unsigned char>(f[i]);
  // The checksum goes out once even when it is 0x02 itself, which the ATR833Frames cases rely on.
  return f + static_cast<char>(sum);
}

// An ACK names the command it answers and carries no checksum.
std::string AtrAck(int command) { return B({0x02, 'r', 0x06, command}); }
// A NAK has the command too, then a closing 0x04 that a receiver must step over to find the next
// frame.
std::string AtrNak(int command) { return B({0x02, 'r', 0x15, command, 0x04}); }

// A KRT2 frequency frame as the radio sends it.
std::string KrtStation(char command, int MHz, int channel, const char* name) {
  // The channel counts 5 kHz steps above the MHz: 123 and 91 are 123.455 MHz.
  std::string f = B({0x02, command, MHz, channel});
  // Copies exactly eight bytes whatever they hold, so name must have at least eight; shorter names
  // are padded with spaces by the caller.
  f.append(name, 8);
  // The checksum covers MHz and channel but not the name: 123 ^ 91 = 0x20.
  return f + static_cast<char>(MHz ^ channel);
}

using RadioReceive = radiotest::RadioTest;

// ---------------------------------------------------------------- KRT2

TEST_F(RadioReceive, KRT2FramesHoldingAnSTX) {
  // Each row lists the whole expected state. What its frame does not carry stays at the start
  // values: 118.0 MHz on both frequencies, volume 6, squelch 3, vox 5.
  struct Case {
    const char* what;
    std::string bytes;
    double active, standby;
    int volume, squelch, vox;
  } cases[] = {
      // Channel 2 is 118.010 MHz.
      {"channel 2", KrtStation('U', 118, 2, "EDXY TWR"), 118.010, 118.0, 6, 3, 5},
      // 118.580 MHz: 118 XOR 116 is a checksum of 0x02.
      {"checksum 0x02", KrtStation('R', 118, 116, "INFO    "), 118.0, 118.580, 6, 3, 5},
      {"volume 2, squelch 2, checksum 2", B({0x02, 'A', 2, 2, 0, 2}), 118.0, 118.0, 2, 2, 0},
      {"an STX name byte", KrtStation('U', 121, 100, "AB\x02" "CDEFG"), 121.5, 118.0, 6, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frames hold 0x02 in places where it is data. A parser that restarted at each STX would
    // lose them, and the cuts put the end of a read right before or after that byte.
    EveryCut("Dittel KRT2", c.bytes, [&c](const Outcome& o) {
      EXPECT_NEAR(o.radio.ActiveFrequency, c.active, 1e-9);
      EXPECT_NEAR(o.radio.PassiveFrequency, c.standby, 1e-9);
      EXPECT_EQ(o.radio.Volume, c.volume);
      EXPECT_EQ(o.radio.Squelch, c.squelch);
      EXPECT_EQ(o.radio.Vox, c.vox);
      EXPECT_TRUE(o.radio.Changed);
      // A frame ended too early or too late would compare the wrong byte and show up here.
      EXPECT_EQ(o.Messages("Checksum Fail"), 0);
      EXPECT_EQ(o.written, "");
    });
  }
}

TEST_F(RadioReceive, KRT2NamesAreText) {
  // Eight name bytes: the control bytes 0x02 and 0x01 become a space each, and 0xE9 is read as
  // Latin-1 and becomes the two UTF-8 bytes C3 A9. The trailing space stays.
  EveryCut("Dittel KRT2", KrtStation('U', 123, 100, "AB\x02\x01" "C\xE9" "D "), [](const Outcome& o) {
    EXPECT_STREQ(o.radio.ActiveName, "AB  C\xC3\xA9" "D ");
    EXPECT_TRUE(ValidateUTF8(o.radio.ActiveName));
  });
}

TEST_F(RadioReceive, KRT2HeartbeatsBetweenFrames) {
  // Between the frames stand noise, two heartbeats and the single bytes 0x06 and 0x15. In the 'A'
  // frame 7, 4, 5 are volume, squelch and vox, and the last byte is squelch plus vox: 4 + 5 = 9.
  const std::string bytes = "\x01zz" + KrtStation('U', 123, 91, "EDDF TWR") + "S" +
                            B({0x06, 0x15}) + B({0x02, 'A', 7, 4, 5, 9}) + "S" + B({0x02, 'C'});
  EveryCut("Dittel KRT2", bytes, [](const Outcome& o) {
    // One 'x' for each 'S', and no answer to the frames themselves.
    EXPECT_EQ(o.written, "xx");
    // The second heartbeat must not announce the radio again.
    EXPECT_EQ(o.Messages("RADIO DETECTED"), 1);
    // The swap at the end crossed the frequency the first frame set.
    EXPECT_NEAR(o.radio.PassiveFrequency, 123.455, 1e-9);
    EXPECT_STREQ(o.radio.PassiveName, "EDDF TWR");
    // The start value of the standby side, brought over by the swap.
    EXPECT_NEAR(o.radio.ActiveFrequency, 118.0, 1e-9);
    EXPECT_EQ(o.radio.Volume, 7);
    EXPECT_EQ(o.radio.Squelch, 4);
  });
}

TEST_F(RadioReceive, KRT2WrongChecksums) {
  std::string badStation = KrtStation('U', 123, 91, "EDDF TWR");
  // Flips one bit of the checksum, 0x20 to 0x60, and leaves the frequency bytes intact, so only
  // the check can reject the frame.
  badStation.back() ^= 0x40;
  // Squelch 1 plus vox 1 would be 2, not 9.
  const std::string bytes = badStation + B({0x02, 'A', 1, 1, 1, 9});
  EveryCut("Dittel KRT2", bytes, [](const Outcome& o) {
    EXPECT_NEAR(o.radio.ActiveFrequency, 118.0, 1e-9);
    EXPECT_EQ(o.radio.Volume, 6);
    // One message per bad frame; the second is still recognised as a frame after the first was
    // rejected.
    EXPECT_EQ(o.Messages("Checksum Fail"), 2);
  });
}

TEST_F(RadioReceive, KRT2Notices) {
  struct Case {
    std::string bytes;
    // A pointer to member lets one loop check a different flag in each row.
    bool Radio_t::*flag;
    // Rows that expect false first send the notice that sets the flag, so the clearing notice has
    // something to clear. The last row is the exception: its reports leave Dual at its start
    // value.
    bool value;
  } cases[] = {
      {B({0x02, 'O'}), &Radio_t::Dual, true},           {B({0x02, 'O', 0x02, 'o'}), &Radio_t::Dual, false},
      {B({0x02, '8'}), &Radio_t::Enabled8_33, true},    {B({0x02, '8', 0x02, '6'}), &Radio_t::Enabled8_33, false},
      {B({0x02, 'B'}), &Radio_t::lowBAT, true},         {B({0x02, 'B', 0x02, 'D'}), &Radio_t::lowBAT, false},
      {B({0x02, 'K'}), &Radio_t::TX, true},             {B({0x02, 'K', 0x02, 'Y'}), &Radio_t::TX, false},
      {B({0x02, 'M'}), &Radio_t::RX_active, true},      {B({0x02, 'm'}), &Radio_t::RX_standy, true},
      {B({0x02, 'M', 0x02, 'V'}), &Radio_t::RX_active, false},
      {B({0x02, 'm', 0x02, 'V'}), &Radio_t::RX_standy, false},
      {B({0x02, 'E', 0x02, 'a'}), &Radio_t::Dual, false},  // reports that change nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EveryCut("Dittel KRT2", c.bytes, [&c](const Outcome& o) {
      EXPECT_EQ(o.radio.*c.flag, c.value);
      // Set by the reports that change no flag as well.
      EXPECT_TRUE(o.radio.Changed);
    });
  }
}

// ---------------------------------------------------------------- AR620x

const std::string kVolume5 = B({0xA5, 0x14, 0x02, 0x03, 0x19, 0xA8, 0xE3});
// The same command as kVolume5 with another value, for tests that need two different frames in a
// row.
const std::string kVolume7 = B({0xA5, 0x14, 0x02, 0x03, 0x0F, 0x28, 0x94});

TEST_F(RadioReceive, AR620xFramesCarryingA5) {
  // Rows end in a good volume frame: its value arrives only if the parser found the next frame
  // start after the 0xA5 bytes, garbage or broken frame ahead of it. In the row cut short, the
  // fragment announces ten bytes and has five, so it can use up the start of the frame behind it;
  // the row therefore checks the volume of the second one, 7.
  struct Case {
    const char* what;
    std::string bytes;
    double active;
    bool dual;
    int volume;
  } cases[] = {
      {"index 0x00A5 is 119.030 MHz", B({0xA5, 0x14, 0x05, 0x16, 0x00, 0xA5, 0x00, 0x00, 0xD0, 0xF0}) + kVolume5,
       119.030, false, 5},
      {"CRC high byte 0xA5", B({0xA5, 0x14, 0x03, 0x0C, 0x01, 0x41, 0xA5, 0xBA}) + kVolume5, 118.0, true, 5},
      {"CRC low byte 0xA5", B({0xA5, 0x14, 0x03, 0x0C, 0x01, 0x3B, 0x24, 0xA5}) + kVolume5, 118.0, true, 5},
      {"garbage and stray starts before",
       B({0x00, 0xA5, 0xA5, 0x14, 0x00, 0xA5, 0x14, 0xFF, 0x14, 0xA5, 0x33}) + kVolume5, 118.0, false, 5},
      {"a frame cut short before", B({0xA5, 0x14, 0x05, 0x16, 0x00}) + kVolume5 + kVolume7, 118.0, false, 7},
      {"a wrong CRC before", B({0xA5, 0x14, 0x02, 0x03, 0x0F, 0x28, 0x95}) + kVolume5, 118.0, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EveryCut("Becker AR620x", c.bytes, [&c](const Outcome& o) {
      EXPECT_NEAR(o.radio.ActiveFrequency, c.active, 1e-9);
      EXPECT_EQ(o.radio.Dual, c.dual);
      EXPECT_EQ(o.radio.Volume, c.volume);
      EXPECT_EQ(o.written, "");
    });
  }
}

TEST_F(RadioReceive, AR620xAnswers) {
  // The third byte of a frame counts the command and its data: 0x05 is the command and two 16-bit
  // indexes, 0x02 the command and one byte. Two CRC bytes follow that are not counted.
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(const Outcome&)> check;
  } cases[] = {
      {"frequencies; no station known",
       B({0xA5, 0x14, 0x05, 0x16, 0x03, 0x69, 0x00, 0x10, 0x63, 0x63}),
       [](const Outcome& o) {
         // Index 0x0369 is 873 = 54 * 16 + 9. Sixteen channel names share 100 kHz, four to each 25
         // kHz, so 54 gives 123.4 MHz and 9 the name .055 within it. Index 0x0010 is 16, one full
         // step: 118.1 MHz.
         EXPECT_NEAR(o.radio.ActiveFrequency, 123.455, 1e-9);
         EXPECT_NEAR(o.radio.PassiveFrequency, 118.1, 1e-9);
         // The placeholder for a frequency without a matching waypoint, eight characters wide.
         EXPECT_STREQ(o.radio.ActiveName, "  ???   ");
         EXPECT_STREQ(o.radio.PassiveName, "  ???   ");
       }},
      {"squelch", B({0xA5, 0x14, 0x02, 0x04, 0x0C, 0xBA, 0x9D}), [](const Outcome& o) { EXPECT_EQ(o.radio.Squelch, 4); }},
      {"voltage", B({0xA5, 0x14, 0x02, 0x15, 0x25, 0x5C, 0x68}),
       [](const Outcome& o) { EXPECT_NEAR(o.info.ExtBatt2_Voltage, 12.2, 1e-9); }},
      {"receiving on both", B({0xA5, 0x14, 0x05, 0x40, 0x00, 0x00, 0x01, 0x80, 0xC5, 0xA4}),
       [](const Outcome& o) {
         EXPECT_TRUE(o.radio.RX_active);
         EXPECT_TRUE(o.radio.RX_standy);
         // RX is set along with the flag of either side.
         EXPECT_TRUE(o.radio.RX);
         EXPECT_FALSE(o.radio.TX);
       }},
      {"transmitting", B({0xA5, 0x14, 0x05, 0x40, 0x00, 0x00, 0x00, 0x40, 0x41, 0x27}),
       [](const Outcome& o) {
         EXPECT_TRUE(o.radio.TX);
         EXPECT_FALSE(o.radio.RX);
       }},
      {"the command's top bit is ignored", B({0xA5, 0x14, 0x02, 0x83, 0x19, 0x28, 0xEA}),
       [](const Outcome& o) { EXPECT_EQ(o.radio.Volume, 5); }},
      {"version", B({0xA5, 0x14, 0x03, 0x00, 0x01, 0x02, 0x24, 0xC3}),
       [](const Outcome& o) { EXPECT_TRUE(o.radio.Changed); }},
      {"frequencies in a frame too short for them", B({0xA5, 0x14, 0x03, 0x16, 0x00, 0x10, 0x23, 0x97}),
       [](const Outcome& o) {
         // Length 3 leaves two data bytes, one index where the command needs two. The frame is
         // dropped whole; the active frequency is not taken from the half that is there.
         EXPECT_NEAR(o.radio.ActiveFrequency, 118.0, 1e-9);
         EXPECT_FALSE(o.radio.Changed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EveryCut("Becker AR620x", c.bytes, c.check);
  }
}

TEST_F(RadioReceive, AR620xRepeatsChangeNothing) {
  EveryCut("Becker AR620x", kVolume5 + kVolume5, [](const Outcome& o) { EXPECT_EQ(o.radio.Volume, 5); });
  Fresh("Becker AR620x");
  Stream(kVolume5, {});
  {
    RadioLock lock;
    // Cleared by hand, so that a repeat that was processed after all would show.
    RadioPara.Changed = false;
    RadioPara.Volume = 9;  // what the repeat must leave alone
  }
  Stream(kVolume5, {});
  // A frame equal to the last one is dropped before it reaches the record.
  EXPECT_EQ(RadioSnapshot().Volume, 9);
  EXPECT_FALSE(RadioSnapshot().Changed);
  Stream(kVolume7, {});
  // A frame with other bytes is taken, so the comparison is with the content and not just the
  // command.
  EXPECT_EQ(RadioSnapshot().Volume, 7);
}

// The radio reports a value again after the program set another one: the
// report is taken although its frame was seen before the put.
TEST_F(RadioReceive, AR620xReportAfterAPutIsTaken) {
  Fresh("Becker AR620x");
  Stream(kVolume5, {});
  devPutVolume(8);
  // The put writes the record at once, without waiting for the radio to confirm.
  EXPECT_EQ(RadioSnapshot().Volume, 8);
  Stream(kVolume5, {});
  // These are the same bytes as before the put. If they still counted as a repeat, the record
  // would stay at 8 while the radio is at 5.
  EXPECT_EQ(RadioSnapshot().Volume, 5);
}

// The radio's frames that arrive while the program sends are skipped.
TEST_F(RadioReceive, AR620xSkipsFramesWhileSending) {
  struct EchoPort : drivertest::RecordingPort {
    using RecordingPort::RecordingPort;
    // Feeds the radio's frame from inside Write, on the same thread, so it arrives in the middle
    // of the send on every run without any timing.
    bool Write(const void* data, size_t n) override {
      RecordingPort::Write(data, n);
      for (char c : kVolume7) ProcessChar(c);
      return true;
    }
  } echo{0, "echo"};
  Fresh("Becker AR620x");
  // Fresh has installed the driver on the recording port; only the port behind the slot is
  // exchanged here.
  DeviceList[0].Com = &echo;
  SetRadioEnabled(true);
  devPutSquelch(4);
  // Still the start volume: the 7 that came during the send was skipped.
  EXPECT_EQ(RadioSnapshot().Volume, 6);
  // echo ends with this test body, before TearDown closes the slot, so the slot must not keep
  // pointing to it.
  DeviceList[0].Com = &port;
  Stream(kVolume7, {});
  // The skipped copy must not count as seen, or this one would be dropped as a repeat.
  EXPECT_EQ(RadioSnapshot().Volume, 7);
}

// ---------------------------------------------------------------- ATR833

TEST_F(RadioReceive, ATR833Frames) {
  // 118.100 MHz (118, channel 20) has the checksum 0x02.
  const std::string standby = B({0x02, 'r', 0x12, 0x76, 0x14, 0x02});
  // Checks the builder against bytes written out by hand: 0x72 ^ 0x12 ^ 0x76 ^ 0x14 = 0x02.
  ASSERT_EQ(standby, Atr(0x12, {0x76, 0x14}));
  const std::string volume5 = Atr(0x16, {5});
  // A checksum of 0x02 may come once or doubled, and the STX of the next frame can follow
  // directly, so the parser has to sort out two or three 0x02 in a row. For a doubled argument
  // either sum is accepted: 0x64 with both bytes counted, 0x66 with one. The wrong checksum is
  // 0x00 where 0x64 ^ 0x09 = 0x6D is due.
  struct Case {
    const char* what;
    std::string bytes;
    std::string answers;
    double standby;
    int volume;
  } cases[] = {
      {"checksum 0x02 sent once", standby + volume5, AtrAck(0x12) + AtrAck(0x16), 118.1, 5},
      {"checksum 0x02 doubled", standby + "\x02" + volume5, AtrAck(0x12) + AtrAck(0x16), 118.1, 5},
      {"an argument 0x02 doubled, cancelling", B({0x02, 'r', 0x16, 0x02, 0x02, 0x64}), AtrAck(0x16), 118.0, 2},
      {"an argument 0x02 counted once", B({0x02, 'r', 0x16, 0x02, 0x02, 0x66}), AtrAck(0x16), 118.0, 2},
      {"garbage before", "abc\x02xr\x02\x02" + volume5, AtrAck(0x16), 118.0, 5},
      {"an ACK and a frame", AtrAck(0x13) + volume5, AtrAck(0x16), 118.0, 5},
      {"a NAK and a frame", AtrNak(0x13) + volume5, AtrAck(0x16), 118.0, 5},
      {"a wrong checksum", B({0x02, 'r', 0x16, 0x09, 0x00}) + volume5, AtrNak(0x16) + AtrAck(0x16), 118.0, 5},
      {"a frame cut short", B({0x02, 'r', 0x12, 0x76}) + volume5, AtrAck(0x16), 118.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EveryCut("f.u.n.k.e. ATR833", c.bytes, [&c](const Outcome& o) {
      // Compares the answers in their order: an ACK for a good frame, a NAK for a wrong checksum,
      // nothing for the radio's own ACK or NAK or for a frame cut short.
      EXPECT_EQ(Hex(o.written), Hex(c.answers));
      EXPECT_NEAR(o.radio.PassiveFrequency, c.standby, 1e-9);
      EXPECT_EQ(o.radio.Volume, c.volume);
    });
  }
}

TEST_F(RadioReceive, ATR833WrongChecksumChangesNothing) {
  // The right checksum would be 0x72 ^ 0x13 ^ 0x7B ^ 0x5B = 0x41; the frame offers 123.455 MHz,
  // which must not reach the record.
  EveryCut("f.u.n.k.e. ATR833", B({0x02, 'r', 0x13, 0x7B, 0x5B, 0x00}), [](const Outcome& o) {
    EXPECT_EQ(Hex(o.written), Hex(AtrNak(0x13)));
    EXPECT_NEAR(o.radio.ActiveFrequency, 118.0, 1e-9);
    EXPECT_FALSE(o.radio.Changed);
  });
}

TEST_F(RadioReceive, ATR833Answers) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(const Outcome&)> check;
  } cases[] = {
      {"all data", Atr(0x42, {123, 91, 118, 20, 7, 3, 4, 0, 0, 0, 1, 1}),
       [](const Outcome& o) {
         // The pairs are MHz and 5 kHz channel, active first: 123 and 91, then 118 and 20.
         EXPECT_NEAR(o.radio.ActiveFrequency, 123.455, 1e-9);
         EXPECT_NEAR(o.radio.PassiveFrequency, 118.1, 1e-9);
         EXPECT_EQ(o.radio.Volume, 7);
         EXPECT_EQ(o.radio.Squelch, 3);
         EXPECT_EQ(o.radio.Vox, 4);
         EXPECT_FALSE(o.radio.Enabled8_33);
         EXPECT_TRUE(o.radio.Dual);
       }},
      {"squelch, vox, dual", Atr(0x17, {2}) + Atr(0x18, {9}) + Atr(0x19, {1}),
       [](const Outcome& o) {
         // Atr doubles this 2 on the line, so the value also shows that the pair is read as one
         // argument.
         EXPECT_EQ(o.radio.Squelch, 2);
         EXPECT_EQ(o.radio.Vox, 9);
         EXPECT_TRUE(o.radio.Dual);
       }},
      {"status: transmitting", Atr(0x40, {0x08}),
       [](const Outcome& o) {
         EXPECT_TRUE(o.radio.TX);
         EXPECT_FALSE(o.radio.RX);
       }},
      {"status: receiving on standby", Atr(0x40, {0x04}),
       [](const Outcome& o) {
         EXPECT_TRUE(o.radio.RX_standy);
         EXPECT_FALSE(o.radio.RX_active);
         EXPECT_TRUE(o.radio.RX);
       }},
      {"active, then swapped", Atr(0x13, {121, 100}) + Atr(0x11, {}),
       [](const Outcome& o) {
         // The swap moves 121.5 to standby and brings the start value 118.0 to active.
         EXPECT_NEAR(o.radio.ActiveFrequency, 118.0, 1e-9);
         EXPECT_NEAR(o.radio.PassiveFrequency, 121.5, 1e-9);
       }},
      {"notices that change nothing", Atr(0x14, {1}) + Atr(0x41, {1}) + Atr(0x43, {1, 2, 3, 4}),
       [](const Outcome& o) {
         EXPECT_FALSE(o.radio.Changed);
         // A frame is acknowledged even when nothing is taken from it.
         EXPECT_EQ(o.written, AtrAck(0x14) + AtrAck(0x41) + AtrAck(0x43));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EveryCut("f.u.n.k.e. ATR833", c.bytes, c.check);
  }
}

// Stations found among the waypoints name the frequencies the radio
// reports; a swap takes the names along.
TEST_F(RadioReceive, ATR833NamesStations) {
  {
    // The block ends before the frames are fed, so the name lookup does not run with the task data
    // lock held here.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The first NUMRESWP entries are reserved; the test's own station comes right behind them.
    // WayPointCalc is kept at the same length because it runs parallel to the list.
    WayPointList.assign(NUMRESWP + 1, WAYPOINT{});
    WayPointCalc.assign(NUMRESWP + 1, WAYPOINT_CALCULATED{});
    // Marks the reserved entries as having no position, so they do not count as stations.
    for (int i = 0; i < NUMRESWP; ++i) WayPointList[i].Latitude = WayPointList[i].Longitude = RESWP_INVALIDNUMBER;
    WAYPOINT& w = WayPointList[NUMRESWP];
    std::strcpy(w.Name, "Tower");
    std::strcpy(w.Freq, "121.500");
    w.Latitude = 48;
    w.Longitude = 8;
  }
  // 121 and 100 are 121.500 MHz, the value in the waypoint's Freq text.
  EveryCut("f.u.n.k.e. ATR833", Atr(0x12, {121, 100}), [](const Outcome& o) {
    EXPECT_STREQ(o.radio.PassiveName, "Tower");
  });
  Fresh("f.u.n.k.e. ATR833");
  {
    RadioLock lock;
    // Gives the active side a name of its own, so that the swap can be seen in both directions.
    std::strcpy(RadioPara.ActiveName, "Info");
  }
  Stream(Atr(0x12, {121, 100}) + Atr(0x11, {}), {});
  EXPECT_STREQ(RadioSnapshot().ActiveName, "Tower");
  EXPECT_STREQ(RadioSnapshot().PassiveName, "Info");
  // Empties the lists again under their lock, so the station does not reach later tests.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  WayPointList.clear();
  WayPointCalc.clear();
}

// A frequency changed at the radio can be set again from here.
TEST_F(RadioReceive, ATR833ForgetsTheLastActiveSentWhenTheRadioChangesIt) {
  Fresh("f.u.n.k.e. ATR833");
  const std::string set = Atr(0x13, {123, 91});
  devPutFreqActive(123.455, nullptr);
  EXPECT_EQ(Hex(port.Take()), Hex(set));
  Stream(Atr(0x13, {123, 91}), {});  // the radio confirms it
  // Discards the ACK for the confirmation; the next comparison looks at the put alone.
  port.Take();
  devPutFreqActive(123.455, nullptr);
  // The radio is known to be on this frequency, so it is not sent a second time.
  EXPECT_EQ(port.Take(), "");
  Stream(Atr(0x13, {121, 100}), {});  // the pilot turned the knob
  port.Take();
  EXPECT_NEAR(RadioSnapshot().ActiveFrequency, 121.5, 1e-9);
  devPutFreqActive(123.455, nullptr);
  // The report of 121.5 ended that memory. If it were kept, this put would be swallowed and the
  // radio would stay on the pilot's frequency.
  EXPECT_EQ(Hex(port.Take()), Hex(set));
  EXPECT_NEAR(RadioSnapshot().ActiveFrequency, 123.455, 1e-9);
}

// ---------------------------------------------------------------- PVCOM

class PVCOMAnswers : public radiotest::RadioTest {
protected:
  void SetUp() override {
    RadioTest::SetUp();
    Fresh("PVCOM");
  }
};

TEST_F(PVCOMAnswers, FirstAnswerSwitchesRadioSupportOn) {
  // Fresh leaves radio support off; the driver turns it on with the first answer it reads.
  EXPECT_FALSE(RadioEnabled());
  EXPECT_TRUE(Feed(drivertest::Line("PVCOM,A,AF,123.500,EDDF TWR")));
  EXPECT_TRUE(RadioEnabled());
  // The request for all values goes out along with that. Its check digits are the XOR of the
  // characters between '$' and '*', 0x54.
  EXPECT_EQ(port.Take(), "$PVCOM,R,ALL*54\r\n");
  EXPECT_TRUE(Feed(drivertest::Line("PVCOM,A,VOL,4")));
  EXPECT_EQ(port.Take(), "");  // asked once
  const Outcome o = Result();
  EXPECT_EQ(o.Messages("RADIO Detected!"), 1);
  EXPECT_NEAR(o.radio.ActiveFrequency, 123.5, 1e-9);
  EXPECT_STREQ(o.radio.ActiveName, "EDDF TWR");
  EXPECT_EQ(o.radio.Volume, 4);
  EXPECT_TRUE(o.radio.Changed);
}

TEST_F(PVCOMAnswers, Table) {
  SetRadioEnabled(true);
  struct Case {
    const char* line;
    std::function<void(const Radio_t&)> check;
  } cases[] = {
      {"PVCOM,A,PF,118.005,INFO", [](const Radio_t& r) {
         EXPECT_NEAR(r.PassiveFrequency, 118.005, 1e-9);
         EXPECT_STREQ(r.PassiveName, "INFO");
       }},
      {"PVCOM,A,CHG,121.500,A,118.100,B", [](const Radio_t& r) {
         EXPECT_NEAR(r.ActiveFrequency, 121.5, 1e-9);
         EXPECT_STREQ(r.ActiveName, "A");
         EXPECT_NEAR(r.PassiveFrequency, 118.1, 1e-9);
         EXPECT_STREQ(r.PassiveName, "B");
       }},
      {"PVCOM,A,SQL,7", [](const Radio_t& r) { EXPECT_EQ(r.Squelch, 7); }},
      {"PVCOM,A,STA,DUAL_ON", [](const Radio_t& r) { EXPECT_TRUE(r.Dual); }},
      {"PVCOM,A,STA,8_33KHZ", [](const Radio_t& r) { EXPECT_TRUE(r.Enabled8_33); }},
      {"PVCOM,A,STA,25KHZ", [](const Radio_t& r) { EXPECT_FALSE(r.Enabled8_33); }},
      {"PVCOM,A,STA,BAT_LOW", [](const Radio_t& r) { EXPECT_TRUE(r.lowBAT); }},
      {"PVCOM,A,STA,TX_ON", [](const Radio_t& r) { EXPECT_TRUE(r.TX); }},
      {"PVCOM,A,STA,TE_ON", [](const Radio_t& r) { EXPECT_TRUE(r.TXtimeout); }},
      {"PVCOM,A,STA,RX_AF", [](const Radio_t& r) { EXPECT_TRUE(r.RX_active); }},
      {"PVCOM,A,STA,RX_SF", [](const Radio_t& r) { EXPECT_TRUE(r.RX_standy); }},
      {"PVCOM,A,STA,RX_TX_OFF", [](const Radio_t& r) {
         // One line ends all five transmit and receive flags.
         EXPECT_FALSE(r.RX || r.TX || r.TXtimeout || r.RX_active || r.RX_standy);
       }},
      {"PVCOM,A,STA,SOMETHING", [](const Radio_t& r) {
         // An unknown status counts as a change but sets no flag.
         EXPECT_TRUE(r.Changed);
         EXPECT_FALSE(r.Dual);
       }},
      {"PVCOM,A,AF,122.000", [](const Radio_t& r) {
         EXPECT_NEAR(r.ActiveFrequency, 122.0, 1e-9);
         EXPECT_STREQ(r.ActiveName, "");  // not the check digits
       }},
      {"PVCOM,A,AF,122.000,Bad\x01\xFF", [](const Radio_t& r) {
         // Names get the same treatment as with the KRT2: a control byte becomes a space, 0xFF the
         // UTF-8 bytes C3 BF.
         EXPECT_STREQ(r.ActiveName, "Bad \xC3\xBF");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Rows share one test, so the record goes back to its start values before each.
    radiotest::ResetRadios();
    SetRadioEnabled(true);
    {
      RadioLock lock;
      // The flags start as true, so a line that clears one has something to clear. The conditions
      // below put the flag a line should set back to false; otherwise the row would pass without
      // the line being read. SOMETHING gets Dual false as well and has to leave it so.
      RadioPara.Dual = RadioPara.Enabled8_33 = RadioPara.RX = RadioPara.TX = true;
      RadioPara.TXtimeout = RadioPara.RX_active = RadioPara.RX_standy = true;
      if (std::strstr(c.line, "DUAL_ON") || std::strstr(c.line, "SOMETHING")) RadioPara.Dual = false;
      if (std::strstr(c.line, "8_33")) RadioPara.Enabled8_33 = false;
      if (std::strstr(c.line, ",TX_ON")) RadioPara.TX = false;
      if (std::strstr(c.line, "TE_ON")) RadioPara.TXtimeout = false;
      if (std::strstr(c.line, "RX_AF")) RadioPara.RX_active = false;
      if (std::strstr(c.line, "RX_SF")) RadioPara.RX_standy = false;
    }
    EXPECT_TRUE(Feed(drivertest::Line(c.line)));
    c.check(RadioSnapshot());
  }
}

TEST_F(PVCOMAnswers, OtherLinesAreLeftToTheGenericParser) {
  SetRadioEnabled(true);
  EXPECT_FALSE(DriverTakes(drivertest::Line("PVCOM,S,VOL,4")));  // a setting, not an answer
  EXPECT_FALSE(DriverTakes("$PVCOM,A,VOL,4*00\n"));               // a wrong checksum
  EXPECT_FALSE(DriverTakes(drivertest::Line("PFLAU,0,1,1,1,0,,0,,")));
  // Neither the setting nor the line with the wrong checksum, both with volume 4, has reached the
  // record.
  EXPECT_EQ(RadioSnapshot().Volume, 6);
  EXPECT_FALSE(RadioSnapshot().Changed);
  // Feed goes through the whole dispatch, where the generic parser takes what the driver declined.
  EXPECT_TRUE(Feed(drivertest::Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")));
  EXPECT_NEAR(GPS_INFO.Latitude, 48.1173, 1e-4);
}

TEST_F(PVCOMAnswers, Attitude) {
  // Twelve fields: roll and pitch come first, the accelerations are the sixth to eighth, the
  // heading is the eleventh.
  const std::string peyi = drivertest::Line("PEYI,-12.5,3.25,0,0,0,0.1,0.2,0.98,0,0,271.5,0");
  // Uses up signals left from before, so that the checks below see only those of this test.
  while (dataTriggerEvent.tryWait(0)) {
  }
  EXPECT_TRUE(DriverTakes(peyi));
  EXPECT_NEAR(GPS_INFO.Roll, -12.5, 1e-9);
  EXPECT_NEAR(GPS_INFO.Pitch, 3.25, 1e-9);
  EXPECT_NEAR(GPS_INFO.AccelX, 0.1, 1e-9);
  EXPECT_NEAR(GPS_INFO.AccelY, 0.2, 1e-9);
  EXPECT_NEAR(GPS_INFO.AccelZ, 0.98, 1e-9);
  EXPECT_NEAR(GPS_INFO.MagneticHeading, 271.5, 1e-9);
  EXPECT_TRUE(GPS_INFO.GyroscopeAvailable);
  EXPECT_TRUE(GPS_INFO.MagneticHeadingAvailable);
  // The three accelerations are stored, but the flag stays as it was.
  EXPECT_FALSE(GPS_INFO.AccelerationAvailable);
  EXPECT_FALSE(dataTriggerEvent.tryWait(0));  // the map is on screen

  // On the attitude page every $PEYI wakes the calculation, complete or not.
  ModeIndex = 1;
  ModeType[1] = 5;
  // Clears the values of the first sentence, which would otherwise look like results of the
  // incomplete ones.
  GPS_INFO = NMEA_INFO{};
  // The fifth field is empty. The sentence is refused as a whole: roll stays 0 although its own
  // field is good.
  EXPECT_FALSE(DriverTakes(drivertest::Line("PEYI,-12.5,3.25,0,0,,0.1,0.2,0.98,0,0,271.5,0")));
  EXPECT_FALSE(GPS_INFO.GyroscopeAvailable);
  EXPECT_EQ(GPS_INFO.Roll, 0);
  EXPECT_TRUE(dataTriggerEvent.tryWait(0));
  EXPECT_FALSE(DriverTakes(drivertest::Line("PEYI,1,2,3,4,5,6,7,8,9,10,11")));  // eleven fields
  // Here the count is right, but the heading field holds nan, which is not accepted as a number.
  EXPECT_FALSE(DriverTakes(drivertest::Line("PEYI,1,2,3,4,5,6,7,8,9,10,nan,12")));
  EXPECT_FALSE(GPS_INFO.MagneticHeadingAvailable);
  EXPECT_TRUE(DriverTakes(peyi));
  EXPECT_TRUE(dataTriggerEvent.tryWait(0));
}

}  // namespace
