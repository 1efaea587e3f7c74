// What the eight LX drivers read from the family's sentences.
#include <cmath>
#include <optional>

#include "LXTestSupport.h"
#include "lib/math/Atmosphere.h"

namespace {

using lxtest::LXTest;

constexpr const char* kAllDrivers[] = {"LX",   "LX16xx",   "LX MiniMap", "LX Colibri/Nano",
                                       "LXV7", "LXV7_EXP", "LXV7 easy",  "LX Nano 3"};

class Sentences : public LXTest {};

TEST_F(Sentences, RegisterRowsAndOperations) {
  struct Row {
    const char* name;
    unsigned flags;
    bool logger, declares, puts, directLink, open;
  } rows[] = {
      {"LX", 29, false, false, false, false, false},
      {"LX16xx", 29, false, false, true, true, false},
      {"LX MiniMap", 29, true, true, true, false, true},
      {"LX Colibri/Nano", 31, true, true, false, false, false},
      {"LXV7", 29, false, false, true, true, false},
      {"LXV7_EXP", 29, false, false, true, true, false},
      {"LXV7 easy", 29, false, false, false, false, false},
      {"LX Nano 3", 31, true, true, false, false, false},
  };
  for (const Row& r : rows) {
    int found = 0;
    for (int i = 0; i < DeviceRegisterCount; ++i) {
      if (std::strcmp(DeviceRegister[i]->Name, r.name) == 0) {
        // Counts on instead of stopping at the first match, so that a name registered twice shows
        // as 2.
        ++found;
        EXPECT_EQ(DeviceRegister[i]->Flags, r.flags) << r.name;
      }
    }
    EXPECT_EQ(found, 1) << r.name;
    // A slot that ran another driver before keeps none of its operations.
    DeviceList[0].Config = [](PDeviceDescriptor_t) { return true; };
    DeviceList[0].PutQNH = [](PDeviceDescriptor_t, double) { return true; };
    PDeviceDescriptor_t d = Install(r.name);
    EXPECT_STREQ(d->Name, r.name);
    EXPECT_NE(d->ParseNMEA, nullptr) << r.name;
    EXPECT_TRUE(devAnswers(d->LinkTimeout, d)) << r.name;
    EXPECT_TRUE(devAnswers(d->IsGPSSource, d)) << r.name;
    EXPECT_TRUE(devAnswers(d->IsBaroSource, d)) << r.name;
    EXPECT_EQ(devAnswers(d->IsLogger, d), r.logger) << r.name;
    EXPECT_EQ(d->Declare != nullptr, r.declares) << r.name;
    EXPECT_EQ(d->PutMacCready != nullptr && d->PutBugs != nullptr && d->PutBallast != nullptr, r.puts) << r.name;
    EXPECT_EQ(d->DirectLink != nullptr, r.directLink) << r.name;
    EXPECT_EQ(d->Open != nullptr, r.open) << r.name;
    EXPECT_EQ(d->PutQNH != nullptr, r.open) << r.name;  // the MiniMap only
    // Null in all rows although the slot was given a Config just before Install. Together with
    // PutQNH this shows that Install clears what the driver does not set itself.
    EXPECT_EQ(d->Config, nullptr) << r.name;
    EXPECT_EQ(d->Close, nullptr) << r.name;
    EXPECT_EQ(d->OnSysTicker, nullptr) << r.name;
  }
}

// Fields: 1 airspeed km/h, 2 pressure altitude, 3 (LX16xx, MiniMap) or 8 (LX)
// vertical speed, 9 heading, 10 and 11 wind.
TEST_F(Sentences, LXWP0PerDriver) {
  // A heading or windSpeed without a value means the driver must not offer it, even where the line
  // carries one: the LX16xx row ending in 181,270,36 expects neither.
  struct Case {
    const char* driver;
    const char* body;
    double vario;
    bool varioAvailable;  // it was true before the line
    std::optional<double> heading;
    std::optional<double> windSpeed;
    bool baro;
  } cases[] = {
      {"LX", "LXWP0,Y,108.0,1000,1.2,,,,,,,,", 0, true, {}, {}, true},
      {"LX16xx", "LXWP0,Y,108.0,1000,1.2,,,,,,,,", 1.2, true, {}, {}, true},
      {"LX16xx", "LXWP0,Y,108.0,1000,,,,,,,,,", 0, false, {}, {}, true},
      {"LX MiniMap", "LXWP0,Y,108.0,1000,1.2,,,,,,,,", 1.2, true, {}, {}, false},
      {"LX", "LXWP0,Y,108.0,1000,1.2,,,,,2.5,181,270,36", 2.5, true, 181, 10, true},
      {"LX Colibri/Nano", "LXWP0,Y,108.0,1000,1.2,,,,,2.5,181,270,36", 2.5, true, 181, 10, true},
      {"LX Nano 3", "LXWP0,Y,108.0,1000,1.2,,,,,2.5,181,270,36", 2.5, true, 181, 10, true},
      {"LX MiniMap", "LXWP0,Y,108.0,1000,1.2,,,,,2.5,181,270,36", 1.2, true, {}, 36, false},
      {"LX16xx", "LXWP0,Y,108.0,1000,1.2,,,,,2.5,181,270,36", 1.2, true, {}, {}, true},
      // No altitude is no altitude of 0 m.
      {"LX", "LXWP0,Y,108.0,,1.2,,,,,,,,", 0, true, {}, {}, false},
      {"LX16xx", "LXWP0,Y,108.0,,1.2,,,,,,,,", 1.2, true, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + c.body);
    GPS_INFO = NMEA_INFO{};
    // These starting values tell an untouched field from a written one. "LX" without field 8
    // leaves VarioAvailable true and Vario at 0, while LX16xx with an empty field 3 sets it to
    // false. A heading still at 90 means that the driver wrote none.
    GPS_INFO.VarioAvailable = true;
    GPS_INFO.MagneticHeading = 90;
    Install(c.driver);
    ASSERT_TRUE(Feed(c.body));
    // The sentence carries km/h and the program holds m/s: 108 / 3.6 = 30.
    EXPECT_DOUBLE_EQ(GPS_INFO.TrueAirspeed, 30);
    EXPECT_TRUE(GPS_INFO.AirspeedAvailable);
    // The density ratio is taken at 1000 m when the line gives that altitude and at 0 m when the
    // field is empty. An indicated airspeed therefore comes out even where no baro altitude is
    // offered.
    const bool altitude = std::string(c.body).find(",108.0,1000,") != std::string::npos;
    EXPECT_DOUBLE_EQ(GPS_INFO.IndicatedAirspeed, 30 / AirDensityRatio(altitude ? 1000 : 0));
    EXPECT_DOUBLE_EQ(GPS_INFO.Vario, c.vario);
    EXPECT_EQ(GPS_INFO.VarioAvailable, c.varioAvailable);
    EXPECT_EQ(GPS_INFO.MagneticHeadingAvailable, c.heading.has_value());
    EXPECT_DOUBLE_EQ(GPS_INFO.MagneticHeading, c.heading.value_or(90));
    EXPECT_EQ(GPS_INFO.ExternalWindAvailable, c.windSpeed.has_value());
    if (c.windSpeed) {
      // The LX, Colibri and Nano 3 rows turn 36 km/h into 10 m/s; the MiniMap row expects the 36
      // as it stands.
      EXPECT_DOUBLE_EQ(GPS_INFO.ExternalWindSpeed, *c.windSpeed);
      EXPECT_DOUBLE_EQ(GPS_INFO.ExternalWindDirection, 270);
    }
    EXPECT_EQ(GPS_INFO.BaroAltitudeAvailable, c.baro);
    if (c.baro) {
      EXPECT_NEAR(GPS_INFO.BaroAltitude, 1000, 0.2);
    }
  }
}

TEST_F(Sentences, LX16xxIgnoresItsAltitudesAfterAQNHChange) {
  Install("LX16xx");
  ASSERT_TRUE(Feed("LXWP0,Y,0,1000,0,,,,,,,,"));
  // The rate request sends the QNH as an elevation offset...
  QFEAltitudeOffset = 400;
  // False leaves the fix to the generic parser, yet the line still sets off the driver's requests.
  EXPECT_FALSE(Feed("GPGGA,120000,4800.000,N,01000.000,E,1,8,1,500,M,48,M,,"));
  // The value is the wanted elevation minus the last altitude, in feet: 400 - 1000 = -600 m, about
  // -1968.5 ft, sent as -1968. The LXWP0 fed first supplies the 1000.
  EXPECT_EQ(port.Sentences("$PFLX3"), std::vector<std::string>{commtest::Sentence("PFLX3,-1968,,,,,,,,,,,,")});
  // ... and the next five altitudes are still the old setting's.
  for (int k = 0; k < 5; ++k) {
    // The sentence is claimed as usual, but its 2000 is dropped and BaroAltitude stays at the old
    // value. The sixth one is the first to be taken, converted with the QNH.
    ASSERT_TRUE(Feed("LXWP0,Y,0,2000,0,,,,,,,,"));
    EXPECT_NEAR(GPS_INFO.BaroAltitude, 1000, 0.2) << k;
  }
  ASSERT_TRUE(Feed("LXWP0,Y,0,2000,0,,,,,,,,"));
  EXPECT_NEAR(GPS_INFO.BaroAltitude, QNEAltitudeToQNHAltitude(2000), 1e-9);
}

TEST_F(Sentences, LX16xxBatteryAndSilentSentences) {
  Install("LX16xx");
  EXPECT_TRUE(Feed("LXWP4,a,b,c,d,e,f,g,h,i,12.6"));
  EXPECT_DOUBLE_EQ(GPS_INFO.ExtBatt1_Voltage, 12.6);
  // An empty tenth field keeps the last voltage instead of storing 0.
  EXPECT_TRUE(Feed("LXWP4,a,b,c,d,e,f,g,h,i,"));
  EXPECT_DOUBLE_EQ(GPS_INFO.ExtBatt1_Voltage, 12.6);
  // True means that the sentence is claimed, not that a value was stored. LXWP5 is left unclaimed
  // here, whereas "LXV7 easy" claims it.
  EXPECT_TRUE(Feed("LXWP3,0,1"));
  EXPECT_FALSE(Feed("LXWP5,0,1"));
  EXPECT_FALSE(Feed("GPRMC,120000,A,4800.000,N,01000.000,E,0,0,010124,,"));
}

TEST_F(Sentences, WrongChecksumIsRefusedByEveryDriverWhileChecked) {
  for (const char* driver : kAllDrivers) {
    SCOPED_TRACE(driver);
    Install(driver);
    // True for "LXV7" and "LXV7_EXP" but not for "LXV7 easy". Index 4 is read only after four
    // characters have matched, so it is at most the terminator and never lies beyond a short name
    // such as "LX".
    const bool v7 = std::strncmp(driver, "LXV7", 4) == 0 && driver[4] != ' ';
    std::string line = lxtest::Line(v7 ? "PLXVS,20.5,0,12.5" : "LXWP3,0,1");
    // One character follows the check value, hence size() - 2. A 0 becomes 1 and any other digit
    // becomes 0, so the digit is sure to change.
    line[line.size() - 2] = line[line.size() - 2] == '0' ? '1' : '0';  // the check value's last digit
    CheckSum = true;
    EXPECT_FALSE(FeedRaw(line));
    CheckSum = false;
    EXPECT_TRUE(FeedRaw(line));
    // The checksum is off here, so it is the null in place of the data that makes the parser
    // return false.
    EXPECT_FALSE(DeviceList[0].ParseNMEA(&DeviceList[0], line.c_str(), nullptr));
  }
}

TEST_F(Sentences, V7FastDataAndTheVarioSwitch) {
  for (const char* driver : {"LXV7", "LXV7_EXP"}) {
    SCOPED_TRACE(driver);
    GPS_INFO = NMEA_INFO{};
    // These switches are globals: without the reset the second driver would start with what the
    // first one left in them.
    ExternalTriggerCruise = ExternalTriggerCircling = EnableExternalTriggerCruise = false;
    Install(driver);
    ASSERT_TRUE(Feed("PLXVF,1234,0.1,-0.2,1.05,1.5,25.0,1500,1.0"));
    EXPECT_TRUE(GPS_INFO.AccelerationAvailable);
    EXPECT_DOUBLE_EQ(GPS_INFO.AccelY, -0.2);
    EXPECT_DOUBLE_EQ(GPS_INFO.AccelZ, 1.05);
    EXPECT_DOUBLE_EQ(GPS_INFO.IndicatedAirspeed, 25);
    // The reverse of LXWP0: this sentence carries the indicated airspeed, already in m/s, and the
    // true one is derived with the density ratio at 1500 m.
    EXPECT_DOUBLE_EQ(GPS_INFO.TrueAirspeed, 25 * AirDensityRatio(1500));
    EXPECT_NEAR(GPS_INFO.BaroAltitude, QNEAltitudeToQNHAltitude(1500), 1e-9);
    EXPECT_DOUBLE_EQ(GPS_INFO.Vario, 1.5);
    EXPECT_TRUE(GPS_INFO.VarioAvailable);
    // A last field of 1.0 stands for cruise and also enables the external trigger; 0.0 stands for
    // circling.
    EXPECT_TRUE(EnableExternalTriggerCruise);
    EXPECT_TRUE(ExternalTriggerCruise);
    EXPECT_FALSE(ExternalTriggerCircling);
    // The pilot switches by hand; the same switch state changes nothing.
    ExternalTriggerCruise = false;
    ExternalTriggerCircling = true;
    // The switch acts when its value differs from the line before, not by its level. Otherwise the
    // repeated 1.0 would undo the pilot's choice with each sentence.
    ASSERT_TRUE(Feed("PLXVF,1235,0.1,-0.2,1.05,1.5,25.0,1500,1.0"));
    EXPECT_FALSE(ExternalTriggerCruise);
    // One acceleration missing: all three read, none available.
    GPS_INFO.AccelerationAvailable = false;
    ASSERT_TRUE(Feed("PLXVF,1236,0.1,-0.2,,1.5,25.0,1500,0.0"));
    EXPECT_FALSE(GPS_INFO.AccelerationAvailable);
    // The missing value reads as 0 and does not keep the 1.05 of the earlier lines.
    EXPECT_DOUBLE_EQ(GPS_INFO.AccelZ, 0);
    EXPECT_TRUE(ExternalTriggerCircling);
    EXPECT_FALSE(ExternalTriggerCruise);
  }
}

TEST_F(Sentences, V7EasyReadsAirDataOnlyAndSendsNothing) {
  Install("LXV7 easy");
  ASSERT_TRUE(Feed("PLXVF,1234,0.1,-0.2,1.05,1.5,25.0,1500,1.0"));
  EXPECT_FALSE(GPS_INFO.AccelerationAvailable);
  EXPECT_FALSE(EnableExternalTriggerCruise);
  EXPECT_DOUBLE_EQ(GPS_INFO.Vario, 1.5);
  EXPECT_DOUBLE_EQ(GPS_INFO.TrueAirspeed, 25 * AirDensityRatio(1500));
  // All six are claimed but their values are ignored: LXWP2 carries a MacCready of 1.5, and
  // MACCREADY is still 0 below.
  for (const char* body : {"PLXV0,BRGPS,W,2", "LXWP0,Y,100,1000,1", "LXWP2,1.5,1.0,10", "LXWP3,0", "LXWP4,1",
                           "LXWP5,1"}) {
    EXPECT_TRUE(Feed(body)) << body;
  }
  EXPECT_FALSE(Feed("GPGGA,120000,4800.000,N,01000.000,E,1,8,1,500,M,48,M,,"));
  EXPECT_DOUBLE_EQ(MACCREADY, 0);
  EXPECT_TRUE(port.writes.empty());
}

TEST_F(Sentences, V7SlowData) {
  for (const char* driver : {"LXV7", "LXV7_EXP", "LXV7 easy"}) {
    GPS_INFO = NMEA_INFO{};
    Install(driver);
    ASSERT_TRUE(Feed("PLXVS,21.5,0,12.4"));
    EXPECT_DOUBLE_EQ(GPS_INFO.OutsideAirTemperature, 21.5) << driver;
    EXPECT_TRUE(GPS_INFO.TemperatureAvailable) << driver;
    EXPECT_DOUBLE_EQ(GPS_INFO.ExtBatt1_Voltage, 12.4) << driver;
    ASSERT_TRUE(Feed("PLXVS,,0,"));
    EXPECT_DOUBLE_EQ(GPS_INFO.ExtBatt1_Voltage, 12.4) << driver;
  }
}

TEST_F(Sentences, IdentityIsTakenAtMostFiveTimesPerDriver) {
  PDeviceDescriptor_t d = Install("LX");
  ASSERT_TRUE(Feed("LXWP1,LX5000,1201,5.12,3.1"));
  EXPECT_STREQ(d->Name, "LX5000");
  EXPECT_EQ(GPS_INFO.SerialNumber, 1201);
  EXPECT_DOUBLE_EQ(GPS_INFO.SoftwareVer, 5.12);
  // The hardware version is stored as a whole number of tenths: 3.1 becomes 31.
  EXPECT_EQ(GPS_INFO.HardwareId, 31);
  EXPECT_NE(RunLog().find("LX5000 Serial Number 1201"), std::string::npos);
  // While the record holds the serial number last read, identities are
  // ignored, and not counted.
  ASSERT_TRUE(Feed("LXWP1,Other,1301,6,4"));
  EXPECT_STREQ(d->Name, "LX5000");
  EXPECT_EQ(GPS_INFO.SerialNumber, 1201);
  // A name of 32 characters is logged but does not rename the slot.
  GPS_INFO.SerialNumber = 0;
  ASSERT_TRUE(Feed("LXWP1,ABCDEFGHIJKLMNOPQRSTUVWXYZ012345,1202,5,3"));
  EXPECT_STREQ(d->Name, "LX5000");
  EXPECT_EQ(GPS_INFO.SerialNumber, 1202);
  EXPECT_NE(RunLog().find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), std::string::npos);
  // The third to fifth identities taken: LX5000 was the first, and the 32-character name counted
  // as the second although it renamed nothing.
  for (int serial = 1203; serial <= 1205; ++serial) {
    GPS_INFO.SerialNumber = 0;
    ASSERT_TRUE(Feed("LXWP1,LX" + std::to_string(serial) + "," + std::to_string(serial) + ",5,3"));
  }
  EXPECT_EQ(GPS_INFO.SerialNumber, 1205);
  EXPECT_STREQ(d->Name, "LX1205");
  GPS_INFO.SerialNumber = 0;
  // Still claimed, but a SerialNumber that stays 0 shows that nothing was read from it.
  ASSERT_TRUE(Feed("LXWP1,Sixth,1206,5,3"));  // the sixth
  EXPECT_EQ(GPS_INFO.SerialNumber, 0);
  EXPECT_STREQ(d->Name, "LX1205");
  // Another driver counts for itself.
  Install("LX16xx");
  ASSERT_TRUE(Feed("LXWP1,LX1606,1606,2,1"));
  EXPECT_EQ(GPS_INFO.SerialNumber, 1606);
}

