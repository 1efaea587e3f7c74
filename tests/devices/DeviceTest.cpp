// Device register, slots opened from the settings, line and byte dispatch.
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "comm/CommTestSupport.h"
#include "comm/SocketPort.h"
#include "core/GlobalsState.h"
#include "core/Radio.h"
#include "devices/DeviceRegistrations.h"

namespace {

using commtest::CommTest;

// A test driver on one slot: records what it is handed and how it is closed.
struct Probe {
  // The counters are atomic because driver functions can run on a port's receive thread while the
  // test thread reads them.
  std::atomic<int> lines{0};
  std::atomic<int> bytes{0};
  std::atomic<int> closes{0};
  std::atomic<bool> closedWhileThreadRan{false};
  // The descriptor handed to the last parser call. On a shared port this is the slot that owns the
  // port, not the slot the probe sits on.
  PDeviceDescriptor_t lastOwner = nullptr;
};
// One probe per slot, cleared in SetUp because these outlive a test.
Probe probes[NUMDEV];

// The operations are plain functions without a data pointer of their own, so the slot is built in
// as S. That lets a test tell which slot's parser ran (S) from which descriptor it was given (d).
// It returns false, and the shared port test expects the generic parser to take the line as well.
template <int S>
bool ProbeParse(PDeviceDescriptor_t d, const char*, NMEA_INFO*) {
  probes[S].lines++;
  probes[S].lastOwner = d;
  return false;
}
template <int S>
bool ProbeStream(PDeviceDescriptor_t d, const char*, int len, NMEA_INFO*) {
  // Adds up lengths instead of calls, so the total doesn't depend on how the bytes are grouped.
  probes[S].bytes += len;
  probes[S].lastOwner = d;
  return true;
}
bool ProbeClose(PDeviceDescriptor_t d) {
  Probe& p = probes[d->PortNumber];
  p.closes++;
  // Asks at the moment of closing, since afterwards the thread has stopped in either case.
  if (d->Com && d->Com->IsRxThreadRunning()) p.closedWhileThreadRan = true;
  return true;
}
// Sets just the close operation; the dispatch tests put the parsers directly on the slots.
const DeviceDriver_t ProbeDriver = {.Name = "Probe", .Flags = dfGPS, .Ops = {.Close = ProbeClose}};

class Devices : public CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    for (Probe& p : probes) {
      p.lines = p.bytes = p.closes = 0;
      p.closedWhileThreadRan = false;
      p.lastOwner = nullptr;
    }
    ASSERT_TRUE(RegisterAllDevices());
    for (int i = 0; i < NUMDEV; ++i) {
      // All slots start disabled, so devInit opens only what a test has configured.
      snprintf(dwDeviceName[i], sizeof dwDeviceName[i], "DISABLED");
      szPort[i][0] = '\0';
      szIpAddress[i][0] = '\0';
      dwIpPort[i] = 0;
      dwSpeedIndex[i] = 2;
      dwBitIndex[i] = 0;
    }
    // In simulator mode devInit opens no ports at all, so flying is the default for these tests.
    RUN_MODE = RUN_FLY;
    RadioPara.Enabled = false;
    snprintf(ComServerBindAddress, sizeof ComServerBindAddress, "127.0.0.1");
  }
  void TearDown() override {
    // The ports are closed first, while the settings and whatever the base fixture provides still
    // exist.
    devCloseAll();
    ComServerBindAddress[0] = '\0';
    CommTest::TearDown();
  }
  // Only writes the settings; nothing is opened until devInit reads them.
  static void Configure(int slot, const char* driver, const std::string& port) {
    snprintf(dwDeviceName[slot], sizeof dwDeviceName[slot], "%s", driver);
    snprintf(szPort[slot], sizeof szPort[slot], "%s", port.c_str());
  }
};

