// The C-Probe's sentences and commands, and the BlueFlyVario's settings
// exchange (their dialogs are tested with the dialogs).
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "DriverTestSupport.h"
#include "devices/DevGPSBip.h"

namespace {

using drivertest::DriverTest;
using drivertest::Line;
using drivertest::StandardAltitude;

// q = (0, 0, 0, 1), 1 g down, 21.5 degrees, 55 % humidity, 80 % charging,
// 51.2 Pa dynamic and 101325 Pa static pressure.
const std::string kLevel = "$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,62F34,C\n";

class CProbe : public DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    d = Install("C-Probe");
  }
  PDeviceDescriptor_t d = nullptr;
};

TEST_F(CProbe, DataSentence) {
  EXPECT_TRUE(Feed(kLevel));
  EXPECT_NEAR(GPS_INFO.MagneticHeading, 180, 1e-9);
  EXPECT_NEAR(GPS_INFO.Pitch, 0, 1e-9);
  EXPECT_NEAR(GPS_INFO.Roll, 0, 1e-9);
  EXPECT_TRUE(GPS_INFO.MagneticHeadingAvailable);
  EXPECT_TRUE(GPS_INFO.GyroscopeAvailable);
  EXPECT_NEAR(GPS_INFO.AccelZ, 1, 1e-9);
  EXPECT_TRUE(GPS_INFO.AccelerationAvailable);
  EXPECT_NEAR(GPS_INFO.OutsideAirTemperature, 21.5, 1e-9);
  EXPECT_NEAR(GPS_INFO.RelativeHumidity, 55, 1e-9);
  EXPECT_TRUE(GPS_INFO.HumidityAvailable);
  EXPECT_EQ(GPS_INFO.ExtBatt1_Voltage, -1080) << "80 % and charging";
  EXPECT_NEAR(GPS_INFO.BaroAltitude, 0, 0.5);
  EXPECT_TRUE(GPS_INFO.AirspeedAvailable);
  EXPECT_NEAR(GPS_INFO.IndicatedAirspeed, std::sqrt(2 * 51.2 / 1.225), 1e-9);
  // Moist air at 21.5 degrees is thinner than the standard sea-level air.
  EXPECT_NEAR(GPS_INFO.TrueAirspeed, std::sqrt(2 * 51.2 / 1.19), 0.03);
  const CProbeData data = CDevCProbe::GetData();
  EXPECT_NEAR(data.deltaPress, 51.2, 1e-9);
  EXPECT_NEAR(data.absPress, 101325, 1e-9);
  EXPECT_EQ(port.Take(), "") << "a baro altitude is there: no BAROON";
}

TEST_F(CProbe, EdgesOfTheDataSentence) {
  Feed(kLevel);
  // x of exactly 1 (q1 = 1, q3 = -0.5): no attitude, the angles stay.
  Feed("$PCPROBE,T,3E8,0,FE0C,0,0,0,3E8,D7,226,50,200,62F34,\n");
  EXPECT_FALSE(GPS_INFO.MagneticHeadingAvailable);
  EXPECT_FALSE(GPS_INFO.GyroscopeAvailable);
  EXPECT_NEAR(GPS_INFO.MagneticHeading, 180, 1e-9);
  EXPECT_EQ(GPS_INFO.ExtBatt1_Voltage, 1080);

  // No dynamic pressure: the airspeeds stay.
  GPS_INFO.IndicatedAirspeed = 7;
  GPS_INFO.AirspeedAvailable = false;
  Feed("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,0,62F34,\n");
  EXPECT_EQ(GPS_INFO.IndicatedAirspeed, 7);
  EXPECT_FALSE(GPS_INFO.AirspeedAvailable);

  // 115000 Pa (field 460000) is no static pressure: no altitude, the true
  // airspeed from the record's altitude, and the probe asked for its baro
  // once per sentence while the record has none.
  GPS_INFO.BaroAltitudeAvailable = false;
  GPS_INFO.Altitude = 1000;
  port.Take();
  Feed("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,704E0,\n");
  Feed("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,704E0,\n");
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_EQ(port.Take(), "$PCPILOT,C,BAROON\r\n$PCPILOT,C,BAROON\r\n");
  EXPECT_GT(GPS_INFO.TrueAirspeed, GPS_INFO.IndicatedAirspeed * 1.03) << "thinner air at 1000 m";
}