TEST_F(Sentences, LXTakesTheMacCready) {
  Install("LX");
  ASSERT_TRUE(Feed("LXWP2,1.7,1.0,10"));
  EXPECT_DOUBLE_EQ(MACCREADY, 1.7);
  EXPECT_DOUBLE_EQ(GPS_INFO.MacReady, 1.7);
  // A MacCready above the limit is cut to it, not refused: 15 becomes 12.
  ASSERT_TRUE(Feed("LXWP2,15,1.0,10"));
  EXPECT_DOUBLE_EQ(MACCREADY, 12);
  EXPECT_TRUE(port.writes.empty());  // "LX" sends nothing
}

// A damaged number is no reading.
TEST_F(Sentences, NumbersThatAreNoNumbers) {
  Install("LX16xx");
  // Starting from 5 shows that a bad airspeed is replaced by 0 and does not keep the old value.
  GPS_INFO.TrueAirspeed = 5;
  // Three kinds of bad number: nan as airspeed, inf as altitude, and 1e999, which overflows a
  // double, as vertical speed.
  ASSERT_TRUE(Feed("LXWP0,Y,nan,inf,1e999,,,,,,,,"));
  EXPECT_DOUBLE_EQ(GPS_INFO.TrueAirspeed, 0);
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_FALSE(GPS_INFO.VarioAvailable);
  // Like a missing altitude, an infinite one must not reach the density ratio by which the
  // airspeed is divided.
  EXPECT_TRUE(std::isfinite(GPS_INFO.IndicatedAirspeed));
}

}  // namespace
