// Off the e-reader there is no gadget; the Wi-Fi commands go through the
// command runner, which off the e-reader only logs them.
#include "platform/Kobo.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/RuntimeLog.h"
#include "lib/Clock.h"
#include "platform/os/Process.h"

namespace {
std::string WifiInterface() {
  const char* iface = std::getenv("INTERFACE");
  return iface && iface[0] ? iface : "eth0";
}
}  // namespace

bool IsKoboWifiOn() {
  const std::string path = "/sys/class/net/" + WifiInterface();
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

// Each step runs to its end; results are ignored, as a module already loaded
// refuses to load again.
bool KoboWifiOn() {
  const std::string iface = WifiInterface();
  const char* module = std::getenv("WIFI_MODULE_PATH");
  if (module == nullptr || module[0] == '\0') module = "/drivers/current/wifi/dhd.ko";
  const char* i = iface.c_str();
  {
    const char* argv[] = {"/sbin/insmod", "/drivers/current/wifi/sdio_wifi_pwr.ko", nullptr};
    Run(argv);
  }
  {
    const char* argv[] = {"/sbin/insmod", module, nullptr};
    Run(argv);
  }
  zv::SleepMS(2000);
  {
    const char* argv[] = {"/sbin/ifconfig", i, "up", nullptr};
    Run(argv);
  }
  {
    const char* argv[] = {"/sbin/iwconfig", i, "power", "off", nullptr};
    Run(argv);
  }
  {
    const char* argv[] = {"/bin/wlarm_le", "-i", i, "up", nullptr};
    Run(argv);
  }
  {
    const char* argv[] = {"/bin/wpa_supplicant", "-D", "wext", "-i", i, "-c", "/etc/wpa_supplicant/wpa_supplicant.conf",
                          "-C", "/var/run/wpa_supplicant", "-B", nullptr};
    Run(argv);
  }
  zv::SleepMS(2000);
  {
    const char* argv[] = {"/sbin/udhcpc", "-S", "-i", i, "-s", "/etc/udhcpc.d/default.script",
                          "-t15", "-T10", "-A3", "-f", "-q", nullptr};
    Start(argv);
  }
  return true;
}

bool KoboExportSerialAvailable() { return false; }

const char* KoboExportSerial() { return nullptr; }

void KoboUnexportSerial() {}

bool IsKoboOTGKernel() { return false; }