TEST_F(CProbe, OtherSentences) {
  EXPECT_TRUE(Feed("$PCPROBE,COMPASSCALIBRATION\n"));
  EXPECT_TRUE(CDevCProbe::GetData().compassCalOn);
  EXPECT_TRUE(Feed("$PCPROBE,FW,0103\n"));
  EXPECT_FALSE(CDevCProbe::GetData().compassCalOn) << "any other sentence ends it";
  EXPECT_STREQ(CDevCProbe::GetData().version, "1.03");
  EXPECT_TRUE(Feed("$PCPROBE,GYROCALIBRATION,A,14\n"));
  EXPECT_TRUE(Feed("$PCPROBE,NAME,Left wing, tip\n"));
  const std::string log = RunLog();
  EXPECT_NE(log.find("Gyro Calibration : 010d/020d"), std::string::npos);
  EXPECT_NE(log.find("C-Probe Name : Left wing, tip"), std::string::npos);
  EXPECT_FALSE(Feed("$PCPROBE,UNKNOWN,1\n"));
  EXPECT_FALSE(Feed("$PCPROBEX,T,1\n"));
  EXPECT_FALSE(Feed("$PCPROBE\n"));
}

TEST_F(CProbe, Commands) {
  struct Command {
    bool (*op)(PDeviceDescriptor_t);
    const char* sent;
  } commands[] = {
      {CDevCProbe::SetBaroOn, "$PCPILOT,C,BAROON\r\n"},
      {CDevCProbe::SetBaroOff, "$PCPILOT,C,BAROOFF\r\n"},
      {CDevCProbe::GetDeviceName, "$PCPILOT,C,GETNAME\r\n"},
      {CDevCProbe::GetFirmwareVersion, "$PCPILOT,C,GETFW\r\n"},
      {CDevCProbe::SetZeroDeltaPressure, "$PCPILOT,C,CALZERO\r\n"},
      {CDevCProbe::SetCompassCalOn, "$PCPILOT,C,COMPCALON\r\n"},
      {CDevCProbe::SetCompassCalOff, "$PCPILOT,C,COMPCALOFF\r\n"},
      {CDevCProbe::SetCalGyro, "$PCPILOT,C,CALGYRO\r\n"},
  };
  for (const Command& c : commands) {
    EXPECT_TRUE(c.op(d));
    EXPECT_EQ(port.Take(), c.sent);
  }
  EXPECT_FALSE(CDevCProbe::SetDeviceName(d, "sixteen-letters!"));
  EXPECT_EQ(port.Take(), "");
  EXPECT_TRUE(CDevCProbe::SetDeviceName(d, "fifteen-letters"));
  EXPECT_EQ(port.Take(), "$PCPILOT,C,SET,fifteen-letters\r\n$PCPILOT,C,GETNAME\r\n");
}

TEST_F(CProbe, ConfigIsForTheOpenedSlotOnly) {
  EXPECT_EQ(CDevCProbe::OpenedDevice(), d);
  EXPECT_FALSE(d->Config(&DeviceList[1]));
  EXPECT_NE(RunLog().find("C-Probe Config : Invalide device descriptor"), std::string::npos);
  d->Close(d);
  EXPECT_EQ(CDevCProbe::OpenedDevice(), nullptr);
  EXPECT_FALSE(d->Config(d));
}

