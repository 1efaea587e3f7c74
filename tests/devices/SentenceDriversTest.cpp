// The reading drivers, one table each: the lines a slot of the driver
// receives, what the dispatch answers for the last one, and the record
// fields after them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "comm/NMEAChecksum.h"
#include "core/RuntimeLog.h"
#include "devices/DevFlymaster.h"
#include "devices/DevGPSBip.h"
#include "devices/VolksloggerPGCS.h"
#include "lib/math/Atmosphere.h"

namespace {

using drivertest::DriverTest;
using drivertest::Line;
using drivertest::StandardAltitude;

// A pointer to member lets one loop check whichever fields a row names, and a field that no row
// names goes unchecked. The three types differ in the field's type; doubles need a tolerance,
// while counts and flags are compared exactly.
struct Value {
  const char* name;
  double NMEA_INFO::*field;
  double want;
  double tolerance;
};
struct Count {
  const char* name;
  int NMEA_INFO::*field;
  int want;
};
struct Flag {
  const char* name;
  bool NMEA_INFO::*field;
  bool want;
};

// The macros use the field's name twice, as the member pointer and as the text printed on failure.
// V allows 1e-6, enough for plain unit conversions; VN takes its own tolerance for values that
// pass through the atmosphere formulas.
#define V(f, v) Value{#f, &NMEA_INFO::f, (v), 1e-6}
#define VN(f, v, t) Value{#f, &NMEA_INFO::f, (v), (t)}
#define N(f, v) Count{#f, &NMEA_INFO::f, (v)}
#define F(f, v) Flag{#f, &NMEA_INFO::f, (v)}

// The members with defaults may be left out of a row, and what is left out is not checked. Several
// lines in one case share one record, which is how a row shows that a later line keeps or clears
// what an earlier one set.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  // False does not mean that the line was useless: some drivers read a line and still pass it on
  // to the generic parser.
  bool taken;  // the dispatch's answer for the last line
  std::vector<Value> values;
  std::vector<Count> counts = {};
  std::vector<Flag> flags = {};
  // Runs after the reset and before the install, so the driver starts with the setting in place.
  std::function<void()> before = nullptr;  // settings for this case
};

// Density ratio of the standard atmosphere at 1000 m (1.225 / 1.1117 kg/m3,
// square root): the factor from indicated to true airspeed there.
constexpr double kRatio1000 = 1.049731;

class SentenceDrivers : public DriverTest {
protected:
  // The fixture is torn down and set up again for every case, since one test runs many of them and
  // a layout or value learnt in one must not reach the next. Only the answer for the last line is
  // compared; the fields are read once all lines are in. The last case's state is left standing
  // for checks after the call.
  void Run(const char* driver, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(driver) + ": " + c.what);
      TearDown();
      SetUp();
      if (c.before) c.before();
      Install(driver);
      bool taken = false;
      for (const std::string& l : c.lines) taken = Feed(l);
      EXPECT_EQ(taken, c.taken);
      for (const Value& v : c.values) EXPECT_NEAR(GPS_INFO.*v.field, v.want, v.tolerance) << v.name;
      for (const Count& n : c.counts) EXPECT_EQ(GPS_INFO.*n.field, n.want) << n.name;
      for (const Flag& f : c.flags) EXPECT_EQ(GPS_INFO.*f.field, f.want) << f.name;
    }
  }
};

// The two layouts differ by one leading date field, which moves every later field by one place.
const std::string kFlysen0 = Line("FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100");
const std::string kFlysen1 =
    Line("FLYSEN,010120,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100");