TEST_F(Devices, RegisterHoldsTheFortyOneDriversInOrder) {
  EXPECT_EQ(DeviceRegisterCount, 41);
  EXPECT_EQ(RegisteredDriverCount(), 41);
  EXPECT_STREQ(devRegisterGetName(0), "DISABLED");
  EXPECT_STREQ(devRegisterGetName(6), "NmeaOut");
  EXPECT_EQ(DeviceRegister[6]->Flags, static_cast<unsigned>(dfNmeaOut));
  EXPECT_STREQ(devRegisterGetName(40), "Vaulter");
  EXPECT_EQ(DeviceRegister[3]->Flags, 63u);
  EXPECT_EQ(DeviceRegister[39]->Flags, static_cast<unsigned>(dfRadio));
  // An index just past either end gives an empty name, not null.
  EXPECT_STREQ(devRegisterGetName(41), "");
  EXPECT_STREQ(devRegisterGetName(-1), "");
  EXPECT_EQ(devFindDriver("Vaulter"), DeviceRegister[40]);
  EXPECT_EQ(devFindDriver("Nothing"), nullptr);
  for (int i = 0; i < DeviceRegisterCount; ++i) {
    // Names must differ because the settings store a driver by its name and devFindDriver returns
    // a single match.
    for (int j = i + 1; j < DeviceRegisterCount; ++j) EXPECT_STRNE(devRegisterGetName(i), devRegisterGetName(j));
  }
  // A full register takes no more.
  while (DeviceRegisterCount < NUMREGDEV) ASSERT_TRUE(devRegister(ProbeDriver));
  EXPECT_FALSE(devRegister(ProbeDriver));
  EXPECT_EQ(DeviceRegisterCount, NUMREGDEV);
}

// Every install replaces all of a slot's operations, so nothing of the
// driver set up before (a radio's byte parser, a logger's declaration)
// stays behind on the slot.
TEST_F(Devices, AnInstallLeavesNothingOfTheDriverBefore) {
  for (int r = 0; r < DeviceRegisterCount; ++r) {
    const DeviceDriver_t& driver = *DeviceRegister[r];
    for (int before = 0; before < DeviceRegisterCount; ++before) {
      DeviceDescriptor_t d;
      // A fresh descriptor for each pair, so that what is left over can come only from the driver
      // installed just before.
      d.InitStruct(0);
      devInstall(&d, *DeviceRegister[before]);
      devInstall(&d, driver);
      // A driver may give its slots a shorter name of their own; without one, the registered name
      // is used.
      EXPECT_STREQ(d.Name, driver.SlotName ? driver.SlotName : driver.Name);
      // Comparing the whole operations block as bytes covers each function pointer in it,
      // including those a driver leaves empty.
      EXPECT_EQ(std::memcmp(static_cast<const DeviceOperations_t*>(&d), &driver.Ops, sizeof(DeviceOperations_t)), 0)
          << driver.Name << " after " << DeviceRegister[before]->Name;
    }
  }
  // A global flag that outlives the test, put back after every driver has been installed.
  DevIsCondor = false;
}