// The GPSBip slot runs the C-Probe parser on its own receive thread while a
// C-Probe slot is opened and closed on the main thread: the data lock stays.
TEST_F(CProbe, OpeningAndClosingNeverTakesTheLockFromAnotherParser) {
  d->Close(d);
  DeviceDescriptor_t& bip = DeviceList[1];
  bip.InitStruct(1);
  const DeviceDriver_t* gpsBip = devFindDriver("GPSBip");
  ASSERT_NE(gpsBip, nullptr);
  devInstall(&bip, *gpsBip);
  std::atomic<bool> stop{false};
  std::atomic<int> parsed{0};
  std::thread receiver([&] {
    NMEA_INFO info{};
    while (!stop) {
      ScopeLock lock(CritSec_FlightData);
      bip.ParseNMEA(&bip, kLevel.c_str(), &info);
      ++parsed;
    }
  });
  for (int i = 0; i < 2000 || parsed < 500; ++i) {
    d->Open(d);
    (void)CDevCProbe::GetData();
    d->Close(d);
  }
  stop = true;
  receiver.join();
  EXPECT_NEAR(CDevCProbe::GetData().absPress, 101325, 1e-9);
}

class BlueFly : public DriverTest {
protected:
  PDeviceDescriptor_t d = nullptr;
};

TEST_F(BlueFly, TheSettingsRequestGoesOutOnTheTenthLineOnce) {
  d = Install("BlueFlyVario");
  const std::string line = Line("ZVXEX1,101325,99999,150,21,1087");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_TRUE(Feed(line));
    EXPECT_EQ(port.Take(), "") << i;
  }
  Feed(line);
  EXPECT_EQ(port.Take(), std::string("$BST*\0", 6));
  for (int i = 0; i < 30; ++i) Feed(line);
  EXPECT_EQ(port.Take(), "");
  EXPECT_NEAR(GPS_INFO.Vario, 1.5, 1e-9) << "the lines are read as ZVXEX1";
  EXPECT_TRUE(Feed("_BAT A\n")) << "and as FlyNet";

  // A port that refuses the request is asked again after eight more lines.
  d->Open(d);
  port.refuse = true;
  for (int i = 0; i < 10; ++i) Feed(line);
  port.refuse = false;
  for (int i = 0; i < 8; ++i) Feed(line);
  EXPECT_EQ(port.Take(), "");
  Feed(line);
  EXPECT_EQ(port.Take(), std::string("$BST*\0", 6));
}

TEST_F(BlueFly, OpenReadsTheHardwareVersionWithinTheBytesRead) {
  port.toRead = "BFV 7";  // no line end; the buffer held digits before
  port.staleTail = true;
  d = Install("BlueFlyVario");
  EXPECT_EQ(BlueFlyParameters(d).HardwareVersion(), 7);
  EXPECT_EQ(BlueFlyParameters(d).Parameters().size(), 17u);
  port.toRead = "BFV 9\nBST BFK\n";
  d->Open(d);
  EXPECT_EQ(BlueFlyParameters(d).HardwareVersion(), 9);
  port.toRead = "$GPGGA";
  d->Open(d);
  EXPECT_EQ(BlueFlyParameters(d).HardwareVersion(), 9) << "kept when the variometer does not say";
  d->Close(d);
  EXPECT_TRUE(BlueFlyParameters(d).Parameters().empty());
}

