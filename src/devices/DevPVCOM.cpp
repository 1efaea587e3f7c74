#include "devices/DevPVCOM.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "comm/DevBase.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAChecksum.h"
#include "comm/NMEAParser.h"
#include "comm/UiHooks.h"
#include "devices/DevFields.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "devices/DevRadio.h"
#include "lib/TextParse.h"

namespace {

// The page that shows the attitude (the turn-rate indicator).
constexpr short kAttitudePageType = 5;

// Builds "<body>*HH\r\n" and writes it when the slot can send.
bool SendSentence(PDeviceDescriptor_t d, const char* body) {
  char text[160];
  snprintf(text, sizeof text, "%s", body);
  if (PVCOMNMEAddCheckSumStrg(text, sizeof text) < 0) return true;
  RadioWrite(d, text, std::strlen(text));
  return true;
}

bool SendFrequency(PDeviceDescriptor_t d, const char* kind, double Freq, const char* StationName) {
  char name[64];
  ReplaceNMEAControlChars(StationName, name, sizeof name);
  char body[128];
  const int n = snprintf(body, sizeof body, "$PVCOM,S,%s,%7.3f,%s", kind, Freq, name);
  if (n < 0 || static_cast<size_t>(n) >= sizeof body) return true;  // no such frequency
  return SendSentence(d, body);
}

// Field n of the line, counting the sentence name as field 0.
struct Field : NmeaField {
  Field(const char* line, int n) : NmeaField(line, n) {}
  bool is(const char* s) const { return std::strcmp(text(), s) == 0; }
  bool begins(const char* s) const { return std::strncmp(text(), s, std::strlen(s)) == 0; }
};

// The sentence without its checksum: the field cutter takes "*" for one
// more separator, and the check digits are no field.
void Body(const char* line, char (&body)[NMEA_BUF_SIZE]) {
  size_t n = 0;
  while (line[n] != '\0' && line[n] != '*' && n + 1 < sizeof body) {
    body[n] = line[n];
    ++n;
  }
  body[n] = '\0';
}

void TakeName(char (&dest)[30], const Field& f) { RadioCopyName(dest, f.text(), std::strlen(f.text())); }

// A status word of the "STA" answer, under the radio lock.
void ApplyStatus(const Field& w) {
  Radio_t& r = RadioPara;
  if (w.is("DUAL_ON")) r.Dual = true;
  else if (w.is("DUAL_OFF")) r.Dual = false;
  else if (w.begins("8_33KH")) r.Enabled8_33 = true;
  else if (w.begins("25KH")) r.Enabled8_33 = false;
  else if (w.is("BAT_LOW")) r.lowBAT = true;
  else if (w.is("BAT_OK")) r.lowBAT = false;
  else if (w.is("RX_ON")) r.RX = true;
  else if (w.is("RX_OFF")) r.RX = false;
  else if (w.is("TX_ON")) r.TX = true;
  else if (w.is("RX_TX_OFF")) r.RX = r.TX = r.TXtimeout = r.RX_active = r.RX_standy = false;
  else if (w.is("TE_ON")) r.TXtimeout = true;
  else if (w.is("RX_AF")) r.RX_active = true;
  else if (w.is("RX_SF")) r.RX_standy = true;
}

// An answer, fields counted from the sentence name: 2 is its kind.
void ApplyAnswer(const char* line) {
  const Field kind(line, 2);
  RadioLock lock;
  Radio_t& r = RadioPara;
  r.Changed = true;
  if (kind.is("AF")) {
    r.ActiveFrequency = Field(line, 3).value();
    TakeName(r.ActiveName, Field(line, 4));
  } else if (kind.is("PF")) {
    r.PassiveFrequency = Field(line, 3).value();
    TakeName(r.PassiveName, Field(line, 4));
  } else if (kind.is("CHG")) {
    r.ActiveFrequency = Field(line, 3).value();
    TakeName(r.ActiveName, Field(line, 4));
    r.PassiveFrequency = Field(line, 5).value();
    TakeName(r.PassiveName, Field(line, 6));
  } else if (kind.is("VOL")) {
    r.Volume = Field(line, 3).integer();
  } else if (kind.is("SQL")) {
    r.Squelch = Field(line, 3).integer();
  } else if (kind.is("STA")) {
    ApplyStatus(Field(line, 3));
  }
}

}  // namespace

int PVCOMNMEAddCheckSumStrg(char* text, size_t size) { return NMEAAppendChecksumLine(text, size); }

void ReplaceNMEAControlChars(const char* name, char* dest, size_t size) {
  if (dest == nullptr || size == 0) return;
  if (name == nullptr || name[0] == '\0') name = "???";
  size_t n = 0;
  for (; name[n] != '\0' && n + 1 < size; ++n) {
    const unsigned char c = static_cast<unsigned char>(name[n]);
    char out = static_cast<char>(c);
    if (c < 32 || c >= 127) out = '_';
    else if (c == '$') out = 's';
    else if (c == '*') out = '#';
    dest[n] = out;
  }
  dest[n] = '\0';
}

