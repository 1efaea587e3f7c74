// Serial ports through a pseudo-terminal pair.
#include <termios.h>

#include "comm/CommTestSupport.h"
#include "comm/TTYPort.h"

namespace {

using commtest::CommTest;
using commtest::PtyPair;

class SerialPort : public CommTest {};

TEST_F(SerialPort, DeliversWholeLinesWithinTheLimits) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  RecordOnSlot(0);
  TTYPort port(0, pty.slave, 9600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  ASSERT_TRUE(port.StartRxThread());

  // The limits from both sides: 4 characters ("abcd") are dropped and 5 taken, 158 taken and 159
  // dropped, not cut short.
  const std::string l158(158, 'a'), l159(159, 'b');
  std::string noise;
  // As 37 is odd, 256 steps in a row give each byte value once, so 600 bytes go round more than
  // twice. A carriage return (first at i = 90: 3341 % 256 = 13) becomes 0, but line feeds stay in
  // (first at i = 83).
  for (int i = 0; i < 600; ++i) noise.push_back(static_cast<char>((i * 37 + 11) % 256 == '\r' ? 0 : (i * 37 + 11) % 256));
  // Noise first, then a line break so the noise cannot join the next line.
  ASSERT_TRUE(pty.Send(noise + "\n"));
  // The lone carriage return must keep "abcd" apart from what follows, or the next line would
  // arrive as "abcdabcde". $END01 comes last, so once it is recorded the lines before it have been
  // dealt with.
  ASSERT_TRUE(pty.Send("abcd\r" "abcde\r\n" + l158 + "\r\n" + l159 + "\r\n" "$END01\r\n"));
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$END01\n"));
  EXPECT_TRUE(port.Close());

  std::vector<std::string> lines = commtest::Recorded().Snapshot();
  // Line feeds inside the noise may yield lines of their own, so only the last three are compared.
  // The min keeps the start iterator in range when fewer arrived.
  std::vector<std::string> tail(lines.end() - std::min<size_t>(lines.size(), 3), lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"abcde\n", l158 + "\n", "$END01\n"}));
  for (const std::string& l : lines) {
    EXPECT_NE(l, "abcd\n");
    EXPECT_NE(l, l159 + "\n");
    EXPECT_EQ(l.find('\r'), std::string::npos);
  }
  // Rx counts bytes, not accepted lines: the 600 noise bytes count even where no line came of
  // them.
  EXPECT_GE(DeviceList[0].Rx, noise.size());
}

TEST_F(SerialPort, PeerHangUpShowsStatusTwoUntilClosed) {
  PtyPair pty;
  RecordOnSlot(0);
  TTYPort port(0, pty.slave, 4800, bit8N1);
  ASSERT_TRUE(port.Initialize());
  // Starting from CPS_OPENOK makes sure the CPS_EFRAME awaited below is not a value left from
  // before.
  DeviceList[0].Status = CPS_OPENOK;
  ASSERT_TRUE(port.StartRxThread());
  ASSERT_TRUE(pty.Send("$HELLO\r\n"));
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$HELLO\n"));
  pty.Close();
  EXPECT_TRUE(commtest::WaitForStatus(0, CPS_EFRAME));
  EXPECT_GE(DeviceList[0].ErrRx, 1u);
  EXPECT_FALSE(port.Write("x", 1));  // the channel is closed now
  EXPECT_NE(RunLog().find("lost, looking for it"), std::string::npos);
  EXPECT_TRUE(port.Close());
  EXPECT_NE(RunLog().find("ReadThread : terminated"), std::string::npos);
}

