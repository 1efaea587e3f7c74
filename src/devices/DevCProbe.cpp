/*
 * Turns $PCPROBE records into attitude, acceleration, air data and battery voltage, and sends
 * $PCPILOT commands to the probe. ParseNMEA cuts the line into fields and gives a T record to
 * ParseData, which fills pGPS and keeps the two pressures in m_data. The other records set the
 * calibration flag or the version, or go to the startup log. m_data is shared, so it is reached
 * under a lock and GetData hands out a copy. Open stores the slot in m_pDevice, Close and Reset
 * clear it, and Config accepts that slot alone.
 */
#include "devices/DevCProbe.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "core/RuntimeLog.h"
#include "lib/TextParse.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"

std::atomic<PDeviceDescriptor_t> CDevCProbe::m_pDevice{nullptr};
Mutex CDevCProbe::m_CritSec_DeviceData{"C-Probe data", LockRank::Unranked};
CProbeData CDevCProbe::m_data;

namespace {

// Pieces after the tag; the array holds one more for the tag itself.
constexpr size_t kMaxPieces = 20;

// A hexadecimal field as a two's-complement 16-bit number.
double Signed16(const char* text) { return static_cast<int16_t>(static_cast<uint16_t>(HexStrToInt(text) & 0xFFFF)); }

// Holds the data lock for the life of a block, so that each return path releases it. Copying is
// ruled out because a copy would unlock a second time.
class DataLock {
public:
  DataLock() { CDevCProbe::LockDeviceData(); }
  ~DataLock() { CDevCProbe::UnlockDeviceData(); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
};

}  // namespace

void CDevCProbe::Reset(PDeviceDescriptor_t) {
  m_pDevice = nullptr;
  DataLock lock;
  m_data = CProbeData{};
}

// Both pressures are stored under one lock, so the copy holds a pair from the same record.
CProbeData CDevCProbe::GetData() {
  DataLock lock;
  return m_data;
}

// True even without a port, so the result does not tell whether the probe got the command.
bool CDevCProbe::Write(PDeviceDescriptor_t d, const char* text) {
  if (d != nullptr && d->Com != nullptr) d->Com->WriteString(text);
  return true;
}

bool CDevCProbe::SetBaroOn(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,BAROON\r\n"); }
bool CDevCProbe::SetBaroOff(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,BAROOFF\r\n"); }
bool CDevCProbe::GetDeviceName(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,GETNAME\r\n"); }
bool CDevCProbe::GetFirmwareVersion(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,GETFW\r\n"); }
bool CDevCProbe::SetZeroDeltaPressure(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,CALZERO\r\n"); }
bool CDevCProbe::SetCompassCalOn(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,COMPCALON\r\n"); }
bool CDevCProbe::SetCompassCalOff(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,COMPCALOFF\r\n"); }
bool CDevCProbe::SetCalGyro(PDeviceDescriptor_t d) { return Write(d, "$PCPILOT,C,CALGYRO\r\n"); }

bool CDevCProbe::SetDeviceName(PDeviceDescriptor_t d, const char* name) {
  // A name over 15 characters is refused, not shortened. With 15 the command takes 32 characters
  // and fits the buffer.
  if (d == nullptr || d->Com == nullptr || name == nullptr || std::strlen(name) > 15) return false;
  char text[40];
  snprintf(text, sizeof text, "$PCPILOT,C,SET,%s\r\n", name);
  d->Com->WriteString(text);
  // Asks for the name again, so that the NAME record logged next shows what the probe has stored.
  return GetDeviceName(d);
}

namespace {

// No airspeed from a density that is not positive (a damaged pressure or a
// temperature below absolute zero): the wind and glide take only real ones.
void SetAirspeed(NMEA_INFO* pGPS, double ias, double tas) {
  // Written as !(tas > 0) so that NaN is caught as well. The old speeds stay in place but are
  // marked as not available.
  if (!(tas > 0) || !std::isfinite(tas) || !std::isfinite(ias)) {
    pGPS->AirspeedAvailable = false;
    return;
  }
  pGPS->AirspeedAvailable = true;
  pGPS->IndicatedAirspeed = ias;
  pGPS->TrueAirspeed = tas;
}

}  // namespace

bool CDevCProbe::ParseData(const char* const* f, size_t count, NMEA_INFO* pGPS) {
  // f[k] is field k after the tag; f[0] is the sub-type.
  auto field = [f, count](size_t k) { return k < count ? f[k] : ""; };
  // The four quaternion components arrive in thousandths. x below is the sine of the pitch angle.
  const double q1 = Signed16(field(1)) * 0.001, q2 = Signed16(field(2)) * 0.001, q3 = Signed16(field(3)) * 0.001,
               q4 = Signed16(field(4)) * 0.001;
  const double x = -2 * (q1 * q3 - q2 * q4);
  // Rounded or damaged components can push x beyond 1, where asin has no result. The attitude is
  // then marked as not available and the old angles are left alone.
  if (-1 < x && x < 1) {
    // Adding pi moves the range of atan2 from -180..180 degrees to 0..360.
    pGPS->MagneticHeading =
        (std::atan2(2 * (q1 * q4 + q2 * q3), q4 * q4 - q1 * q1 - q2 * q2 + q3 * q3) + std::numbers::pi) * RAD_TO_DEG;
    pGPS->Pitch = std::asin(x) * RAD_TO_DEG + 0.0;  // level is 0, not -0
    pGPS->Roll = std::atan2(2 * (q3 * q4 + q1 * q2), q4 * q4 + q1 * q1 - q2 * q2 - q3 * q3) * RAD_TO_DEG;
    pGPS->MagneticHeadingAvailable = true;
    pGPS->GyroscopeAvailable = true;
  } else {
    pGPS->MagneticHeadingAvailable = false;
    pGPS->GyroscopeAvailable = false;
  }

  pGPS->AccelX = Signed16(field(5)) * 0.001;
  pGPS->AccelY = Signed16(field(6)) * 0.001;
  pGPS->AccelZ = Signed16(field(7)) * 0.001;
  pGPS->AccelerationAvailable = true;
  // Tenths of a degree with a sign: FFCE is -50 and gives -5.0.
  pGPS->OutsideAirTemperature = Signed16(field(8)) * 0.1;
  pGPS->TemperatureAvailable = true;
  pGPS->RelativeHumidity = Signed16(field(9)) * 0.1;
  pGPS->HumidityAvailable = true;
  // The field is the signed difference from 1000: FF38 is -200 and gives 800.
  pGPS->ExtBatt1_Voltage = Signed16(field(10)) + 1000;

  const double q = Signed16(field(11)) / 10.0;
  int raw = HexStrToInt(field(12)) & 0xFFFFFF;
  if (raw > 8388608) raw = 16777215 - raw;
  // Steps of a quarter pascal: 405300 gives 101325 Pa.
  const double p = raw * 0.25;
  {
    DataLock lock;
    m_data.deltaPress = q;
    m_data.absPress = p;
  }

  // Indicated airspeed uses the standard sea-level density of 1.225 kg/m3: 245 Pa gives the root
  // of 400, which is 20 m/s. A pressure that is not positive gives 0 and never reaches the root.
  const double ias = q > 0 ? std::sqrt(2 * q / 1.225) : 0;
  // The moist-air density takes the humidity as a fraction; the record
  // holds percent (read as percent, the vapour would halve the density).
  const double humidity = pGPS->RelativeHumidity / 100.0;
  // Below 1000 Pa (above 31 km) the sensor is damaged, not flying.
  if (1000 < p && p < 115000) {
    UpdateBaroSource(pGPS, BARO__CPROBE, nullptr, StaticPressureToQNHAltitude(p));
    if (q > 0) SetAirspeed(pGPS, ias, TrueAirSpeed(q, humidity, pGPS->OutsideAirTemperature, p));
  } else if (q > 0) {
    // Without a usable static pressure, one is worked out from the altitude, barometric if there
    // is one and otherwise pGPS->Altitude. If that fails too, the standard sea-level pressure
    // stands in, so the density still has a positive pressure.
    double ps = QNHAltitudeToStaticPressure(pGPS->BaroAltitudeAvailable ? pGPS->BaroAltitude : pGPS->Altitude);
    if (!(ps > 0)) ps = 101325;
    SetAirspeed(pGPS, ias, TrueAirSpeed(q, humidity, pGPS->OutsideAirTemperature, ps));
  }
  // A negative charge marks charging.
  if (field(13)[0] == 'C') pGPS->ExtBatt1_Voltage = -pGPS->ExtBatt1_Voltage;
  TriggerVarioUpdate();
  return true;
}

bool CDevCProbe::ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (String == nullptr || pGPS == nullptr) return false;
  // Cut at "," and at the line end; no checksum.
  char buffer[NMEA_BUF_SIZE];
  size_t length = 0;
  // Works on a copy, because cutting writes zero bytes into the text and the NAME branch still
  // needs the untouched line. A line longer than the buffer is shortened.
  while (length < sizeof buffer - 1 && String[length] != '\0' && String[length] != '\n' && String[length] != '\r') {
    buffer[length] = String[length];
    ++length;
  }
  buffer[length] = '\0';
  const char* pieces[kMaxPieces + 1];
  size_t count = 0;
  pieces[count++] = buffer;
  // Once the array is full the cutting stops, and the last piece keeps the rest of the line with
  // its commas.
  for (size_t i = 0; i < length && count <= kMaxPieces; ++i) {
    if (buffer[i] == ',') {
      buffer[i] = '\0';
      pieces[count++] = buffer + i + 1;
    }
  }
  if (std::strcmp(pieces[0], "$PCPROBE") != 0 || count < 2) return false;
  const char* kind = pieces[1];
  const char* const* fields = pieces + 1;  // fields[0] is the sub-type
  const size_t fieldCount = count - 1;

  if (std::strcmp(kind, "COMPASSCALIBRATION") == 0) {
    // The flag stays set only while these records come; the next $PCPROBE record of another kind
    // clears it.
    DataLock lock;
    m_data.compassCalOn = true;
    return true;
  }
  {
    // This block ends the lock before ParseData and the FW branch take it again.
    DataLock lock;
    m_data.compassCalOn = false;
  }
  if (std::strcmp(kind, "T") == 0) {
    ParseData(fields, fieldCount, pGPS);
    // Checked after ParseData, which may just have supplied the altitude. The command is repeated
    // with each T record until there is a barometric altitude.
    if (d != nullptr && !pGPS->BaroAltitudeAvailable) SetBaroOn(d);
    return true;
  }
  if (std::strcmp(kind, "GYROCALIBRATION") == 0) {
    const unsigned a = static_cast<unsigned>(HexStrToInt(fieldCount > 1 ? fields[1] : ""));
    const unsigned b = static_cast<unsigned>(HexStrToInt(fieldCount > 2 ? fields[2] : ""));
    StartupStore("Gyro Calibration : %03ud/%03ud\n", a, b);
    return true;
  }
  if (std::strcmp(kind, "FW") == 0) {
    const unsigned v = static_cast<unsigned>(HexStrToInt(fieldCount > 1 ? fields[1] : ""));
    DataLock lock;
    // The high byte is the main number and the low byte the two-digit rest: 0103 gives "1.03".
    snprintf(m_data.version, sizeof m_data.version, "%u.%.02u", (v >> 8) & 0xFF, v & 0xFF);
    return true;
  }
  if (std::strcmp(kind, "NAME") == 0) {
    // The rest of the line, commas included.
    const char* name = String + std::strlen("$PCPROBE,NAME");
    if (*name == ',') ++name;
    char text[NMEA_BUF_SIZE];
    size_t n = 0;
    while (n < sizeof text - 1 && name[n] != '\0' && name[n] != '\n' && name[n] != '\r') {
      text[n] = name[n];
      ++n;
    }
    text[n] = '\0';
    StartupStore("C-Probe Name : %s", text);
    return true;
  }
  return false;
}

bool CDevCProbe::Open(PDeviceDescriptor_t d) {
  m_pDevice = d;
  return true;
}

bool CDevCProbe::Close(PDeviceDescriptor_t) {
  m_pDevice = nullptr;
  return true;
}

bool CDevCProbe::Config(PDeviceDescriptor_t d) {
  // Null is tested on its own, because m_pDevice is null while no probe is open and the comparison
  // alone would let a null slot pass.
  if (d == nullptr || d != m_pDevice.load()) {
    StartupStore("C-Probe Config : Invalide device descriptor%s", "\r\n");
    return false;
  }
  return CProbeConfigDialog(d);
}

// A const object at namespace scope is local to its source file by default; extern makes the
// driver visible to the rest of the program.
extern const DeviceDriver_t CProbeDriver = {
    .Name = "C-Probe",
    .Flags = dfVario | dfBaroAlt,
    .ResetState = CDevCProbe::Reset,
    .Ops =
        {
            .ParseNMEA = CDevCProbe::ParseNMEA,
            .Open = CDevCProbe::Open,
            .Close = CDevCProbe::Close,
            .IsGPSSource = DevBase::GetFalse,
            .IsBaroSource = DevBase::GetTrue,
            .Config = CDevCProbe::Config,
        },
};