bool PVCOMIsRadio(PDeviceDescriptor_t) { return true; }

bool PVCOMPutVolume(PDeviceDescriptor_t d, int Volume) {
  char body[48];
  snprintf(body, sizeof body, "$PVCOM,S,VOL,%d", Volume);
  return SendSentence(d, body);
}

bool PVCOMPutSquelch(PDeviceDescriptor_t d, int Squelch) {
  char body[48];
  snprintf(body, sizeof body, "$PVCOM,S,SQL,%d", Squelch);
  return SendSentence(d, body);
}

bool PVCOMPutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  return SendFrequency(d, "AF", Freq, StationName);
}

bool PVCOMPutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  return SendFrequency(d, "PF", Freq, StationName);
}

bool PVCOMStationSwap(PDeviceDescriptor_t d) { return SendSentence(d, "$PVCOM,S,CHG"); }

bool PVCOMRadioMode(PDeviceDescriptor_t d, int mode) {
  return SendSentence(d, mode != 0 ? "$PVCOM,S,MOD,D" : "$PVCOM,S,MOD,N");
}

bool PVCOMRequestAllData(PDeviceDescriptor_t d) {
  CommLock lock;
  return SendSentence(d, "$PVCOM,R,ALL");
}

namespace {

// The same from the receive thread, which holds the flight-data lock: the
// comm lock is not waited for there (a declaration may hold it for long),
// the port serialises its own writes and the slots change only while the
// receive threads are stopped.
void RequestAllFromReceiveThread(PDeviceDescriptor_t d) { SendSentence(d, "$PVCOM,R,ALL"); }

}  // namespace

bool PVCOM_ProcessPEYI(PDeviceDescriptor_t, const char* String, NMEA_INFO* pGPS) {
  char body[NMEA_BUF_SIZE];
  Body(String, body);
  double v[13] = {};
  bool complete = pGPS != nullptr;
  for (unsigned i = 1; i <= 12 && complete; ++i) {
    complete = DevBase::ParToDouble(body, i, &v[i]) && std::isfinite(v[i]);
  }
  // Angles and accelerations beyond what the sensor gives: a damaged sentence.
  complete = complete && std::fabs(v[1]) <= 180 && std::fabs(v[2]) <= 180 && v[11] >= 0 && v[11] <= 360;
  for (unsigned i = 6; i <= 8 && complete; ++i) complete = std::fabs(v[i]) <= kFieldAcceleration;
  if (complete) {
    pGPS->Roll = v[1];
    pGPS->Pitch = v[2];
    pGPS->AccelX = v[6];
    pGPS->AccelY = v[7];
    pGPS->AccelZ = v[8];
    pGPS->MagneticHeading = v[11];
    pGPS->GyroscopeAvailable = true;
    pGPS->MagneticHeadingAvailable = true;
    pGPS->AccelerationAvailable = false;
  }
  if (CommScreenModeType() == kAttitudePageType) TriggerGPSUpdate();
  return complete;
}

bool PVCOMParseString(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  if (Field(String, 0).is("$PEYI")) return PVCOM_ProcessPEYI(d, String, pGPS);
  if (std::strncmp(String, "$PVCO", 5) != 0) return false;
  char body[NMEA_BUF_SIZE];
  Body(String, body);
  if (!Field(body, 1).is("A")) return false;

  ApplyAnswer(body);
  if (!RadioEnabled()) {
    // The first answer heard: radio support goes on, and the radio is asked
    // for everything it knows.
    DoStatusMessage("RADIO Detected!");
    RequestAllFromReceiveThread(&DeviceList[0]);
    RequestAllFromReceiveThread(&DeviceList[1]);
    SetRadioEnabled(true);
  }
  return true;
}

namespace {

void LogInstalled(PDeviceDescriptor_t) {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char timeText[16];
  strftime(timeText, sizeof timeText, "h%H:%M:%S", &local);
  StartupStore(". PVCOMInstall %s%s", timeText, "\r\n");
}

}  // namespace

extern const DeviceDriver_t PVCOMDriver = {
    .Name = "PVCOM",
    .Flags = dfRadio,
    .Ops =
        {
            .ParseNMEA = PVCOMParseString,
            .PutVolume = PVCOMPutVolume,
            .PutRadioMode = PVCOMRadioMode,
            .PutSquelch = PVCOMPutSquelch,
            .PutFreqActive = PVCOMPutFreqActive,
            .StationSwap = PVCOMStationSwap,
            .PutFreqStandby = PVCOMPutFreqStandby,
            .IsRadio = PVCOMIsRadio,
        },
    .Installed = LogInstalled,
};
