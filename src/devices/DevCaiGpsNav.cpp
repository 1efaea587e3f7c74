/*
 * Declares a task by steering the instrument between its command, download and upload prompts, and
 * at set-up asks it for NMEA output. DeclareTask first turns the task into a numbered waypoint
 * list, takes the port over through DeclarePort and reaches the command prompt; UploadTask then
 * sends the records one at a time, each waiting for its prompt. The instrument's own settings are
 * read in between and sent back with the pilot's data. Whatever the upload's outcome, DeclareTask
 * then tries to return the instrument to NMEA and restores the port.
 */
#include "devices/DevCaiGpsNav.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "core/GlobalsState.h"
#include "devices/DeclarePort.h"
#include "devices/DevCAI302.h"
#include "lib/Clock.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The instrument's record "X": what of it is sent back.
constexpr size_t kRecordXSize = 106;
// Settings that share a record with the pilot's data. They are read first and written back as they
// were, so that a declaration changes only pilot, type and id.
struct TCAIRecordX {
  int units, x1, radii_approach, radii_arrival, fix_interval_arrival, fix_interval_enroute;
};

// Each setting is a single byte at a fixed offset, so its value lies between 0 and 255. The
// initializers follow the order of the struct's members; reordering either side alone would swap
// settings.
TCAIRecordX DecodeRecordX(const uint8_t* r) { return {r[3], r[44], r[45], r[46], r[47], r[48]}; }

bool Write(PDeviceDescriptor_t d, const char* text) { return d->Com->WriteString(text); }
bool Write(PDeviceDescriptor_t d, uint8_t byte) { return d->Com->PutChar(byte); }

// Sets the error text itself, so callers only have to pass the false on.
bool Expect(PDeviceDescriptor_t d, const char* prompt, unsigned errBufSize, char errBuf[]) {
  if (ExpectString(d, prompt)) return true;
  DeclareError(1414, errBufSize, errBuf);
  return false;
}

// The task as uploaded: its distinct waypoints in the order of the waypoint
// list, numbered from 1, and each task point's number.
struct Upload {
  // Borrowed from the declaration, which must outlive this list.
  std::vector<const WAYPOINT*> waypoints;
  // Numbers start at 1, which leaves 0 free for the unused places of the route record.
  std::vector<int> route;
};

// Sorting and removing duplicates gives every waypoint one number, however often the task visits
// it. Task points with the indices 40, 12, 40 give the list 12, 40 and the route 2, 1, 2.
Upload BuildUpload(const Declaration_t& decl) {
  std::vector<int> indices;
  for (int k = 0; k < decl.num_waypoints; ++k) indices.push_back(decl.point[k].Index);
  std::vector<int> distinct = indices;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  Upload u;
  u.waypoints.assign(distinct.size(), nullptr);
  for (int k = 0; k < decl.num_waypoints; ++k) {
    const size_t i = std::lower_bound(distinct.begin(), distinct.end(), indices[k]) - distinct.begin();
    // A repeated point keeps the pointer of its first occurrence.
    if (u.waypoints[i] == nullptr) u.waypoints[i] = decl.waypoint[k];
    u.route.push_back(static_cast<int>(i) + 1);
  }
  return u;
}

// Converting a NaN or an out-of-range double to int is undefined, so both become 0 here. Other
// values lose their fraction: 431.9 gives 431.
int WholeNumber(double v) { return v == v && v > -2e9 && v < 2e9 ? static_cast<int>(v) : 0; }