TEST_F(SerialPort, GetCharReturnsEveryByteValue) {
  PtyPair pty;
  TTYPort port(0, pty.slave, 9600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  port.SetRxTimeout(2000);
  // The length is given because the zero byte would otherwise end the string after one character.
  ASSERT_TRUE(pty.Send(std::string("\xFF\x00\x7F", 3)));
  // 0xFF must come back as 255: passed on as a signed char it would be -1, the value that means no
  // byte arrived.
  EXPECT_EQ(port.GetChar(), 255);
  EXPECT_EQ(port.GetChar(), 0);
  EXPECT_EQ(port.GetChar(), 127);
  port.SetRxTimeout(0);
  EXPECT_EQ(port.GetChar(), -1);
  port.Close();
}

TEST_F(SerialPort, WritesReachThePeer) {
  PtyPair pty;
  TTYPort port(0, pty.slave, 9600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  port.SetRxTimeout(1000);
  ASSERT_TRUE(port.WriteString("$PZVTX,1*00\r\n"));
  // Writing nothing succeeds and adds nothing to Tx, which is still 13 at the end.
  EXPECT_TRUE(port.WriteString(""));
  char buf[64] = {};
  pollfd p{pty.master, POLLIN, 0};
  // Bounds the wait to 20 s, so a write that never arrives fails the test instead of blocking in
  // read.
  ASSERT_EQ(poll(&p, 1, 20000), 1);
  const ssize_t n = ::read(pty.master, buf, sizeof buf - 1);
  // A failed read gives -1, which as a string length would be huge; it is turned into 0.
  EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "$PZVTX,1*00\r\n");
  EXPECT_EQ(DeviceList[0].Tx, 13u);
  port.Close();
}

TEST(SerialLineSettings, FollowSpeedAndFormat) {
  struct {
    unsigned speed;
    BitIndex_t bits;
    speed_t expectSpeed;
    tcflag_t expectSize;
  } const cases[] = {
      {115200, bit8N1, B115200, CS8},
      {1200, bit7E1, B1200, CS7},
      {4800, bit8N1, B4800, CS8},
      {600, bit8N1, B9600, CS8},  // not a speed of the list
  };
  for (const auto& c : cases) {
    // LineSettings is static and only fills in a termios, so this test needs no device.
    const termios tio = TTYPort::LineSettings(c.speed, c.bits, 1500);
    EXPECT_EQ(cfgetospeed(&tio), c.expectSpeed) << c.speed;
    EXPECT_EQ(cfgetispeed(&tio), c.expectSpeed) << c.speed;
    EXPECT_EQ(tio.c_cflag & CSIZE, c.expectSize) << c.speed;
    EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.bits == bit7E1);
    // With ICANON off the terminal hands over bytes as they come instead of collecting lines; ECHO
    // off keeps received data from being sent back.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // VTIME counts tenths of a second: 1500 ms gives 15. With VMIN at 1 that timer starts only
    // after the first byte.
    EXPECT_EQ(tio.c_cc[VTIME], 15);
    EXPECT_EQ(tio.c_cc[VMIN], 1);
  }
}

TEST_F(SerialPort, OpensTheLineRawAtItsSpeed) {
  PtyPair pty;
  // 600 is not a listed speed, so the line must end up at B9600.
  TTYPort port(0, pty.slave, 600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  termios tio{};
  // Settings belong to the terminal, not to the descriptor, so a second descriptor reads back what
  // the port set while it is still open. O_NOCTTY keeps the terminal from becoming the test's
  // controlling one.
  const int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  ::close(fd);
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  port.Close();
}

TEST_F(SerialPort, OpeningFailuresAreReported) {
  // Slot 1 appears in the log as "ComPort 2": messages count ports from one.
  TTYPort missing(1, dir.file("no-such-tty"), 9600, bit8N1);
  EXPECT_FALSE(missing.Initialize());
  // A plain file is not a terminal.
  zvtest::WriteWholeFile(dir.file("plain"), "x");
  TTYPort plain(1, dir.file("plain"), 9600, bit8N1);
  EXPECT_FALSE(plain.Initialize());
  EXPECT_NE(RunLog().find("ComPort 2 Init failed"), std::string::npos);
  EXPECT_FALSE(plain.Write("x", 1));
}

TEST(SerialPortName, IdNamesStandForSerialById) {
  // Only the "id:" prefix is replaced by the directory; a full path passes through unchanged.
  EXPECT_EQ(TTYPort::DevicePath("id:usb-FTDI_FT232R-if00"), "/dev/serial/by-id/usb-FTDI_FT232R-if00");
  EXPECT_EQ(TTYPort::DevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

}  // namespace