TEST_F(BlueFly, KeysAndValuesGoInStep) {
  d = Install("BlueFlyVario");
  EXPECT_TRUE(Feed("BFV 8\n"));
  EXPECT_EQ(BlueFlyParameters(d).HardwareVersion(), 8);
  EXPECT_FALSE(BlueFlyConfig(d)) << "no settings reported yet: no dialog";
  EXPECT_TRUE(Feed("BST BFK BFL XYZ BQH BOF\n"));
  EXPECT_FALSE(BlueFlyParameters(d)) << "codes without values";
  // The first value stands before the codes; fewer values than codes.
  EXPECT_TRUE(Feed("SET 0 100 20 5 21325\n"));
  const CHardwareParameters p = BlueFlyParameters(d);
  EXPECT_TRUE(p);
  EXPECT_EQ(p.GetParameter("BFK").Value(), "100");
  EXPECT_EQ(p.GetParameter("BFL").Value(), "20");
  EXPECT_EQ(p.GetParameter("BQH").Value(), "21325");
  EXPECT_EQ(p.GetParameter("BOF").Value(), "") << "no value left for it";
  EXPECT_EQ(p.GetParameter("XYZ").Code(), "") << "a code the driver does not know";

  // What the dialog shows of them.
  EXPECT_EQ(p.GetParameter("BQH").ValueInt(), 101325);
  EXPECT_NEAR(p.GetParameter("BFL").ValueDouble(), 0.20, 1e-12);
  EXPECT_NEAR(p.GetParameter("BFK").ValueDouble(), 0.1, 1e-12);
  EXPECT_EQ(p.GetParameter("BQH").Max(), 65535 + 80000);

  EXPECT_FALSE(Feed("XYZ 1\n"));
}

// A scripted variometer: it tells its hardware version first, then sends its
// data; the request on the tenth line brings its codes and values.
TEST_F(BlueFly, AScriptedVarioReportsItsSettingsOnRequest) {
  d = Install("BlueFlyVario");
  int requests = 0;
  port.peer = [&requests](const std::string& w) {
    if (w != std::string("$BST*\0", 6)) return std::string();
    ++requests;
    return std::string("BST BFL BQH BOM\r\nSET 0 25 21325 1\r\n");
  };
  port.Send("BFV 8\r\n");
  for (int i = 0; i < 8; ++i) port.Send(commtest::Sentence("ZVXEX1,999999,99999,150,99,999"));
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(BlueFlyParameters(d));
  port.Send(commtest::Sentence("ZVXEX1,999999,99999,150,99,999"));
  EXPECT_EQ(requests, 1);
  const CHardwareParameters p = BlueFlyParameters(d);
  EXPECT_TRUE(p);
  EXPECT_EQ(p.HardwareVersion(), 8);
  EXPECT_EQ(p.GetParameter("BFL").Value(), "25");
  EXPECT_EQ(p.GetParameter("BQH").Value(), "21325");
  EXPECT_EQ(p.GetParameter("BOM").Value(), "1");
  for (int i = 0; i < 20; ++i) port.Send(commtest::Sentence("ZVXEX1,999999,99999,150,99,999"));
  EXPECT_EQ(requests, 1);
}

// Open and Close change the settings on the main thread while the receive
// thread writes them from the lines: the settings have a lock of their own.
TEST_F(BlueFly, OpenAndCloseWhileLinesArrive) {
  d = Install("BlueFlyVario");
  std::atomic<bool> stop{false};
  std::atomic<int> parsed{0};
  std::thread receiver([&] {
    NMEA_INFO info{};
    while (!stop) {
      ScopeLock lock(CritSec_FlightData);
      BlueFlyVarioParseNMEA(d, "BST BFL BFK BQH\n", &info);
      BlueFlyVarioParseNMEA(d, "SET 0 20 100 21325\n", &info);
      ++parsed;
    }
  });
  for (int i = 0; i < 500 || parsed < 500; ++i) {
    d->Open(d);
    (void)BlueFlyParameters(d).GetParameter("BFL").Value();
    BlueFlyUpdateDevice(d, "BFK", 120);
    d->Close(d);
  }
  stop = true;
  receiver.join();
  d->Open(d);
  BlueFlyVarioParseNMEA(d, "BST BFL BFK BQH\n", &GPS_INFO);
  BlueFlyVarioParseNMEA(d, "SET 0 20 100 21325\n", &GPS_INFO);
  EXPECT_EQ(BlueFlyParameters(d).GetParameter("BFL").Value(), "20");
}

}  // namespace