TEST_F(SentenceDrivers, Flytec) {
  // Both layouts must give these values. Speeds come in tenths of a m/s and the vario in
  // hundredths: 225 is 22.5 and 150 is 1.5. A charge in percent is stored as 1000 plus the
  // percentage, so 55 becomes 1055. 4807.038 is 48 degrees and 7.038 minutes, or 48.1173.
  const std::vector<Value> full = {V(Latitude, 48.1173),    V(Longitude, 11.516666666666667),
                                   V(TrackBearing, 84),     V(Speed, 22.5),
                                   V(Altitude, 545),        VN(BaroAltitude, 1000, 0.5),
                                   V(Vario, 1.5),           V(TrueAirspeed, 30),
                                   VN(IndicatedAirspeed, 30 / kRatio1000, 0.01),
                                   V(OutsideAirTemperature, 21), V(ExtBatt1_Voltage, 1055),
                                   V(ExtBatt2_Voltage, 1100), V(Time, 12 * 3600 + 34 * 60 + 56)};
  // The driver learns the layout from where it finds the status A or V, and X settles nothing. In
  // the shifted case a line without a date is read by the dated layout: the altitude 545 is taken
  // for the speed, 54.5, and the letter A for the altitude, 0. Position fields then fall on N and
  // E, read as 0,0, so the last position stays. A date of zeros or a year of 100 leaves the date
  // unset.
  Run("Flytec/FLYSEN", {
      {"without a date",
       {kFlysen0},
       true,
       full,
       {N(SatellitesUsed, 7), N(Hour, 12), N(Minute, 34), N(Second, 56), N(Year, 0)},
       {F(NAVWarning, false), F(AirspeedAvailable, true), F(VarioAvailable, true), F(TemperatureAvailable, true),
        F(BaroAltitudeAvailable, true)}},
      {"with a date", {kFlysen1}, true, full, {N(Year, 2020), N(Month, 1), N(Day, 1), N(SatellitesUsed, 7)}},
      {"a date of zeros and a year of 100 are ignored",
       {Line("FLYSEN,000000,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100"),
        Line("FLYSEN,0101100,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100")},
       true,
       {},
       {N(Year, 0), N(Month, 0), N(Day, 0)}},
      {"no layout yet: taken, nothing changes",
       {Line("FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,X,07,0,1000,150,300,0,21,0,55,100")},
       true,
       {V(Latitude, 0), V(Vario, 0)},
       {},
       {F(VarioAvailable, false), F(BaroAltitudeAvailable, false)}},
      {"a learnt layout stays: a line of the other layout is read shifted",
       {kFlysen1, kFlysen0},
       true,
       {V(Latitude, 48.1173), V(Speed, 54.5), V(Altitude, 0)}},
      {"status V: no position, the rest is read",
       {Line("FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,V,07,0,1000,150,300,0,21,0,55,100")},
       true,
       {V(Latitude, 0), V(Altitude, 0), V(Vario, 1.5), VN(BaroAltitude, 1000, 0.5)},
       {},
       {F(NAVWarning, true)}},
      {"0,0 keeps the last position; a slow speed keeps the track",
       {kFlysen0, Line("FLYSEN,123457,0000.000,N,00000.000,E,200,5,545,A,07,0,1000,150,300,0,21,0,55,100")},
       true,
       {V(Latitude, 48.1173), V(TrackBearing, 84), V(Speed, 0.5)}},
      {"no satellites: no time, the rest is read",
       {Line("FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,A,00,0,1000,150,300,0,21,0,55,100")},
       true,
       {V(Time, 0), V(Vario, 1.5), VN(BaroAltitude, 1000, 0.5), V(TrueAirspeed, 30), V(ExtBatt1_Voltage, 1055)},
       {N(Hour, 0)}},
      {"a wrong checksum: not taken, the generic parser ignores it",
       {kFlysen0.substr(0, kFlysen0.size() - 3) + "00\n"},
       false,
       {V(Latitude, 0)}},
  });
  // The table ended with a line refused for its checksum, so a good one is fed before looking at
  // the parser's connected state.
  Install("Flytec/FLYSEN");
  Feed(kFlysen0);
  EXPECT_TRUE(DeviceList[0].nmeaParser.connected);
}

