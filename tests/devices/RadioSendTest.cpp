// What the five radios are sent, byte by byte, through the radio sends of
// the dispatch, and what each send leaves in the radio record.
#include <functional>
#include <string>

#include "RadioTestSupport.h"
#include "comm/DeviceSend.h"
#include "devices/DevPVCOM.h"
#include "lib/Crc16.h"

namespace {

using radiotest::B;
using radiotest::Hex;

// One send and what it must put on the port. Empty bytes are an expectation too: the driver must
// then write nothing at all.
struct SendCase {
  const char* what;
  std::function<void()> send;
  std::string bytes;
};

class RadioSend : public radiotest::RadioTest {
protected:
  // Fresh runs before every send, so each case starts from the default record and an emptied port.
  // Frames that carry recorded values depend on this, such as the KRT2 volume frame with squelch 3
  // and vox 5. After the loop the driver is still installed in slot 0, and some tests go on
  // sending through it.
  void Check(const char* driver, const std::vector<SendCase>& cases) {
    for (const SendCase& c : cases) {
      SCOPED_TRACE(std::string(driver) + ": " + c.what);
      Fresh(driver);
      c.send();
      const std::string written = port.Take();
      // Compared as hex text so that control bytes and zeros can be read in a failure message.
      EXPECT_EQ(Hex(written), Hex(c.bytes));
    }
  }
};

TEST_F(RadioSend, XCOM760Sentences) {
  Check("XCOM760", {
                       {"volume", [] { devPutVolume(5); }, "$RVOL=5\r\n"},
                       {"active, no name sent", [] { devPutFreqActive(123.5, "EDDF"); }, "$TXAF=123.500\r\n"},
                       {"standby", [] { devPutFreqStandby(118.005, nullptr); }, "$TXSF=118.005\r\n"},
                       {"no squelch", [] { devPutSquelch(3); }, ""},
                       {"no swap", [] { devPutFreqSwap(); }, ""},
                       {"no dual watch", [] { devPutRadioMode(1); }, ""},
                   });
  // The record is the radio's to fill; this one says nothing back.
  devPutFreqActive(130.0, "X");
  // 118.0 is the active frequency the last Fresh left in the record; sending 130.0 has not touched
  // it.
  EXPECT_DOUBLE_EQ(RadioSnapshot().ActiveFrequency, 118.0);
}

TEST_F(RadioSend, PVCOMSentences) {
  // The checksum is the XOR of the characters between the dollar and the star; for PVCOM,S,CHG
  // that is 0x58. A star or dollar inside a name would look like a delimiter, so they go out as #
  // and s. Each byte outside ASCII becomes an underscore, hence two for one u umlaut. A null name
  // and an empty one both go out as three question marks.
  Check("PVCOM", {
                     {"volume", [] { devPutVolume(5); }, "$PVCOM,S,VOL,5*58\r\n"},
                     {"squelch", [] { devPutSquelch(3); }, "$PVCOM,S,SQL,3*45\r\n"},
                     {"active without a name", [] { devPutFreqActive(123.5, nullptr); },
                      "$PVCOM,S,AF,123.500,???*07\r\n"},
                     {"empty name", [] { devPutFreqActive(123.5, ""); }, "$PVCOM,S,AF,123.500,???*07\r\n"},
                     {"a star in the name", [] { devPutFreqStandby(118.005, "EDDF*TWR"); },
                      "$PVCOM,S,PF,118.005,EDDF#TWR*50\r\n"},
                     {"a two-byte letter and a dollar", [] { devPutFreqActive(121.5, "M\xC3\xBCnchen $1"); },
                      "$PVCOM,S,AF,121.500,M__nchen s1*7B\r\n"},
                     {"swap", [] { devPutFreqSwap(); }, "$PVCOM,S,CHG*58\r\n"},
                     {"dual on", [] { devPutRadioMode(2); }, "$PVCOM,S,MOD,D*3A\r\n"},
                     {"dual off", [] { devPutRadioMode(0); }, "$PVCOM,S,MOD,N*30\r\n"},
                     {"everything asked", [] { PVCOMRequestAllData(&DeviceList[0]); }, "$PVCOM,R,ALL*54\r\n"},
                 });
  // Only the radio's answer changes the record.
  devPutVolume(9);
  // 6 is the default volume, still there after 9 was sent.
  EXPECT_EQ(RadioSnapshot().Volume, 6);
}

TEST_F(RadioSend, PVCOMChecksumNeedsADollarAndRoom) {
  // The buffer has ample room, so the refusal can come only from the missing dollar. The text must
  // be left as it was.
  char text[24] = "PVCOM,S,CHG";
  EXPECT_EQ(PVCOMNMEAddCheckSumStrg(text, sizeof text), -1);
  EXPECT_STREQ(text, "PVCOM,S,CHG");
  // The text has 12 characters; with five more and the terminating zero it needs 18 bytes, so 17
  // is one too few.
  char tight[17] = "$PVCOM,S,CHG";  // "*58\r\n" needs five more and the end
  EXPECT_EQ(PVCOMNMEAddCheckSumStrg(tight, sizeof tight), -1);
  // Exactly 18 bytes is enough. The return value is then the checksum itself.
  char room[18] = "$PVCOM,S,CHG";
  EXPECT_EQ(PVCOMNMEAddCheckSumStrg(room, sizeof room), 0x58);
  EXPECT_STREQ(room, "$PVCOM,S,CHG*58\r\n");
}

TEST_F(RadioSend, KRT2Frames) {
  // A frequency frame has a fixed 13 bytes: STX, command, MHz, channel, eight name characters and
  // MHz XOR channel. The channel is the kHz part in 5 kHz units, so 123.455 gives 455 / 5 = 91. A
  // part that rounds to 1000 kHz carries into the MHz: 118.9996 goes out as 119 and 0. A data byte
  // equal to STX is sent single, unlike in the ATR833 frames. The last byte of a volume or squelch
  // frame is squelch plus vox, without the volume: 3 + 5 = 8 and 7 + 5 = 12.
  Check("Dittel KRT2",
        {
            {"active with a short name", [] { devPutFreqActive(118.005, "EDXY"); },
             B({0x02, 'U', 0x76, 0x01, 'E', 'D', 'X', 'Y', '-', '-', ' ', ' ', 0x77})},
            {"standby without a name", [] { devPutFreqStandby(123.455, nullptr); },
             B({0x02, 'R', 123, 91, ' ', ' ', ' ', '-', '-', '-', ' ', ' ', 123 ^ 91})},
            {"a long name, 7 kHz", [] { devPutFreqActive(121.0074, "LONGNAMEXYZ"); },
             B({0x02, 'U', 121, 1, 'L', 'O', 'N', 'G', 'N', 'A', 'M', 'E', 121 ^ 1})},
            {"4.9 kHz is channel 1", [] { devPutFreqActive(121.0049, "ABCDEFGH"); },
             B({0x02, 'U', 121, 1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 121 ^ 1})},
            {"channel 2 holds an STX", [] { devPutFreqActive(118.010, "ABCDEFGH"); },
             B({0x02, 'U', 118, 2, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 118 ^ 2})},
            {"a kHz part rounding to 1000", [] { devPutFreqActive(118.9996, "ABCDEFGH"); },
             B({0x02, 'U', 119, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 119})},
            {"volume with the recorded squelch and vox", [] { devPutVolume(4); }, B({0x02, 'A', 4, 3, 5, 8})},
            {"squelch with the recorded volume and vox", [] { devPutSquelch(7); }, B({0x02, 'A', 6, 7, 5, 12})},
            {"swap", [] { devPutFreqSwap(); }, B({0x02, 'C'})},
            {"dual on", [] { devPutRadioMode(1); }, B({0x02, 'O'})},
            {"dual off", [] { devPutRadioMode(0); }, B({0x02, 'o'})},
        });
}

// This driver writes what it sends into the record at once. The name is recorded whole, although
// the frame has room for eight characters only. Later frames are built from the record, so a stale
// squelch there would be sent back to the radio with the next volume.
TEST_F(RadioSend, KRT2RecordsWhatItSets) {
  Fresh("Dittel KRT2");
  devPutFreqActive(123.5, "EDDF Tower");
  devPutFreqStandby(118.1, nullptr);
  devPutVolume(8);
  devPutSquelch(2);
  const Radio_t r = RadioSnapshot();
  EXPECT_DOUBLE_EQ(r.ActiveFrequency, 123.5);
  EXPECT_STREQ(r.ActiveName, "EDDF Tower");
  EXPECT_DOUBLE_EQ(r.PassiveFrequency, 118.1);
  EXPECT_STREQ(r.PassiveName, "");  // no name given: none recorded
  EXPECT_EQ(r.Volume, 8);
  EXPECT_EQ(r.Squelch, 2);
  // The volume frame after it carries the new squelch.
  port.Take();
  devPutVolume(8);
  EXPECT_EQ(Hex(port.Take()), Hex(B({0x02, 'A', 8, 2, 5, 7})));
}

// The third byte counts the command and its data, two for a volume and five for a frequency pair;
// two CRC bytes follow. A frequency frame holds the active index and then the standby index, high
// byte first, so setting one frequency sends the recorded other one again. 123.455 is index 873,
// or 0x0369. In the swap case 121.5 is 0x0230 and 118.1 is 0x0010, and they go out in crossed
// order.
TEST_F(RadioSend, AR620xFramesGoTwice) {
  const auto twice = [](const std::string& f) { return f + f; };
  Check("Becker AR620x",
        {
            {"volume 10 is data 0", [] { devPutVolume(10); }, twice(B({0xA5, 0x14, 0x02, 0x03, 0x00, 0x28, 0xB6}))},
            {"volume 3", [] { devPutVolume(3); }, twice(B({0xA5, 0x14, 0x02, 0x03, 0x23, 0xA8, 0x7F}))},
            {"squelch 3", [] { devPutSquelch(3); }, twice(B({0xA5, 0x14, 0x02, 0x04, 0x0A, 0xBA, 0x89}))},
            {"dual on", [] { devPutRadioMode(1); }, twice(B({0xA5, 0x14, 0x03, 0x0C, 0x01, 0x80, 0x27, 0x3F}))},
            {"dual off", [] { devPutRadioMode(0); }, twice(B({0xA5, 0x14, 0x03, 0x0C, 0x00, 0x80, 0xA1, 0x3C}))},
            {"active 123.455, standby recorded 118.000", [] { devPutFreqActive(123.455, "X"); },
             twice(B({0xA5, 0x14, 0x05, 0x16, 0x03, 0x69, 0x00, 0x00, 0xE3, 0x00}))},
            {"standby 119.030 is index 0x00A5", [] { devPutFreqStandby(119.030, nullptr); },
             twice(B({0xA5, 0x14, 0x05, 0x16, 0x00, 0x00, 0x00, 0xA5, 0xDB, 0xEA}))},
            {"undefined kHz digits send the 100 kHz step", [] { devPutFreqActive(118.020, nullptr); },
             twice(B({0xA5, 0x14, 0x05, 0x16, 0x00, 0x00, 0x00, 0x00, 0xD8, 0x34}))},
            {"swap sends the recorded pair crossed",
             [] {
               {
                 // The pair is set inside the send because Fresh has just restored the defaults.
                 // The inner block releases the lock before the swap runs.
                 RadioLock lock;
                 RadioPara.ActiveFrequency = 121.5;
                 RadioPara.PassiveFrequency = 118.1;
               }
               devPutFreqSwap();
             },
             twice(B({0xA5, 0x14, 0x05, 0x16, 0x00, 0x10, 0x02, 0x30, 0xD5, 0xD4}))},
        });
}

TEST_F(RadioSend, AR620xPausesOnTheClockAndRecords) {
  Fresh("Becker AR620x");
  EXPECT_TRUE(RadioSnapshot().Enabled8_33);
  // The fixture's manual clock is the clock source, so the driver's pause moves that clock and the
  // difference is exact. One volume send, both frames included, takes 200 ms.
  const unsigned before = MonotonicClockMS();
  devPutVolume(7);
  EXPECT_EQ(MonotonicClockMS() - before, 200u);
  devPutFreqActive(123.455, "EDDF");
  devPutFreqStandby(119.030, nullptr);
  const Radio_t r = RadioSnapshot();
  EXPECT_EQ(r.Volume, 7);
  EXPECT_DOUBLE_EQ(r.ActiveFrequency, 123.455);
  EXPECT_STREQ(r.ActiveName, "EDDF");
  EXPECT_DOUBLE_EQ(r.PassiveFrequency, 119.030);
  // Both frequencies have kHz digits that the index table knows, so no complaint may be logged.
  EXPECT_EQ(Result().log.find("undefined Frequency!"), std::string::npos);
}

TEST_F(RadioSend, AR620xUndefinedDigitsAreLogged) {
  Fresh("Becker AR620x");
  // The digits 20 are not in the index table. The frame still goes out, with the 100 kHz step
  // alone, and the log tells of it.
  devPutFreqActive(118.020, nullptr);
  EXPECT_NE(Result().log.find("undefined Frequency!"), std::string::npos);
}

TEST_F(RadioSend, ATR833Frames) {
  // The checksum is the XOR of the letter r, the command and the data. A data byte of 0x02 is
  // doubled so that it can't pass for a frame start, and it leaves the checksum alone: volume 2
  // ends in 0x72 ^ 0x16 = 0x64.
  Check("f.u.n.k.e. ATR833",
        {
            {"volume 2: the 0x02 doubled, not counted", [] { devPutVolume(2); },
             B({0x02, 'r', 0x16, 0x02, 0x02, 0x64})},
            {"squelch", [] { devPutSquelch(5); }, B({0x02, 'r', 0x17, 0x05, 0x60})},
            {"active 118.005", [] { devPutFreqActive(118.005, "X"); }, B({0x02, 'r', 0x13, 0x76, 0x01, 0x16})},
            {"active 118.010: channel 2 doubled", [] { devPutFreqActive(118.010, nullptr); },
             B({0x02, 'r', 0x13, 0x76, 0x02, 0x02, 0x17})},
            {"standby 123.455", [] { devPutFreqStandby(123.455, nullptr); },
             B({0x02, 'r', 0x12, 123, 91, 0x40})},
            {"swap", [] { devPutFreqSwap(); }, B({0x02, 'r', 0x11, 0x63})},
            {"dual", [] { devPutRadioMode(1); }, B({0x02, 'r', 0x19, 0x01, 0x6A})},
            {"everything asked", [] { ATR833RequestAllData(&DeviceList[0]); }, B({0x02, 'r', 0x82, 0xF0})},
        });
}

TEST_F(RadioSend, ATR833AsksForEverythingWhenInstalled) {
  radiotest::ResetRadios();
  // Install is called directly, because Fresh would drop the very request this test looks for.
  Install("f.u.n.k.e. ATR833");
  EXPECT_EQ(Hex(port.Take()), Hex(B({0x02, 'r', 0x82, 0xF0})));
  EXPECT_TRUE(RadioSnapshot().Enabled8_33);
}

TEST_F(RadioSend, ATR833SendsAnActiveFrequencyOnce) {
  Fresh("f.u.n.k.e. ATR833");
  devPutFreqActive(123.455, "EDDF");
  devPutFreqActive(123.455, "EDDF");
  // Two sends, one frame: the second asks for the frequency already recorded as active and writes
  // nothing.
  EXPECT_EQ(Hex(port.Take()), Hex(B({0x02, 'r', 0x13, 123, 91, 0x72 ^ 0x13 ^ 123 ^ 91})));
  const Radio_t r = RadioSnapshot();
  EXPECT_DOUBLE_EQ(r.ActiveFrequency, 123.455);
  EXPECT_STREQ(r.ActiveName, "");  // the radio's answer brings it
  devPutFreqStandby(118.1, "Info");
  // Unlike the active name, a standby name is recorded at the send.
  EXPECT_STREQ(RadioSnapshot().PassiveName, "Info");
}

// A slot that is disabled or has no port is sent nothing and refuses
// nothing.
TEST_F(RadioSend, NothingWithoutAPort) {
  for (const char* driver : {"XCOM760", "PVCOM", "Dittel KRT2", "Becker AR620x", "f.u.n.k.e. ATR833"}) {
    SCOPED_TRACE(driver);
    PDeviceDescriptor_t d = Fresh(driver);
    d->Disabled = true;
    // These go to the slot's own functions, not through the dispatch. True with nothing written
    // means that a disabled slot does not count as a failed send.
    EXPECT_TRUE(d->PutVolume(d, 3));
    EXPECT_TRUE(d->PutFreqActive(d, 122.5, "X"));
    // A driver may leave the swap function null.
    if (d->StationSwap) {
      EXPECT_TRUE(d->StationSwap(d));
    }
    EXPECT_EQ(port.Take(), "");
  }
}

TEST(RadioCrc, Umts) {
  // 0xFEE8 is the well-known check value of this CRC for the nine digits.
  EXPECT_EQ(crc16Umts("123456789", 9), 0xFEE8);
  // The frame builder returns a single frame; the doubling belongs to the send. The temporary
  // vector lives until the end of the statement, long enough for the call.
  const std::vector<uint8_t> frame = AR620xFrame(0x03, std::vector<uint8_t>{0}.data(), 1);
  EXPECT_EQ(Hex(std::string(frame.begin(), frame.end())), Hex(B({0xA5, 0x14, 0x02, 0x03, 0x00, 0x28, 0xB6})));
}

TEST(RadioFrequencyIndex, Table) {
  // back differs from freq only where the index can't hold the frequency.
  struct Case {
    double freq;
    uint16_t index;
    double back;
  } cases[] = {
      {118.000, 0, 118.000}, {118.005, 1, 118.005}, {118.100, 16, 118.100}, {123.455, 873, 123.455},
      {123.450, 16 * 54 + 8, 123.450}, {119.030, 0x00A5, 119.030}, {136.990, 16 * 189 + 15, 136.990},
      {118.020, 0, 118.000},  // a 25 kHz digit pair not in the table: the step alone
  };
  // The index is 16 times the 100 kHz steps above 118 MHz plus the place of the last two digits in
  // a table of 16. 119.030 is 10 steps and place 5: 165, or 0x00A5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    EXPECT_EQ(Frq2Idx(c.freq), c.index);
    EXPECT_NEAR(Idx2Freq(c.index), c.back, 1e-9);
  }
}

}  // namespace