// Steps 7 to 12: true when the last prompt came.
bool UploadTask(PDeviceDescriptor_t d, DeclarePort& port, const Declaration_t& decl, const Upload& upload,
                unsigned errBufSize, char errBuf[]) {
  // The upload waits longer for its answers than the opening exchange in DeclareTask, which runs
  // with 500.
  port.SetTimeout(5000);
  Write(d, "cle poi\r");
  if (!CDevCAIGpsNav::CAICommandModeExpect(d, errBufSize, errBuf)) return false;
  if (!CDevCAIGpsNav::CAIDownloadMode(d, errBufSize, errBuf)) return false;

  char name[100], field[80], text[300];
  std::snprintf(field, sizeof field, "%s_ZEVARO", decl.zones.TaskName);
  DeclareFieldText(name, sizeof name, field, 64, "");
  // Blanks fill the name up to 64 characters, so a short task name does not shorten the record.
  std::snprintf(text, sizeof text, "Y%-*s\r", 64, name);
  Write(d, text);
  if (!CDevCAIGpsNav::CAIDownloadModeExpect(d, errBufSize, errBuf)) return false;

  for (size_t i = 0; i < upload.waypoints.size(); ++i) {
    const WAYPOINT* wp = upload.waypoints[i];
    // A task point without a waypoint ends the upload; DeclareTask still brings the instrument
    // back to NMEA.
    if (wp == nullptr) return false;
    char lat[20], lon[20], wpName[13], comment[13];
    CAICoordinate(lat, sizeof lat, wp->Latitude, true);
    CAICoordinate(lon, sizeof lon, wp->Longitude, false);
    DeclareFieldText(wpName, sizeof wpName, wp->Name, 12);
    DeclareFieldText(comment, sizeof comment, wp->Comment, 12);
    // The number sent is the position plus one, the same number BuildUpload put into the route.
    // Name and comment follow each other without a comma, so the padding of the name to 12
    // characters is what separates them.
    std::snprintf(text, sizeof text, "C,%d,%s,%s,%d,%d,%d,%-12s%-12s\r", static_cast<int>(i) + 1, lat, lon,
                  WholeNumber(wp->Altitude), wp->Number, CDevCAIGpsNav::WaypointAttributes(wp->Flags), wpName,
                  comment);
    Write(d, text);
    if (!CDevCAIGpsNav::CAIDownloadModeExpect(d, errBufSize, errBuf)) return false;
  }

  std::snprintf(text, sizeof text, "T,0");
  // The record has nine places, matching the nine points DeclareTask admits, and zeros fill the
  // rest. A route of 1, 2 gives "T,0,1,2,0,0,0,0,0,0,0".
  for (size_t k = 0; k < 9; ++k) {
    const size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, ",%d", k < upload.route.size() ? upload.route[k] : 0);
  }
  std::strcat(text, "\r");
  Write(d, text);
  if (!CDevCAIGpsNav::CAIDownloadModeExpect(d, errBufSize, errBuf)) return false;

  // "upl 1" is a command, so download mode has to be left for the command prompt first.
  Write(d, uint8_t{0x03});
  if (!CDevCAIGpsNav::CAICommandModeExpect(d, errBufSize, errBuf)) return false;
  Write(d, "upl 1\r");
  if (!CDevCAIGpsNav::CAIUploadModeExpect(d, errBufSize, errBuf)) return false;
  Write(d, "x\r");
  zv::SleepMS(500);
  uint8_t record[kRecordXSize] = {};
  // A record cut short would send the instrument zeros for its settings.
  if (port.Read(record, sizeof record) < sizeof record) {
    DeclareError(1414, errBufSize, errBuf);
    return false;
  }
  if (!CDevCAIGpsNav::CAIUploadModeExpect(d, errBufSize, errBuf)) return false;
  const TCAIRecordX x = DecodeRecordX(record);

  // The pilot record is written in download mode, while the settings were read in upload mode,
  // hence the second switch.
  if (!CDevCAIGpsNav::CAIDownloadMode(d, errBufSize, errBuf)) return false;
  char pilot[25], type[10], id[4];
  DeclareFieldText(pilot, sizeof pilot, decl.PilotName, 24);
  DeclareFieldText(type, sizeof type, decl.AircraftType, 9);
  DeclareFieldText(id, sizeof id, decl.CompetitionID, 3);
  // The two intervals travel as one number, the enroute one in the low byte and the arrival one in
  // the high byte: 4 enroute and 1 on arrival give 4 + 256 = 260.
  std::snprintf(text, sizeof text, "X,%d,%-24s,%-9s%-3s,%d,%d,%d,%d\r", x.units, pilot, type, id, x.x1,
                x.radii_approach, x.radii_arrival, x.fix_interval_enroute + 256 * x.fix_interval_arrival);
  Write(d, text);
  return CDevCAIGpsNav::CAIDownloadModeExpect(d, errBufSize, errBuf);
}

}  // namespace

