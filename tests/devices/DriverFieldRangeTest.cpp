// Damaged numbers from an instrument: every reading driver gets each of its
// sentences once whole and then with one field at a time replaced by a NaN,
// an infinity, a number beyond double or int range or a huge one, with a
// valid checksum. Nothing of that may reach the flight record as a
// non-finite or off-range number, the settings it sets, or a sentence the
// driver sends back.
#include <cmath>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "core/Settings.h"
#include "devices/PolarLink.h"
#include "lx/LXTestSupport.h"

namespace {

using drivertest::DriverTest;
using drivertest::Line;

// One sample of each sentence the drivers read, as instruments send them.
const std::vector<std::string> kSamples = {
    "FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100",
    "FLYSEN,010120,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100",
    "LXWP0,Y,108,1000,2.5,,,,,,,270,36",
    "LXWP1,Condor,1,2",
    "LXWP2,1.5,1.0,0,2.1,-3.5,2.2,50",
    "LXWP3,100,1,2",
    "PFLX2,1.5,1.10,10,2.1,-3.5,2.2,50",
    "PFLX3,10.00,,,,,,,,,,,,",
    "PFLX4,,,,12345.68,0,,,,,",
    "PBB50,58.32,3.888,1.944,2500,0,0,0,15",
    "PGCS,1,0EC0,FFF6,0C6E,02",
    "PCAIB,1,2",
    "PCAID,N,500,0,0",
    "PDGFTL1,1000,1000,150,12,90,0,0,0,1250,1180",
    "PEYI,-12.5,3.25,0,0,0,0.1,0.2,0.98,0,0,271.5,0",
    "PGRMZ,1000,F,2",
    "PILC,PDA1,1000,1.5,270,36,1",
    "PILC,SET,1013.25",
    "PITV3,10.5,-2.5,123.4,25",
    "PITV4,1.5,0.5,0,1234",
    "PITV5,10,270,0,0,0,1.5",
    "PWES0,22,15,0,12,0,0,1000,1000,900,950,125,215",
    "PWES1,0,15,0,0,0,0,352,5",
    "PWES2,60,1234,3,105",
    "PZAN1,1000",
    "PZAN2,108,10150",
    "PZAN3,,,,270,36,A",
    "PZAN4,1.5",
    "VARIO,898.75,15,3.9,4.1,2",
    "VMVABD,0545,0,1000,0,1.5,0,0,0,90",
    "XCTRC,2015,1,5,16,34,33,36,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93,98",
    "ZVXEX1,101325,99999,150,21,1087",
    "PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,62F34,C",
    "PFMNAV,123456,4807.038,N,01131.000,E,545,1000,1.5,84,225",
    "PLXVF,1234,0.1,-0.2,1.05,1.5,25.0,1500,1.0",
    "PLXVS,20,0,12",
    "PLXV0,QNH,W,101325",
    "PLXV0,BRGPS,W,4",
    "GPWIN,,,12345",
    "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
    "PFLAU,3,1,2,1,0,,0,,",
    "PFLAA,0,100,-150,20,2,DD1234,180,,25,1.5,1",
};

// What a damaged field can hold.
const std::vector<std::string> kDamaged = {"nan", "inf", "-inf", "1e400", "1e300", "-1e300",
                                           "2147483648", "-99999999999", "19000.000", "FFFFFFFFFF"};

std::vector<std::string> SplitFields(const std::string& body) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = body.find(',', start);
    fields.push_back(body.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string Join(const std::vector<std::string>& fields) {
  std::string s;
  for (size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
  return s;
}

struct Bound {
  const char* name;
  double value;
  double limit;  // |value| <= limit
};

// Every number of the record that a driver writes, with the largest a real
// instrument can give.
std::vector<Bound> RecordBounds(const NMEA_INFO& i) {
  constexpr double big = 1e6;
  std::vector<Bound> b = {
      {"Latitude", i.Latitude, 90},
      {"Longitude", i.Longitude, 180},
      {"TrackBearing", i.TrackBearing, 360},
      {"Speed", i.Speed, big},
      {"Altitude", i.Altitude, big},
      {"Time", i.Time, 1e9},
      {"IndicatedAirspeed", i.IndicatedAirspeed, big},
      {"TrueAirspeed", i.TrueAirspeed, big},
      {"BaroAltitude", i.BaroAltitude, big},
      {"MacReady", i.MacReady, big},
      {"ExternalWindSpeed", i.ExternalWindSpeed, big},
      {"ExternalWindDirection", i.ExternalWindDirection, 360},
      {"Vario", i.Vario, big},
      {"NettoVario", i.NettoVario, big},
      {"Ballast", i.Ballast, big},
      {"Bugs", i.Bugs, big},
      {"AccelX", i.AccelX, big},
      {"AccelY", i.AccelY, big},
      {"AccelZ", i.AccelZ, big},
      {"OutsideAirTemperature", i.OutsideAirTemperature, big},
      {"RelativeHumidity", i.RelativeHumidity, big},
      {"ExtBatt1_Voltage", i.ExtBatt1_Voltage, big},
      {"ExtBatt2_Voltage", i.ExtBatt2_Voltage, big},
      {"FLARM_SW_Version", i.FLARM_SW_Version, big},
      {"FLARM_HW_Version", i.FLARM_HW_Version, big},
      {"SoftwareVer", i.SoftwareVer, big},
      {"MagneticHeading", i.MagneticHeading, 360},
      {"Pitch", i.Pitch, big},
      {"Roll", i.Roll, big},
      {"MACCREADY", MACCREADY, big},
      {"BALLAST", BALLAST, big},
      {"BUGS", BUGS, big},
      {"QNH", QNH, big},
      {"QFEAltitudeOffset", QFEAltitudeOffset, big},
      {"wing loading", DeviceWingLoading(), 300},
  };
  for (const FLARM_TRAFFIC& t : i.FLARM_Traffic) {
    for (double v : {t.Latitude, t.Longitude, t.TrackBearing, t.Speed, t.Altitude, t.TurnRate, t.ClimbRate,
                     t.RelativeNorth, t.RelativeEast, t.RelativeAltitude, t.Time_Fix, t.Average30s}) {
      b.push_back({"FLARM traffic", v, 1e9});
    }
  }
  return b;
}

class DriverFieldRange : public DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    DeviceSetWingLoading(0);
  }
  void TearDown() override {
    DriverTest::TearDown();
    DeviceSetWingLoading(0);
  }
  // Fails naming the driver, the line and every number out of its range.
  void CheckRecord(const std::string& driver, const std::string& line) {
    for (const Bound& b : RecordBounds(GPS_INFO)) {
      const bool ok = std::isfinite(b.value) && std::fabs(b.value) <= b.limit;
      EXPECT_TRUE(ok) << driver << " after " << line << ": " << b.name << " = " << b.value;
    }
    EXPECT_GE(GPS_INFO.SerialNumber, 0) << driver << " after " << line;
    EXPECT_GE(GPS_INFO.HardwareId, 0) << driver << " after " << line;
    const std::string sent = port.Take();
    for (const char* bad : {"nan", "inf", "2147483648", "e+"}) {
      EXPECT_EQ(sent.find(bad), std::string::npos) << driver << " after " << line << " sent " << sent;
    }
  }
};

TEST_F(DriverFieldRange, NoDamagedNumberReachesTheRecordOrTheInstrument) {
  std::vector<std::string> drivers;
  for (int r = 0; r < DeviceRegisterCount; ++r) drivers.emplace_back(DeviceRegister[r]->Name);
  ASSERT_GT(drivers.size(), 30u);
  for (const std::string& driver : drivers) {
    for (const std::string& sample : kSamples) {
      const std::vector<std::string> fields = SplitFields(sample);
      for (size_t f = 1; f < fields.size(); ++f) {
        for (const std::string& damaged : kDamaged) {
          TearDown();
          SetUp();
          Install(driver.c_str());
          // The whole sentence first: a driver that learns a layout or an
          // offset from it has learnt it when the damaged one comes.
          Feed(Line(sample));
          port.Take();
          std::vector<std::string> bad = fields;
          bad[f] = damaged;
          const std::string line = Line(Join(bad));
          Feed(line);
          CheckRecord(driver, line);

        }
      }
    }
  }
}

}  // namespace