TEST_F(SentenceDrivers, GliderInstruments) {
  // Knots are divided by 1.944: 58.32 gives 30 m/s. The fourth field is the square of the
  // indicated airspeed, so 2500 is 50 knots, and a negative square has no root to offer. The
  // altitude in $PGCS is a 16-bit two's complement number: 0064 is 100, FFFF is -1 and 8000 is
  // -32768.
  Run("Borgelt B50", {
      {"knots; the line goes on to the generic parser",
       {Line("PBB50,58.32,3.888,1.944,2500,0,0,0,15")},
       false,
       {V(TrueAirspeed, 30), V(Vario, 2), V(MacReady, 1), VN(IndicatedAirspeed, 50 / 1.944, 1e-9),
        V(OutsideAirTemperature, 15)},
       {},
       {F(AirspeedAvailable, true), F(VarioAvailable, true), F(TemperatureAvailable, true)}},
      {"a wrong checksum is still read", {"$PBB50,58.32,3.888,0,0,0,0,0,15*00\n"}, false, {V(TrueAirspeed, 30)}},
      {"a negative square of the airspeed gives none",
       {Line("PBB50,58.32,3.888,1.944,-2500,0,0,0,15")},
       false,
       {V(IndicatedAirspeed, 0), V(TrueAirspeed, 30)},
       {},
       {F(AirspeedAvailable, false)}},
      {"$PGCS, hexadecimal metres",
       {Line("PGCS,1,0EC0,0064,02")},
       false,
       {VN(BaroAltitude, 100, 0.5)},
       {N(SatellitesUsed, 4)}},
      {"$PGCS FFFF is 1 m below sea level", {Line("PGCS,1,0EC0,FFFF,02")}, false, {VN(BaroAltitude, -1, 1e-6)}},
      {"$PGCS FFF6 is 10 m below sea level", {Line("PGCS,1,0EC0,FFF6,02")}, false, {VN(BaroAltitude, -10, 1e-6)}},
      {"$PGCS 8000 is the lowest value", {Line("PGCS,1,0EC0,8000,02")}, false,
       {VN(BaroAltitude, QNEAltitudeToQNHAltitude(-32768), 1e-6)}},
  });
  // The airspeed here is the indicated one in km/h: 90 gives 25 m/s, and the true airspeed is
  // worked out from it at the baro altitude, 25 * 1.049731 = 26.24. A later line with an empty
  // airspeed withdraws the flag that the first one set.
  Run("Brauniger/Compeo 5030", {
      {"the sentence",
       {Line("VMVABD,0545,0,1000,0,1.5,0,0,0,90")},
       true,
       {V(Altitude, 545), VN(BaroAltitude, 1000, 0.5), V(Vario, 1.5), V(IndicatedAirspeed, 25),
        VN(TrueAirspeed, 25 * kRatio1000, 0.01)},
       {},
       {F(AirspeedAvailable, true), F(VarioAvailable, true)}},
      {"no airspeed field",
       {Line("VMVABD,0545,0,1000,0,1.5,0,0,0,90"), Line("VMVABD,0545,0,1000,0,1.5,0,0,0,")},
       true,
       {},
       {},
       {F(AirspeedAvailable, false)}},
  });
  // Half a turn is added to the wind direction and the result wrapped: 270 becomes 90, and 180
  // becomes 0, not 360. In this sentence 108 km/h is the true airspeed, so the indicated one is
  // derived from it.
  Run("Condor", {
      {"the wind comes from the opposite side",
       {Line("LXWP0,Y,108,1000,2.5,,,,,,,270,36")},
       true,
       {V(TrueAirspeed, 30), VN(IndicatedAirspeed, 30 / kRatio1000, 0.01), VN(BaroAltitude, 1000, 0.5),
        V(Vario, 2.5), V(ExternalWindDirection, 90), V(ExternalWindSpeed, 10)},
       {},
       {F(ExternalWindAvailable, true), F(AirspeedAvailable, true)}},
      {"180 gives 0", {Line("LXWP0,Y,108,1000,2.5,,,,,,,180,36")}, true, {V(ExternalWindDirection, 0)}},
      {"$LXWP1 taken", {Line("LXWP1,Condor,1,2")}, true, {}},
  });
  // Vario comes in hundredths of a m/s, netto in tenths and voltages in hundredths. 3.6 km/h is 1
  // m/s; up to there an airspeed is ignored and the old one stays valid, while an empty field
  // clears the flag. The short sentence brings static pressure in Pa, and its 108 km/h appears as
  // both airspeeds without a density correction. Its empty fields set the airspeeds to 0 and clear
  // the vario, netto and temperature flags.
  Run("Digifly", {
      {"the sentence",
       {Line("PDGFTL1,1000,1000,150,12,90,0,0,0,1250,1180")},
       true,
       {VN(BaroAltitude, 1000, 0.5), V(Vario, 1.5), V(NettoVario, 1.2), V(IndicatedAirspeed, 25),
        VN(TrueAirspeed, 25 * kRatio1000, 0.01), V(ExtBatt1_Voltage, 12.5), V(ExtBatt2_Voltage, 11.8)},
       {},
       {F(NettoVarioAvailable, true), F(AirspeedAvailable, true)}},
      {"3.6 km/h or less leaves the airspeed",
       {Line("PDGFTL1,1000,1000,150,12,90,0,0,0,1250,1180"), Line("PDGFTL1,1000,1000,150,,3.6,0,0,0,1250,1180")},
       true,
       {V(IndicatedAirspeed, 25)},
       {},
       {F(AirspeedAvailable, true), F(NettoVarioAvailable, false)}},
      {"an empty airspeed clears the flag",
       {Line("PDGFTL1,1000,1000,150,12,90,0,0,0,1250,1180"), Line("PDGFTL1,1000,1000,150,12,,0,0,0,1250,1180")},
       true,
       {},
       {},
       {F(AirspeedAvailable, false)}},
      {"the short sentence",
       {Line("D,150,89875,12,108,21")},
       true,
       {V(Vario, 1.5), VN(BaroAltitude, StandardAltitude(89875), 0.5), V(NettoVario, 1.2), V(TrueAirspeed, 30),
        VN(IndicatedAirspeed, 30, 1e-3), V(OutsideAirTemperature, 21)},
       {},
       {F(VarioAvailable, true), F(TemperatureAvailable, true)}},
      {"the short sentence's empty fields",
       {Line("D,150,89875,12,108,21"), Line("D,,,,,")},
       true,
       {V(TrueAirspeed, 0), V(IndicatedAirspeed, 0)},
       {},
       {F(VarioAvailable, false), F(NettoVarioAvailable, false), F(TemperatureAvailable, false)}},
  });
  // The wind direction is used as sent, without the half turn of the Condor. Quality 0 leaves the
  // earlier wind in force; an empty speed withdraws it.
  Run("Ilec SN10", {
      {"the sentence",
       {Line("PILC,PDA1,1000,1.5,270,36,1")},
       true,
       {VN(BaroAltitude, 1000, 0.5), V(Vario, 1.5), V(ExternalWindDirection, 270), V(ExternalWindSpeed, 10)},
       {},
       {F(ExternalWindAvailable, true), F(VarioAvailable, true)}},
      {"a wind of quality 0 keeps the last values",
       {Line("PILC,PDA1,1000,1.5,270,36,1"), Line("PILC,PDA1,1000,1.5,90,72,0")},
       true,
       {V(ExternalWindDirection, 270), V(ExternalWindSpeed, 10)},
       {},
       {F(ExternalWindAvailable, true)}},
      {"no wind speed",
       {Line("PILC,PDA1,1000,1.5,270,36,1"), Line("PILC,PDA1,1000,1.5,,,")},
       true,
       {},
       {},
       {F(ExternalWindAvailable, false)}},
      {"another sub-type is taken", {Line("PILC,XYZ,1")}, true, {}},
  });
  // The vario is sent with an offset of 10000: 10150 is +1.5 m/s and 9850 is -1.5. Line order
  // matters, as $PZAN1 brings the baro altitude from which $PZAN2 derives the indicated airspeed.
  Run("Zander", {
      {"the sentence",
       {Line("PZAN1,1000"), Line("PZAN2,108,10150"), Line("PZAN3,,,,270,36,A")},
       true,
       {VN(BaroAltitude, 1000, 0.5), V(Vario, 1.5), V(TrueAirspeed, 30),
        VN(IndicatedAirspeed, 30 / kRatio1000, 0.01), V(ExternalWindDirection, 270), V(ExternalWindSpeed, 10)},
       {},
       {F(ExternalWindAvailable, true), F(AirspeedAvailable, true)}},
      {"no indicated airspeed without a baro altitude; a wind not A is not taken",
       {Line("PZAN2,108,9850"), Line("PZAN3,,,,270,36,V")},
       true,
       {V(Vario, -1.5), V(IndicatedAirspeed, 0)},
       {},
       {F(ExternalWindAvailable, false)}},
  });
  // The driver reads the altitude from $GPWIN and still answers that it did not take the line. A
  // standard GGA is left to the generic parser, whose answer is then the dispatch's.
  Run("PosiGraph Logger", {
      {"decimetres, rounded; the line goes on", {Line("GPWIN,,,12345")}, false, {VN(BaroAltitude, 1235, 0.5)}},
      {"its GGA reaches the generic parser",
       {Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
       true,
       {V(Latitude, 48.1173)}},
  });
  // The unit letter decides: 3281 ft * 0.3048 is 1000 m as well. An empty altitude must not become
  // 0 m, so no baro altitude is offered.
  Run("EW MicroRecorder", {
      {"metres", {Line("PGRMZ,1000,m,3")}, true, {VN(BaroAltitude, 1000, 0.5)}},
      {"feet", {Line("PGRMZ,3281,F,2")}, true, {VN(BaroAltitude, 1000, 0.5)}},
      {"an empty altitude offers none",
       {Line("PGRMZ,,f,1")},
       true,
       {},
       {},
       {F(BaroAltitudeAvailable, false)}},
      {"other sentences go on",
       {Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
       true,
       {V(Latitude, 48.1173)}},
  });
}

TEST_F(SentenceDrivers, Vaulter) {
  // Values come in the record's own units. Fields are judged one by one: 10.5x and nan are
  // dropped, while the pitch between them is kept. The gyroscope flag stays down when the roll is
  // missing. The altitude in $PITV4 is stored as sent, hence the tight tolerance on 1234.
  Run("Vaulter", {
      {"attitude and airspeed",
       {Line("PITV3,10.5,-2.5,123.4,25")},
       true,
       {V(Roll, 10.5), V(Pitch, -2.5), V(MagneticHeading, 123.4), V(IndicatedAirspeed, 25),
        VN(TrueAirspeed, 25, 1e-3)},
       {},
       {F(GyroscopeAvailable, true), F(MagneticHeadingAvailable, true), F(AirspeedAvailable, true)}},
      {"vario, netto and the instrument's own baro altitude",
       {Line("PITV4,1.5,0.5,0,1234")},
       true,
       {V(Vario, 1.5), V(NettoVario, 0.5), V(BaroAltitude, 1234)},
       {},
       {F(BaroAltitudeAvailable, true), F(VarioAvailable, true), F(NettoVarioAvailable, true)}},
      {"wind and MacCready into the record only",
       {Line("PITV5,10,270,0,0,0,1.5")},
       true,
       {V(ExternalWindSpeed, 10), V(ExternalWindDirection, 270), V(MacReady, 1.5)},
       {},
       {F(ExternalWindAvailable, true)}},
      {"a field with characters after its number is not taken",
       {Line("PITV3,10.5x,-2.5,nan,25")},
       true,
       {V(Roll, 0), V(Pitch, -2.5), V(MagneticHeading, 0)},
       {},
       {F(GyroscopeAvailable, false)}},
  });
  // The setting MACCREADY is a variable apart from the record's MacReady, which $PITV5 fills.
  EXPECT_EQ(MACCREADY, 0);
}

TEST_F(SentenceDrivers, VariosAndGpsSensors) {
  // Pressure is in hPa and turned into an altitude; 898.75 lies near 1000 m and 1013.25 at 0 m
  // with the standard QNH. The vario is in tenths of a m/s. In the last case three bad pressures
  // follow each other and none may raise the baro flag, though the vario of the same lines is
  // read.
  Run("FlymasterF1", {
      {"hPa over the current QNH",
       {Line("VARIO,898.75,15,3.9,4.1,2")},
       true,
       {VN(BaroAltitude, 1000, 2), V(Vario, 1.5), V(ExtBatt1_Voltage, 3.9), V(ExtBatt2_Voltage, 4.1)},
       {N(ExtBatt_Bank, 2)},
       {F(VarioAvailable, true)}},
      {"the sign is ignored", {Line("VARIO,-1013.25,15,3.9,4.1,2")}, true, {VN(BaroAltitude, 0, 1e-6)}},
      {"an empty, zero or damaged pressure is no altitude",
       {Line("VARIO,,15,3.9,4.1,2"), Line("VARIO,0,15,3.9,4.1,2"), Line("VARIO,abc,15,3.9,4.1,2")},
       true,
       {V(Vario, 1.5)},
       {},
       {F(BaroAltitudeAvailable, false)}},
  });
  // An instrument without a sensor sends a mark in its field: 999999 for pressure, 99999 for
  // altitude, 9999 for vario, 99 for temperature and 999 for charge. Marked temperature and charge
  // leave the earlier 21 and 12.4 alone, while a marked vario clears its flag. Taking a mark as a
  // value would show a temperature of 99 degrees.
  Run("ZVXEX1", {
      {"static pressure, vario, temperature, charge",
       {Line("ZVXEX1,101325,99999,150,21,1087")},
       true,
       {VN(BaroAltitude, 0, 0.5), V(Vario, 1.5), V(OutsideAirTemperature, 21), V(ExtBatt1_Voltage, 1087)},
       {},
       {F(VarioAvailable, true), F(TemperatureAvailable, true)}},
      {"the pressure altitude only without a pressure; the marks of fields not sent",
       {Line("ZVXEX1,101325,99999,150,21,12.4"), Line("ZVXEX1,999999,1000,9999,99,999")},
       true,
       {VN(BaroAltitude, 1000, 0.5), V(OutsideAirTemperature, 21), V(ExtBatt1_Voltage, 12.4)},
       {},
       {F(VarioAvailable, false)}},
      {"neither altitude sent",
       {Line("ZVXEX1,999999,99999,150,21,1087")},
       true,
       {},
       {},
       {F(BaroAltitudeAvailable, false)}},
  });
  // These lines have no dollar and no checksum, so they are written out without Line. Numbers are
  // hexadecimal: 18A88 is 101000 Pa. The charge is one hex digit in tens of percent, so A gives
  // 1000 + 100; a star means charging and is stored as 999.
  Run("FlyNet", {
      {"hexadecimal Pa", {"_PRS 18A88\n"}, true, {VN(BaroAltitude, StandardAltitude(101000), 0.5)}},
      {"charge in tens", {"_BAT A\n"}, true, {V(ExtBatt1_Voltage, 1100)}},
      {"charging", {"_BAT 5\n", "_BAT *\n"}, true, {V(ExtBatt1_Voltage, 999)}},
      {"other lines", {"_XYZ 1\n"}, false, {}},
  });
}

// Nineteen fields with the tag: date, time with hundredths, position, altitude, speed, track,
// vario, three empty ones, pressure in hPa and charge.
const std::string kXCTracer = Line(
    "XCTRC,2015,1,5,16,34,33,36,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93,98");

TEST_F(SentenceDrivers, XCTracer) {
  // Date and time are checked before anything is stored, so a month of 13 or missing hundredths
  // leaves just the navigation warning. A line one field short is refused outright. Position 0,0
  // raises the warning too, but the altitude is still read. Seconds and hundredths are joined in
  // Time, 33 and 36 giving 33.36, while Second holds 33. The satellite count is set to -1.
  Run("XCTracer", {
      {"a fix",
       {kXCTracer},
       true,
       {V(Latitude, 46.947508), V(Longitude, 7.453117), V(Altitude, 540.32), V(Speed, 12.35), V(TrackBearing, 270.4),
        V(Vario, 2.78), VN(BaroAltitude, StandardAltitude(96493), 0.5), V(ExtBatt1_Voltage, 1098),
        V(Time, 16 * 3600 + 34 * 60 + 33.36)},
       {N(Year, 2015), N(Month, 1), N(Day, 5), N(Hour, 16), N(Minute, 34), N(Second, 33), N(SatellitesUsed, -1)},
       {F(NAVWarning, false), F(VarioAvailable, true)}},
      {"a month of 13: only the warning",
       {Line("XCTRC,2015,13,5,16,34,33,36,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93,98")},
       true,
       {V(Latitude, 0), V(Vario, 0)},
       {N(Year, 0)},
       {F(NAVWarning, true), F(BaroAltitudeAvailable, false)}},
      {"no hundredths: only the warning",
       {Line("XCTRC,2015,1,5,16,34,33,,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93,98")},
       true,
       {V(Latitude, 0)},
       {},
       {F(NAVWarning, true)}},
      {"18 fields: not taken",
       {Line("XCTRC,2015,1,5,16,34,33,36,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93")},
       false,
       {V(Latitude, 0)}},
      {"0,0 warns",
       {Line("XCTRC,2015,1,5,16,34,33,36,0,0,540.32,12.35,270.4,2.78,,,,964.93,98")},
       true,
       {V(Altitude, 540.32)},
       {},
       {F(NAVWarning, true)}},
  });
  // State left by the last case, a well-formed line at 0,0: the device counts as connected, but
  // its fix is not valid.
  EXPECT_TRUE(DeviceList[0].nmeaParser.connected);
  EXPECT_FALSE(DeviceList[0].nmeaParser.gpsValid);
}

// The checksums of the texts sent as they stand.
TEST(DriverTexts, FixedSentencesCarryTheirChecksum) {
  // The comma before the star is part of the checksum, so these texts can't be edited without
  // working it out again.
  for (const char* s : {"$PFMNAV,*2E", "$PFMSNP,*3A"}) EXPECT_TRUE(NMEAChecksumValid(s)) << s;
}

TEST_F(SentenceDrivers, FlymasterGpsAsksForNavigationOnOpenAndStopsOnClose) {
  // Installing opens the device, and that already writes the request. It has to be taken here, or
  // it would be mixed with what Close writes.
  Install("Flymaster GPS");
  EXPECT_EQ(port.Take(), "$PFMNAV,*2E\r\n");
  DeviceList[0].Close(&DeviceList[0]);
  EXPECT_EQ(port.Take(), "$PFMSNP,*3A\r\n");
  Install("FlymasterF1");
  // The F1 shares the maker's driver but has no Open, and so its install sends nothing.
  EXPECT_EQ(DeviceList[0].Open, nullptr);
  EXPECT_EQ(port.Take(), "");
  // Without a port, or without a slot, opening must report failure and not crash.
  DeviceList[0].Com = nullptr;
  EXPECT_FALSE(FlymasterGPSOpen(&DeviceList[0]));
  EXPECT_FALSE(FlymasterGPSOpen(nullptr));
}

// The Digifly's QNH from its two altitudes: found once, the same whatever
// QNH was set before, and a pilot's own QNH is kept while the two agree.
TEST_F(SentenceDrivers, DigiflyFindsTheQnhOnce) {
  // The pressure of 1000 m pressure altitude found at 1100 m, by the
  // altimeter setting relation p^0.190263 = QNH^0.190263 - 8.417286e-5 h.
  const double expected = std::pow(std::pow(1013.25, 0.190263) + 8.417286e-5 * 100, 1 / 0.190263);
  // The same two altitudes must lead to about 1025.3 hPa from any starting QNH, which shows that
  // the old setting does not enter the result.
  for (double before : {1013.25, 1000.0, 1030.0}) {
    SCOPED_TRACE(before);
    TearDown();
    SetUp();
    // Set after SetUp and before the first line, so the driver finds this QNH when it compares the
    // two altitudes.
    QNH = before;
    Install("Digifly");
    Feed(Line("PDGFTL1,1000,1100,0,0,0,0,0,0,0,0"));
    EXPECT_NEAR(QNH, expected, 0.1);
    EXPECT_NE(RunLog().find(". Using Digifly QNH"), std::string::npos);
    // 1300 m against 1000 m would give a much higher QNH. It must have no effect, because the
    // search ended with the first line.
    Feed(Line("PDGFTL1,1000,1300,0,0,0,0,0,0,0,0"));
    EXPECT_NEAR(QNH, expected, 0.1) << "only once";
  }

  TearDown();
  SetUp();
  Install("Digifly");
  // Equal altitudes at the standard QNH may just mean that the instrument has not been set yet, so
  // they decide nothing and the next line can still set the QNH.
  Feed(Line("PDGFTL1,1000,1000,0,0,0,0,0,0,0,0"));
  Feed(Line("PDGFTL1,1000,1100,0,0,0,0,0,0,0,0"));
  EXPECT_NEAR(QNH, expected, 0.1) << "equal altitudes at the standard QNH keep it trying";

  TearDown();
  SetUp();
  QNH = 1020;
  Install("Digifly");
  // Here the QNH is not the standard one, and equal altitudes end the search. The second line,
  // which would otherwise give about 1025.3, must then leave 1020 exactly as it was.
  Feed(Line("PDGFTL1,1000,1000,0,0,0,0,0,0,0,0"));
  Feed(Line("PDGFTL1,1000,1100,0,0,0,0,0,0,0,0"));
  EXPECT_EQ(QNH, 1020) << "the pilot's QNH stays";
}

TEST_F(SentenceDrivers, SettingsFromInstruments) {
  // mc is the setting expected afterwards, in m/s. The Borgelt sends knots, so 3.888 becomes 2.0.
  struct Setting {
    const char* driver;
    std::string line;
    double mc;
  } cases[] = {
      {"Condor", Line("LXWP2,1.5,1.0,0"), 1.5},
      {"Borgelt B50", Line("PBB50,0,0,3.888,0,0,0,0,15"), 2.0},
      {"Zander", Line("PZAN4,1.5"), 1.5},
      // The Zander's MacCready is held within the range like any other.
      {"Zander", Line("PZAN4,15"), 12},
      {"Zander", Line("PZAN4,-1"), 0},
  };
  for (const Setting& c : cases) {
    SCOPED_TRACE(c.line);
    // 0.5 matches no expected result, so a line that changes nothing fails its row. The Zander
    // rows with 15 and -1 must end at the limits, 12 and 0.
    MACCREADY = 0.5;
    Install(c.driver);
    Feed(c.line);
    EXPECT_NEAR(MACCREADY, c.mc, 1e-9);
  }
  Install("Ilec SN10");
  Feed(Line("PILC,SET,1020.5"));
  // Compared exactly: the number is taken from the sentence without conversion.
  EXPECT_EQ(QNH, 1020.5);
}

TEST_F(SentenceDrivers, ConstantAnswersFollowTheRegisterRows) {
  // slotName is kept apart from driver because they can differ: "Westerboer VW1150" is the name in
  // the register, and its slot is called "Westerboer". The flags are the answers right after the
  // install, before any line has arrived; the Borgelt's baro answer changes later, once it has
  // seen $PGCS.
  struct Row {
    const char* driver;
    const char* slotName;
    bool linkTimeout, gps, baro, logger;
  } rows[] = {
      {"PosiGraph Logger", "PosiGraph Logger", true, true, true, true},
      {"Borgelt B50", "Borgelt B50", true, true, false, false},
      {"EW MicroRecorder", "EW MicroRecorder", false, true, true, true},
      {"Zander", "Zander", true, true, true, false},
      {"FlymasterF1", "FlymasterF1", false, true, true, false},
      {"Flymaster GPS", "Flymaster GPS", false, true, true, false},
      {"Brauniger/Compeo 5030", "Brauniger/Compeo 5030", true, true, true, false},
      {"Condor", "Condor", true, true, true, false},
      {"Digifly", "Digifly", true, true, true, false},
      {"Ilec SN10", "Ilec SN10", true, true, true, false},
      {"Flytec/FLYSEN", "Flytec/FLYSEN", true, true, true, false},
      {"ZVXEX1", "ZVXEX1", true, false, true, false},
      {"Westerboer VW1150", "Westerboer", true, false, true, false},
      {"FlyNet", "FlyNet", true, false, true, false},
      {"C-Probe", "C-Probe", false, false, true, false},
      {"BlueFlyVario", "BlueFlyVario", true, false, true, false},
      {"XCTracer", "XCTracer", false, true, true, false},
      {"GPSBip", "GPSBip", false, true, true, false},
      {"Vaulter", "Vaulter", true, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.driver);
    PDeviceDescriptor_t d = Install(r.driver);
    EXPECT_STREQ(d->Name, r.slotName);
    EXPECT_NE(d->ParseNMEA, nullptr);
    EXPECT_EQ(devAnswers(d->LinkTimeout, d), r.linkTimeout);
    EXPECT_EQ(devAnswers(d->IsGPSSource, d), r.gps);
    EXPECT_EQ(devAnswers(d->IsBaroSource, d), r.baro);
    EXPECT_EQ(devAnswers(d->IsLogger, d), r.logger);
    // These comparisons work both ways: the named drivers must have the function, and the other
    // rows must have it null, since callers tell from a null pointer that a driver can't do
    // something.
    EXPECT_EQ(d->Declare != nullptr, std::string(r.driver) == "EW MicroRecorder");
    const bool puts = std::string(r.driver) == "Westerboer VW1150" || std::string(r.driver) == "Vaulter";
    EXPECT_EQ(d->PutMacCready != nullptr, puts);
    EXPECT_EQ(d->Config != nullptr, std::string(r.driver) == "C-Probe" || std::string(r.driver) == "BlueFlyVario");
    // Close is optional. Calling it where present lets a driver finish before the next row
    // installs into the same slot.
    if (d->Close) d->Close(d);
  }
  // Read after the loop, when the log holds the install lines of all the rows.
  const std::string log = RunLog();
  for (const char* line : {". FLYTEC/COMPEO device installed", ". Condor device installed",
                           ". DIGIFLY device installed", ". FlymasterF1 device installed",
                           ". Flymaster GPS device installed", ". WESTERBOER device installed"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  // Condor is followed by many other installs in the table, so this also shows that installing
  // another driver does not clear the flag.
  EXPECT_TRUE(DevIsCondor);
}

TEST_F(SentenceDrivers, B50IsABaroSourceOnceItSawPGCS) {
  PDeviceDescriptor_t d = Install("Borgelt B50");
  // The answer depends on what has been received: a Borgelt without $PGCS has sent no altitude,
  // and claiming to be a source would promise one.
  EXPECT_FALSE(devAnswers(d->IsBaroSource, d));
  Feed(Line("PGCS,1,0EC0,0064,02"));
  EXPECT_TRUE(devAnswers(d->IsBaroSource, d));
  // The reader behind it takes only the fields after the tag.
  NMEA_INFO info{};
  info.SatellitesUsed = 7;
  // Called directly, without the dispatch. 03E8 is 1000 m. It returns false even though it has
  // read the line, and a satellite count that is already there, 7, is kept; from a reset record
  // the same field gives 4.
  EXPECT_FALSE(vl_PGCS1(d, "1,0EC0,03E8,02*00", &info));
  EXPECT_NEAR(info.BaroAltitude, 1000, 0.5);
  EXPECT_EQ(info.SatellitesUsed, 7);
}

TEST_F(SentenceDrivers, VaulterSendsOnlyAfterAnAirspeedAndIgnoresTheEcho) {
  PDeviceDescriptor_t d = Install("Vaulter");
  // Until an airspeed has come in, both sends are refused with false and nothing reaches the port.
  EXPECT_FALSE(d->PutMacCready(d, 1.5));
  EXPECT_FALSE(d->PutBallast(d, 0.5));
  EXPECT_EQ(port.Take(), "");

  // The airspeed of 25 in the fourth field is what opens the way for the sends below.
  Feed(Line("PITV3,0,0,0,25"));
  EXPECT_TRUE(d->PutMacCready(d, 1.5));
  EXPECT_EQ(port.Take(), commtest::Sentence("PITV1,MC=1.50"));
  EXPECT_TRUE(d->PutBallast(d, 0.5));
  // The wing load goes out as a factor, 1 plus the ballast fraction: 0.5 becomes 1.50.
  EXPECT_EQ(port.Take(), commtest::Sentence("PITV1,WL=1.50"));

  // The next five MacCready values are the instrument's echo.
  for (int i = 0; i < 5; ++i) Feed(Line("PITV5,0,0,0,0,0,0.5"));
  EXPECT_EQ(GPS_INFO.MacReady, 0);
  Feed(Line("PITV5,0,0,0,0,0,0.5"));
  EXPECT_EQ(GPS_INFO.MacReady, 0.5);

  char text[32] = "no dollar";
  // No dollar means no place to start the checksum: -1, and the text stays untouched.
  EXPECT_EQ(VaulterNMEAddCheckSumStrg(text, sizeof text), -1);
  EXPECT_STREQ(text, "no dollar");
}

TEST_F(SentenceDrivers, GPSBipRunsItsTwoDriversOnTheRealSlot) {
  PDeviceDescriptor_t d = Install("GPSBip");
  // The driver keeps two private slots of its own and hands each line to their parsers. What those
  // parsers send has to leave by the port of the real slot, as the baro request further down
  // shows.
  EXPECT_STREQ(DeviceDesciptorList[0].Name, "ZVXEX1");
  EXPECT_STREQ(DeviceDesciptorList[1].Name, "C-Probe");
  EXPECT_TRUE(Feed(Line("ZVXEX1,999999,1000,150,99,999")));
  EXPECT_NEAR(GPS_INFO.BaroAltitude, 1000, 0.5);
  EXPECT_TRUE(Feed("$PCPROBE,FW,0103\n"));
  // The firmware field 0103 is shown as 1.03.
  EXPECT_STREQ(CDevCProbe::GetData().version, "1.03");
  // A data sentence without a usable pressure asks the real slot's port to
  // switch the baro on... unless a baro altitude is there.
  GPS_INFO.BaroAltitudeAvailable = false;
  EXPECT_TRUE(Feed("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,704E0,\n"));
  EXPECT_EQ(port.Take(), "$PCPILOT,C,BAROON\r\n");
  // Standard sentences go on to the generic parser.
  EXPECT_FALSE(DriverTakes(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")));
  EXPECT_TRUE(Feed(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")));
  EXPECT_NEAR(GPS_INFO.Latitude, 48.1173, 1e-9);
  (void)d;
}

// A register without the drivers it needs installs "DISABLED" in their
// place: a private slot without a parser is skipped.
TEST_F(SentenceDrivers, GPSBipWithoutItsDriversTakesNothing) {
  // Copied by value before the reset, because the pointers lead into the register that is about to
  // be emptied.
  const DeviceDriver_t disabled = *devFindDriver("DISABLED");
  const DeviceDriver_t gpsBip = *devFindDriver("GPSBip");
  devRegisterReset();
  devRegister(disabled);
  devRegister(gpsBip);
  Install("GPSBip");
  // The fallback leaves ParseNMEA null, so calling it unchecked would crash; the line must come
  // back as not taken and leave the baro flag down.
  EXPECT_STREQ(DeviceDesciptorList[0].Name, "DISABLED");
  EXPECT_EQ(DeviceDesciptorList[0].ParseNMEA, nullptr);
  EXPECT_FALSE(DriverTakes(Line("ZVXEX1,999999,1000,150,99,999")));
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  // The register is shared by the whole program, so it is filled again here; otherwise tests run
  // later would find just the two drivers.
  ASSERT_TRUE(RegisterAllDevices());
}

}  // namespace