TEST_F(Devices, SlotsOpenFromTheSettings) {
  commtest::PtyPair pty;
  // A works on a pseudo-terminal, B names an unknown driver, C needs no port name, D has a path
  // that doesn't exist and E is an output on a TCP server. F stays disabled.
  Configure(0, "Generic", pty.slave);
  Configure(1, "No Such Driver", "/dev/null");
  Configure(2, "Internal", "");
  Configure(3, "Generic", dir.file("absent-tty"));
  Configure(4, "NmeaOut", "TCPServer");
  // Succeeds as a whole although B and D fail; the outcome of each slot is in its own fields.
  ASSERT_TRUE(devInit());

  EXPECT_FALSE(DeviceList[0].Disabled);
  EXPECT_EQ(DeviceList[0].Status, CPS_OPENOK);
  EXPECT_STREQ(DeviceList[0].Name, "Generic");
  EXPECT_NE(DeviceList[0].Com, nullptr);
  // An unknown driver disables the slot. A port that fails to open, as on D, leaves the slot
  // enabled with an error status and without a driver.
  EXPECT_TRUE(DeviceList[1].Disabled);
  EXPECT_EQ(DeviceList[1].Com, nullptr);
  EXPECT_EQ(DeviceList[2].Status, CPS_OPENOK);
  EXPECT_STREQ(DeviceList[2].Com->GetPortName(), "internal");
  EXPECT_FALSE(DeviceList[3].Disabled);
  EXPECT_EQ(DeviceList[3].Status, CPS_EFRAME);
  EXPECT_EQ(DeviceList[3].Com, nullptr);
  EXPECT_EQ(DeviceList[3].Name[0], '\0');  // not installed
  EXPECT_TRUE(DeviceList[4].bNMEAOut);
  EXPECT_TRUE(DeviceList[5].Disabled);
  EXPECT_TRUE(devIsDisabled(1));
  EXPECT_FALSE(devIsDisabled(0));
  EXPECT_TRUE(devIsDisabled(2));  // only A and B are asked
  EXPECT_TRUE(devDriverActivated("Internal"));
  char name[MAX_PATH] = "unchanged";
  unsigned speed = 99, bits = 99;
  EXPECT_TRUE(GetPortSettings(0, name, &speed, &bits));
  EXPECT_EQ(name, pty.slave);
  EXPECT_EQ(speed, 2u);
  // Slots run from 0 to 5, so 6 and -1 lie just outside.
  EXPECT_FALSE(GetPortSettings(6, name, &speed, &bits));
  EXPECT_FALSE(GetPortSettings(-1, name, &speed, &bits));
  EXPECT_FALSE(devDriverActivated("LX"));

  const std::string log = RunLog();
  EXPECT_NE(log.find(". Device B : invalide drivers name <No Such Driver>"), std::string::npos);
  EXPECT_NE(log.find(". Device F is DISABLED."), std::string::npos);

  // A fix through the serial port reaches the shared record.
  ASSERT_TRUE(pty.Send(commtest::Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")));
  bool landed = false;
  // Waits up to 4000 times 5 ms, 20 s in all, for the receive thread. The lock is held only for
  // each look and released before the sleep, so the thread can store the fix.
  for (int i = 0; i < 4000 && !landed; ++i) {
    {
      ScopeLock lock(CritSec_FlightData);
      landed = GPS_INFO.Latitude != 0;
    }
    if (!landed) usleep(5000);
  }
  EXPECT_TRUE(landed);

  // Taken after the sentence has arrived, so the comparison after reopening works with a count
  // that isn't zero.
  const unsigned rx = DeviceList[0].Rx;
  ASSERT_TRUE(devCloseAll());
  for (int i = 0; i < NUMDEV; ++i) {
    EXPECT_EQ(DeviceList[i].Com, nullptr);
    EXPECT_EQ(DeviceList[i].Status, CPS_CLOSED);
  }
  // Re-opening keeps the traffic counters.
  devInit();
  EXPECT_EQ(DeviceList[0].Rx, rx);
}

// A port that comes back after a loss may lead to another unit: the slot's
// driver starts again from its install, its old identity forgotten.
TEST_F(Devices, AReopenedPortInstallsItsDriverAgain) {
  commtest::PtyPair pty;
  Configure(0, "Westerboer VW1150", pty.slave);
  ASSERT_TRUE(devInit());
  // This sentence makes the driver recognise the instrument and change the slot's name from
  // Westerboer to VW1150, which the loop below waits for.
  ASSERT_TRUE(pty.Send(commtest::Sentence("PWES2,60,1234,3,105")));
  bool known = false;
  for (int i = 0; i < 4000 && !known; ++i) {
    {
      ScopeLock lock(CritSec_FlightData);
      known = std::string(DeviceList[0].Name) == "VW1150";
    }
    if (!known) usleep(5000);
  }
  ASSERT_TRUE(known);
  // Called by hand in place of a real loss of the port. The name must return to the one given at
  // install.
  devPortReopened(DeviceList[0].Com);
  {
    ScopeLock lock(CritSec_FlightData);
    EXPECT_STREQ(DeviceList[0].Name, "Westerboer");
  }
  devCloseAll();
}

TEST_F(Devices, NmeaOutSlotForwardsTheGpsLinesOverUdp) {
  // The output's peer: the UDP server answers its built-in address until a
  // datagram arrives, here a socket of the test.
  const int listener = commtest::BoundSocket(SOCK_DGRAM);
  // The peer address and port are globals, saved here and restored at the end. They are set before
  // devInit, so that the server already answers to the test's socket when the first line is
  // forwarded.
  char savedAddress[16];
  memcpy(savedAddress, UDPDefaultPeerAddress, sizeof savedAddress);
  const unsigned short savedPort = UDPDefaultPeerPort;
  snprintf(UDPDefaultPeerAddress, sizeof UDPDefaultPeerAddress, "127.0.0.1");
  UDPDefaultPeerPort = commtest::BoundPortOf(listener);

  commtest::PtyPair pty;
  Configure(0, "Generic", pty.slave);
  Configure(1, "NmeaOut", "UDPServer");
  devInit();
  ASSERT_EQ(DeviceList[1].Status, CPS_OPENOK);
  const std::string rmc = commtest::Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  ASSERT_TRUE(pty.Send(rmc));
  const std::string got = commtest::ReceiveSome(listener, 512);
  EXPECT_EQ(got, rmc.substr(0, rmc.size() - 2) + "\n");  // LF only, as received

  // The slots close before the peer is restored and the socket closed, so nothing more is
  // forwarded in between.
  devCloseAll();
  memcpy(UDPDefaultPeerAddress, savedAddress, sizeof savedAddress);
  UDPDefaultPeerPort = savedPort;
  ::close(listener);
}

TEST_F(Devices, SimulatorOpensNothingAndEnablesRadio) {
  Configure(0, "Generic", "/dev/null");
  // Set after SetUp has chosen flying, and before devInit looks at it.
  RUN_MODE = RUN_SIM;
  devInit();
  EXPECT_TRUE(DeviceList[0].Disabled);
  EXPECT_EQ(DeviceList[0].Com, nullptr);
  EXPECT_TRUE(RadioPara.Enabled);
}

TEST_F(Devices, ComNamesShareOnePortAndDevicePathsDoNot) {
  // "COM1" in the working folder stands for a pseudo-terminal.
  commtest::PtyPair pty;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // The link gives the pseudo-terminal a COM name, which is looked up in the working folder. That
  // is why the test changes folder around devInit and goes back before the first expectation.
  ASSERT_EQ(symlink(pty.slave.c_str(), "COM1"), 0);
  Configure(0, "Generic", "COM1");
  Configure(1, "Generic", "COM1");
  Configure(2, "Generic", pty.slave);
  Configure(3, "Generic", pty.slave);
  devInit();
  ASSERT_EQ(chdir(cwd), 0);

  // iSharedPort holds the index of the slot that owns the port, here 0 for A; -1 means the slot
  // has a port of its own. A sharing slot holds the same Com pointer as the owner.
  EXPECT_EQ(DeviceList[1].iSharedPort, 0);
  EXPECT_EQ(DeviceList[1].Com, DeviceList[0].Com);
  EXPECT_EQ(DeviceList[1].Status, CPS_OPENOK);
  EXPECT_NE(RunLog().find(". Port <COM1> Already used, Device B shares it with A !"), std::string::npos);
  // The same device path twice is opened twice.
  EXPECT_EQ(DeviceList[3].iSharedPort, -1);
  EXPECT_NE(DeviceList[3].Com, nullptr);
  EXPECT_NE(DeviceList[3].Com, DeviceList[2].Com);
}

TEST_F(Devices, ASlotSharingAFailedPortIsNotOpen) {
  Configure(0, "Generic", "COM9");  // nothing of that name here
  Configure(1, "Generic", "COM9");
  devInit();
  EXPECT_EQ(DeviceList[0].Status, CPS_EFRAME);
  // The sharing is recorded even though the owner's port failed, and the owner's error status
  // shows on both slots.
  EXPECT_EQ(DeviceList[1].iSharedPort, 0);
  EXPECT_EQ(DeviceList[1].Com, nullptr);
  EXPECT_EQ(DeviceList[1].Status, CPS_EFRAME);
}

TEST_F(Devices, DriversCloseOnlyAfterTheirReceiveThreadStopped) {
  ASSERT_TRUE(devRegisterGetName(0)[0]);
  // Empties the register so that the probe is its only driver.
  devRegisterReset();
  devRegister(ProbeDriver);
  commtest::PtyPair pty;
  Configure(0, "Probe", pty.slave);
  Configure(1, "Probe", "TCPServer");
  devInit();
  ASSERT_NE(DeviceList[0].Com, nullptr);
  ASSERT_NE(DeviceList[1].Com, nullptr);
  // Without a running thread on A, the check for a thread at closing time would prove nothing.
  ASSERT_TRUE(DeviceList[0].Com->IsRxThreadRunning());
  devCloseAll();
  for (int s : {0, 1}) {
    // Exactly one close per slot, and at that moment no receive thread was running.
    EXPECT_EQ(probes[s].closes, 1) << s;
    EXPECT_FALSE(probes[s].closedWhileThreadRan) << s;
  }
}

// Slots wired by hand onto NullComPorts for the dispatch.
class Dispatch : public Devices {
protected:
  void SetUp() override {
    // The base sets up first, since it clears the probes and settings; the ports are then attached
    // without devInit.
    Devices::SetUp();
    for (int i = 0; i < 3; ++i) {
      ports[i] = new NullComPort(i, "internal");
      DeviceList[i].Com = ports[i];
      DeviceList[i].Disabled = false;
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      // Each slot lets go of its port before the port is deleted, because the base TearDown calls
      // devCloseAll and must not meet a freed pointer.
      DeviceList[i].Com = nullptr;
      delete ports[i];
    }
    Devices::TearDown();
  }
  // Hands one line to the dispatcher as if it came in on the port. The flight-data lock is held
  // because the parsers write the shared GPS_INFO.
  bool Line(int port, const std::string& text) {
    ScopeLock lock(CritSec_FlightData);
    return devParseNMEA(port, text.c_str(), &GPS_INFO);
  }
  NullComPort* ports[3] = {};
};

TEST_F(Dispatch, SharedPortLinesGoToEveryDriverOnItWithTheOwnersSlot) {
  DeviceList[0].ParseNMEA = ProbeParse<0>;
  DeviceList[1].ParseNMEA = ProbeParse<1>;
  // Sharing takes both the owner's index and the owner's port pointer.
  DeviceList[1].iSharedPort = 0;
  DeviceList[1].Com = ports[0];
  DeviceList[2].ParseNMEA = ProbeParse<2>;

  const std::string rmc = commtest::Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  EXPECT_TRUE(Line(0, rmc.substr(0, rmc.size() - 2) + "\n"));
  EXPECT_EQ(probes[0].lines, 1);
  EXPECT_EQ(probes[1].lines, 1);
  // The second driver is called, but with the first slot's descriptor, as that slot owns the port.
  EXPECT_EQ(probes[1].lastOwner, &DeviceList[0]);
  EXPECT_EQ(probes[2].lines, 0);
  // Only the owner's generic parser ran.
  EXPECT_TRUE(DeviceList[0].nmeaParser.RMCAvailable);
  EXPECT_FALSE(DeviceList[1].nmeaParser.RMCAvailable);
  // 4807.038 is 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.1173.
  EXPECT_NEAR(GPS_INFO.Latitude, 48.1173, 1e-9);

  // The driver sees even a line that isn't a sentence; only the result tells that nobody took it.
  EXPECT_FALSE(Line(0, "not a sentence\n"));
  EXPECT_EQ(probes[0].lines, 2);
  EXPECT_FALSE(Line(6, "$GPRMC,x\n"));
}

TEST_F(Dispatch, NmeaOutGetsTheActiveSourcesLines) {
  // Slot C is the output; its port is not the one the lines came in on.
  DeviceList[2].bNMEAOut = true;

  // Keeps what is written to it, so the test can compare the forwarded text byte for byte.
  struct OutPort : NullComPort {
    using NullComPort::NullComPort;
    bool Write(const void* d, size_t n) override {
      written.append(static_cast<const char*>(d), n);
      return true;
    }
    std::string written;
  } out(2, "out");
  DeviceList[2].Com = &out;

  const std::string line = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\n";
  Line(0, line);
  EXPECT_EQ(out.written, line);
  // Lines that arrive on the output's own port are not echoed back to it.
  Line(2, line);
  EXPECT_EQ(out.written, line);
  // Without an active GPS source nothing goes out.
  DeviceList[0].nmeaParser.activeGPS = false;
  Line(0, line);
  EXPECT_EQ(out.written, line);
  // The port is a local of this test, so the slot must not keep pointing to it after the end.
  DeviceList[2].Com = ports[2];
}

// A receive thread forwards its lines with the flight-data lock released: an
// output whose peer does not read may make the write wait, and the
// calculation and drawing must not wait with it.
TEST_F(Dispatch, LinesAreForwardedWithoutTheFlightDataLock) {
  DeviceList[2].bNMEAOut = true;
  struct OutPort : NullComPort {
    using NullComPort::NullComPort;
    bool Write(const void*, size_t) override {
      ++writes;
      // Another thread tries the lock, because a lock that its holder can take again would look
      // free to the writing thread itself. The join makes the count final before Write returns.
      std::thread other([this] {
        if (CritSec_FlightData.tryLock()) {
          CritSec_FlightData.unlock();
          ++freeWrites;
        }
      });
      other.join();
      return true;
    }
    int writes = 0;
    int freeWrites = 0;
  } out(2, "out");
  DeviceList[2].Com = &out;
  // Fed through the port character by character, as a receive thread does. Line() would hold the
  // lock itself and spoil the check.
  for (char c : std::string("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n")) ports[0]->ProcessChar(c);
  EXPECT_EQ(out.writes, 1);
  EXPECT_EQ(out.freeWrites, 1);
  DeviceList[2].Com = ports[2];
}

TEST_F(Dispatch, BytesReachOnlyTheSlotsOnTheirPort) {
  DeviceList[0].ParseStream = ProbeStream<0>;
  DeviceList[1].ParseStream = ProbeStream<1>;
  DeviceList[1].iSharedPort = 0;
  DeviceList[2].ParseStream = ProbeStream<2>;
  // Raw bytes reach the stream parsers only while this flag is on; the last step turns it off and
  // the count stays at 5.
  RadioPara.Enabled = true;
  for (char c : std::string("\x02\xA5\x10\r\n", 5)) ports[0]->ProcessChar(c);
  // All five bytes arrive, line end included, and the slot sharing the port gets the same five.
  EXPECT_EQ(probes[0].bytes, 5);
  EXPECT_EQ(probes[1].bytes, 5);
  EXPECT_EQ(probes[1].lastOwner, &DeviceList[0]);
  EXPECT_EQ(probes[2].bytes, 0);
  ports[2]->ProcessChar('x');
  EXPECT_EQ(probes[2].bytes, 1);
  EXPECT_EQ(probes[0].bytes, 5);
  RadioPara.Enabled = false;
  ports[0]->ProcessChar('y');
  EXPECT_EQ(probes[0].bytes, 5);
}

}  // namespace