// Adds one bit for each flag that is set: an airport that is also a turnpoint gives 2 + 1 = 3. A
// waypoint with none of these flags gets 256, so the word is never 0.
int CDevCAIGpsNav::WaypointAttributes(int flags) {
  int word = 0;
  if (flags & AIRPORT) word += 2;
  if (flags & TURNPOINT) word += 1;
  if (flags & LANDPOINT) word += 8;
  if (flags & HOME) word += 64;
  if (flags & START) word += 16;
  if (flags & FINISH) word += 32;
  return word != 0 ? word : 256;
}

bool CDevCAIGpsNav::CAICommandModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  return Expect(d, "cmd>", errBufSize, errBuf);
}

bool CDevCAIGpsNav::CAIUploadModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  return Expect(d, "up>", errBufSize, errBuf);
}

bool CDevCAIGpsNav::CAIDownloadModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  return Expect(d, "dn>", errBufSize, errBuf);
}

// Goes through the command prompt first, so it can be called from upload mode as well as from
// command mode.
bool CDevCAIGpsNav::CAIDownloadMode(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  Write(d, uint8_t{0x03});
  if (!CAICommandModeExpect(d, errBufSize, errBuf)) return false;
  Write(d, "dow 1\r");
  return CAIDownloadModeExpect(d, errBufSize, errBuf);
}

// Answers true even when nothing was sent, as in simulation or without a port.
bool CDevCAIGpsNav::Init(PDeviceDescriptor_t d) {
  if (RUN_MODE != RUN_SIM && d != nullptr && d->Com != nullptr) {
    Write(d, uint8_t{0x03});
    zv::SleepMS(500);
    Write(d, "NMEA\r");
  }
  return true;
}

bool CDevCAIGpsNav::DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize,
                                char errBuf[]) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  if (!CheckWPCount(*decl, 1, 9, errBufSize, errBuf)) return false;
  const Upload upload = BuildUpload(*decl);
  DeclareProgress(1404);

  DeclarePort port(d);
  // Nothing has been sent yet, so a failure can return at once. Past this point the closing steps
  // below must run on every path.
  if (!port.Stop(errBufSize, errBuf)) return false;
  bool commandMode = port.SetTimeout(500, errBufSize, errBuf);
  if (commandMode) {
    Write(d, uint8_t{0x03});
    // The answer is ignored: the wait only reads away pending output, so that the prompt after the
    // second 0x03 is looked for in fresh input.
    ExpectString(d, "$$$");
    Write(d, uint8_t{0x03});
    commandMode = CAICommandModeExpect(d, errBufSize, errBuf);
  }
  DeclareProgress(1403);
  const bool uploaded = commandMode && UploadTask(d, port, *decl, upload, errBufSize, errBuf);

  DeclareProgress(1406);
  // Runs after a failed upload too, since the instrument may have been left in any mode. "NMEA" is
  // a command and is sent only once the prompt has come.
  Write(d, uint8_t{0x03});
  const bool back = CAICommandModeExpect(d, errBufSize, errBuf);
  if (back) Write(d, "NMEA\r");
  const bool restored = port.Restore(errBufSize, errBuf);
  // A completed upload still counts as failed when the instrument did not return to its prompt or
  // the port was not restored.
  return uploaded && back && restored;
}

// Without extern, a const at namespace scope would be visible in this file only.
extern const DeviceDriver_t CAIGpsNavDriver = {
    .Name = "CAI GPS-NAV",
    .Flags = dfGPS | dfLogger | dfBaroAlt,
    .Ops =
        {
            .Init = CDevCAIGpsNav::Init,
            .Declare = CDevCAIGpsNav::DeclareTask,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
