// Off the e-reader there is no gadget and nothing to switch: the helpers only
// report and log.
#include "platform/Kobo.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/RuntimeLog.h"

bool IsKoboWifiOn() {
  const char* iface = std::getenv("INTERFACE");
  const std::string path = std::string("/sys/class/net/") + (iface && iface[0] ? iface : "eth0");
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

bool KoboWifiOn() {
  StartupStore(". Wi-Fi on requested (not an e-reader: nothing done)");
  return true;
}

bool KoboExportSerialAvailable() { return false; }

const char* KoboExportSerial() { return nullptr; }

void KoboUnexportSerial() {}

bool IsKoboOTGKernel() { return false; }
