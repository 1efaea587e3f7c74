/*
 * Builds the list of selectable ports from two device folders plus fixed entries. ScanFolder
 * filters one folder by name and access rights and appends what is left in sorted order.
 * ScanComPorts joins both scans, the gadget and the network ports, and RefreshComPortList replaces
 * the global list with the result.
 */
#include "comm/ComPortList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/Kobo.h"

COMMPort_t COMMPort;

namespace {

// "tty" followed by digits alone (or nothing) is a console; a serial device
// has letters after "tty". rfcomm and tnt devices are always taken.
bool IsSerialName(const char* name) {
  if (std::strncmp(name, "rfcomm", 6) == 0 || std::strncmp(name, "tnt", 3) == 0) return true;
  if (std::strncmp(name, "tty", 3) != 0) return false;
  const char* rest = name + 3;
  if (!*rest) return false;
  // One non-digit is enough: "ttyS0" is taken at the S, while "tty12" runs to its end and is
  // refused as a console.
  for (const char* p = rest; *p; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return true;
  }
  return false;
}

// Readable and writable by us, and not executable (folders are not ports).
bool UsablePort(const char* path) {
  return access(path, R_OK | W_OK) == 0 && access(path, X_OK) != 0;
}

// A folder that cannot be opened adds nothing, so a missing by-id folder is no error.
void ScanFolder(const char* dir, const char* prefix, bool serialNamesOnly, COMMPort_t& list) {
  DIR* d = opendir(dir);
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    if (serialNamesOnly && !IsSerialName(e->d_name)) continue;
    names.emplace_back(e->d_name);
  }
  closedir(d);
  // readdir gives no fixed order; sorting keeps the list the same from one scan to the next.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    char path[260];
    // A path that would be cut off is skipped, as it could name another file.
    if (snprintf(path, sizeof path, "%s/%s", dir, n.c_str()) >= static_cast<int>(sizeof path)) continue;
    if (!UsablePort(path)) continue;
    // With a prefix the item holds prefix and bare name, not the path that was tested.
    list.emplace_back(prefix ? std::string(prefix) + n : std::string(path));
  }
}

}  // namespace

COMMPort_t ScanComPorts(const char* devDir, const char* byIdDir, bool addGadget) {
  COMMPort_t list;
  ScanFolder(devDir, nullptr, true, list);
  ScanFolder(byIdDir, "id:", false, list);
  if (addGadget) {
    const bool present = std::any_of(list.begin(), list.end(), [](const COMMPortItem_t& i) { return i.IsSamePort("/dev/ttyGS0"); });
    if (!present) list.emplace_back("/dev/ttyGS0");
  }
  list.emplace_back("TCPClient");
  list.emplace_back("TCPServer");
  list.emplace_back("UDPServer");
  return list;
}

void RefreshComPortList() {
  COMMPort = ScanComPorts("/dev", "/dev/serial/by-id", KoboExportSerialAvailable() && !IsKoboOTGKernel());
}
