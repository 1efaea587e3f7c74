/*
 * Appends received NMEA lines to one combined file and, once ports alternate, to a file for the
 * port as well. Files are opened by the first line that needs them and closed by the first line
 * that arrives after logging is switched off. The handles and the last port are shared state,
 * touched only under the flight-data lock.
 */
#include "logger/LogNMEA.h"

#include <cstdio>
#include <cstring>

#include "core/NMEAInfo.h"
#include "core/DataPath.h"
#include "core/Locks.h"
#include "core/StatusMessage.h"
#include "lib/FileSystem.h"

bool EnableLogNMEA = false;

namespace {

constexpr int kPorts = 6;

FILE* combinedFile = nullptr;
FILE* portFile[kPorts] = {};
// -1 until a first line has come in.
int iLastPort = -1;
bool filesOpened = false;

// Needs the flight-data lock, as the name is built from the GPS time at opening.
FILE* OpenLog(const char* prefix) {
  char name[64];
  char path[MAX_PATH];
  {
    snprintf(name, sizeof(name), "%s%04d-%02d-%02d-%02d-%02d-%02d.txt", prefix, GPS_INFO.Year, GPS_INFO.Month,
             GPS_INFO.Day, GPS_INFO.Hour, GPS_INFO.Minute, GPS_INFO.Second);
  }
  if (!LocalPath(path, "_Logger", "")) return nullptr;
  zv::filesystem::createDirectory(path);
  if (!LocalPath(path, "_Logger", name)) return nullptr;
  FILE* f = fopen(path, "ab");
  if (f != nullptr) filesOpened = true;
  return f;
}

void CloseAll() {
  if (combinedFile) fclose(combinedFile);
  combinedFile = nullptr;
  for (auto& f : portFile) {
    if (f) fclose(f);
    f = nullptr;
  }
  // Forgetting the port makes the next session start with the combined file alone.
  iLastPort = -1;
  filesOpened = false;
}

}  // namespace

void LogNMEA(const char* text, int PortNum) {
  // The receive threads call with the flight-data lock held; it serialises
  // the calls and guards the GPS date of the file names.
  CScopeLock guard(LockFlightData, UnlockFlightData);
  if (!EnableLogNMEA) {
    if (filesOpened) CloseAll();
    return;
  }
  if (combinedFile == nullptr) {
    combinedFile = OpenLog("NMEA_");
    if (combinedFile == nullptr) {
      DoStatusMessage("CANNOT SAVE TO NMEA LOGFILE");
      // Switching off here keeps the message from repeating with each line.
      EnableLogNMEA = false;
      return;
    }
  }
  const bool validPort = PortNum >= 0 && PortNum < kPorts;
  // For ports 0, 0, 1, 0 the third line opens the file of port 1 and the fourth that of port 0.
  if (PortNum != iLastPort && iLastPort != -1 && validPort && portFile[PortNum] == nullptr) {
    char prefix[16];
    snprintf(prefix, sizeof(prefix), "NMEA_%c_", 'A' + PortNum);
    portFile[PortNum] = OpenLog(prefix);
    if (portFile[PortNum] == nullptr) {
      DoStatusMessage("CANNOT SAVE TO NMEA LOGFILE PORT A:");
      return;
    }
  }
  iLastPort = PortNum;

  const size_t len = strnlen(text, 300);
  // Lengths 6 to 299 pass, so the copy with its terminator fits the buffer.
  if (len >= 300 || len <= 5) return;
  char line[300];
  memcpy(line, text, len + 1);
  size_t n = len;
  // An ending of CR CR LF is shortened to CR LF.
  if (n >= 3 && line[n - 3] == '\r' && line[n - 2] == '\r') {
    line[n - 2] = '\n';
    line[--n] = '\0';
  }
  if (n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\n') line[--n] = '\0';

  fwrite(line, 1, n, combinedFile);
  if (validPort && portFile[PortNum] != nullptr) fwrite(line, 1, n, portFile[PortNum]);
}
