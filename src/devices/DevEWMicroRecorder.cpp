// "EW MicroRecorder": the pressure altitude of $PGRMZ, and the task declared
// as text: the recorder hands out its declaration header, takes it back with
// the task's lines and confirms the upload.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "devices/DeclarePort.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

int nDeclErrorCode = 0;
// The declaration header the recorder sent, from its first "-" on.
constexpr size_t kUserDataSize = 2500;
char user_data[kUserDataSize];
size_t user_size = 0;

// Bytes one connection attempt reads at most: a recorder that streams
// without its end mark cannot hold the declaration for ever.
constexpr int kAttemptBytes = 2 * static_cast<int>(kUserDataSize);

bool EWMicroRecorderTryConnect(PDeviceDescriptor_t d) {
  for (int attempt = 0; attempt < 9; ++attempt) {
    d->Com->PutChar(0x02);
    user_size = 0;
    user_data[0] = '\0';
    bool started = false;
    int c;
    for (int n = 0; n < kAttemptBytes && (c = d->Com->GetChar()) >= 0; ++n) {
      if (c == 0x13) {
        d->Com->PutChar(0x16);
        user_data[user_size] = '\0';
        return true;
      }
      if (c == '-') started = true;
      if (started && user_size < kUserDataSize - 1) user_data[user_size++] = static_cast<char>(c);
    }
  }
  user_data[user_size] = '\0';
  return false;
}

// "<label>ddmmmmmNdddmmmmmE <name>": degrees and thousandths of minutes.
void WriteWaypoint(PDeviceDescriptor_t d, const char* label, const WAYPOINT* wp) {
  char name[sizeof wp->Name];
  DeclareFieldText(name, sizeof name, wp->Name, sizeof name - 1, "");
  int deg[2], thousandths[2];
  const double values[2] = {wp->Latitude, wp->Longitude};
  for (int i = 0; i < 2; ++i) {
    const double size = std::fabs(values[i]);
    deg[i] = size <= 360 ? static_cast<int>(size) : 0;
    thousandths[i] = size <= 360 ? static_cast<int>((size - deg[i]) * 60000) : 0;
  }
  char text[120];
  std::snprintf(text, sizeof text, "%s%02d%05d%c%03d%05d%c %s\r\n", label, deg[0], thousandths[0],
                wp->Latitude < 0 ? 'S' : 'N', deg[1], thousandths[1], wp->Longitude < 0 ? 'W' : 'E', name);
  d->Com->WriteString(text);
}

void WriteField(PDeviceDescriptor_t d, const char* format, const char* value) {
  char field[100], text[160];
  DeclareFieldText(field, sizeof field, value, sizeof field - 1, "");
  std::snprintf(text, sizeof text, format, field);
  d->Com->WriteString(text);
}

bool SendDeclaration(PDeviceDescriptor_t d, const Declaration_t& decl, unsigned errBufferLen, char* errBuffer) {
  d->Com->PutChar(0x18);
  d->Com->Write(user_data, user_size);
  WriteField(d, "Pilot Name:     %s\r\n", decl.PilotName);
  WriteField(d, "Competition ID: %s\r\n", decl.CompetitionID);
  WriteField(d, "Aircraft Type:  %s\r\n", decl.AircraftType);
  WriteField(d, "Aircraft ID:    %s\r\n", decl.AircraftRego);
  d->Com->WriteString("Description:      Declaration\r\n");

  const int n = decl.num_waypoints;
  for (int k = 0; k < n; ++k) {
    if (decl.waypoint[k] == nullptr) return false;
  }
  WriteWaypoint(d, "Take Off LatLong: ", decl.waypoint[0]);
  WriteWaypoint(d, "Start LatLon:     ", decl.waypoint[0]);
  for (int k = 2; k <= 11; ++k) {
    if (k < n) {
      WriteWaypoint(d, "TP LatLon:        ", decl.waypoint[k - 1]);
    } else {
      d->Com->WriteString("TP LatLon:        0000000N00000000E TURN POINT\r\n");
    }
  }
  WriteWaypoint(d, "Finish LatLon:    ", decl.waypoint[n - 1]);
  WriteWaypoint(d, "Land LatLon:      ", decl.waypoint[n - 1]);

  d->Com->PutChar(0x03);
  if (ExpectStringWait(d, "uploaded successfully")) return true;
  DeclareError(1415, errBufferLen, errBuffer);
  return false;
}

}  // namespace

bool EWMicroRecorderDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen,
                            char* errBuffer) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  nDeclErrorCode = 0;
  if (!DevBase::CheckWPCount(*decl, 2, 12, errBufferLen, errBuffer)) return false;
  DeclarePort port(d);
  if (!port.Stop(errBufferLen, errBuffer)) return false;
  const bool timeout = port.SetTimeout(500, errBufferLen, errBuffer);
  DeclareProgress(1405);
  if (!timeout || !EWMicroRecorderTryConnect(d)) {
    nDeclErrorCode = 1;
    DeclareError(1411, errBufferLen, errBuffer);
  } else {
    DeclareProgress(1403);
    if (!SendDeclaration(d, *decl, errBufferLen, errBuffer)) nDeclErrorCode = 1;
  }
  DeclareProgress(1402);
  d->Com->WriteString("!!\r\n");
  if (!port.Restore(errBufferLen, errBuffer)) nDeclErrorCode = 1;
  return nDeclErrorCode == 0;
}

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  nDeclErrorCode = 0;
  user_size = 0;
  user_data[0] = '\0';
}

}  // namespace

bool EWMicroRecorderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr) return false;
  char buffer[80];
  char* params[5];
  const size_t n = NMEAParser::ValidateAndExtract(String, buffer, sizeof buffer, params, 5);
  if (n <= 2 || std::strcmp(params[0], "$PGRMZ") != 0) return false;
  // A receiver without an altitude sends the field empty: no altitude
  // rather than sea level.
  if (params[1][0] != '\0') {
    const double qne = NMEAParser::ParseAltitude(params[1], params[2]);
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  }
  return true;
}

extern const DeviceDriver_t EWMicroRecorderDriver = {
    .Name = "EW MicroRecorder",
    .Flags = dfGPS | dfLogger | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = EWMicroRecorderParseNMEA,
            .Declare = EWMicroRecorderDeclare,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
