/*
 * Recognises the e-reader it runs on and switches its Wi-Fi and USB serial gadget by loading and
 * unloading kernel modules. Detection reads the boot device first and falls back on marks in the
 * system's files; the answer for the running process is kept after the first call. The switching
 * functions are fixed sequences of external commands in which order matters: drivers load from the
 * bottom up and unload in reverse. Most command results are dropped, so a step that was already
 * done does not stop the rest.
 */
#include "platform/Kobo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "lib/Clock.h"
#include "lib/FileSource.h"
#include "lib/LineReader.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Process.h"
#include "platform/os/SystemRoot.h"
#include "platform/screen/FramebufferDevice.h"

namespace {

struct KoboModelId {
  const char* prefix;
  KoboModel model;
};
// The first matching prefix wins, so no entry may begin with another one. Each must also fit in
// kSerialSize, since the comparison reads that many bytes of the serial.
constexpr KoboModelId kobo_model_ids[] = {
    {"SN-N705", KoboModel::MINI},   {"SN-N905", KoboModel::TOUCH},   {"SN-613A4", KoboModel::GLO},
    {"SN-N437", KoboModel::GLOHD},  {"SN-N5875", KoboModel::TOUCH2}, {"SN-N514", KoboModel::AURA},
};

constexpr const char* kBootDevice = "/dev/mmcblk0";
constexpr off_t kSerialOffset = 512;
constexpr std::size_t kSerialSize = 16;

constexpr const char* kSerialGadgetModule = "/drivers/current/usb/gadget/g_serial.ko";
constexpr const char* kSerialGadgetDevice = "/dev/ttyGS0";
constexpr int kGadgetChecks = 5;
constexpr unsigned kGadgetWaitMS = 100;
constexpr unsigned kWifiWaitMS = 2000;

// Linux refuses these as interface names (IFNAMSIZ is 16 with the
// terminator); such a value counts as unset rather than reaching a path or
// a command.
bool ValidInterfaceName(const char* name) {
  const std::size_t length = std::strlen(name);
  // "." and ".." would name directories that exist under /sys/class/net, so IsKoboWifiOn would
  // report an interface that is not there.
  if (length == 0 || length > 15 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    // isspace is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    if (*p == '/' || *p == ':' || std::isspace(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

const char* Interface() {
  const char* name = std::getenv("INTERFACE");
  return name != nullptr && ValidInterfaceName(name) ? name : "eth0";
}

// An environment value, passed on only as one argument of a command.
const char* EnvironmentOr(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}

bool RunCommand(std::initializer_list<const char*> args) {
  const char* argv[16];
  // One place is kept for the terminating null, so 15 arguments including the program are the
  // limit; a longer list fails without running anything.
  if (args.size() >= std::size(argv)) return false;
  std::size_t n = 0;
  for (const char* a : args) argv[n++] = a;
  argv[n] = nullptr;
  return Run(argv);
}

int DetectedModelCode() { return static_cast<int>(DetectKoboModel()); }

}  // namespace

KoboModel DetectKoboModel() {
  const std::string path = zv::SystemFilePath(kBootDevice);
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "Failed to open %s: %s\n", path.c_str(), std::strerror(errno));
    return KoboModel::UNKNOWN;
  }
  char serial[kSerialSize];
  const ssize_t n = pread(fd, serial, sizeof serial, kSerialOffset);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  close(fd);
  if (n < 0) {
    std::fprintf(stderr, "Failed to read from %s: %s\n", path.c_str(), std::strerror(error));
    return KoboModel::UNKNOWN;
  }
  // The comparison below needs the whole serial in the buffer; the bytes after a short read are
  // uninitialised.
  if (static_cast<std::size_t>(n) < sizeof serial) {
    std::fprintf(stderr, "Short read from %s\n", path.c_str());
    return KoboModel::UNKNOWN;
  }
  for (const KoboModelId& id : kobo_model_ids) {
    // The serial has no terminator, so only the prefix's own length is compared: "SN-N705" decides
    // on 7 bytes and whatever follows is ignored.
    if (std::memcmp(serial, id.prefix, std::strlen(id.prefix)) == 0) return id.model;
  }
  return KoboModel::UNKNOWN;
}

bool LooksLikeKoboDevice() {
  if (DetectKoboModel() != KoboModel::UNKNOWN) return true;
  char name[64] = "";
  // Only the first 8 characters count, so a longer name such as "mxc_epdc_fb" matches too.
  const bool epaper = zv::ReadSystemFile("/sys/class/graphics/fb0/name", name, sizeof name) &&
                      std::strncmp(name, "mxc_epdc", 8) == 0;
  const bool folders = Directory::Exists(zv::SystemFilePath("/mnt/onboard/.kobo").c_str()) &&
                       Directory::Exists(zv::SystemFilePath("/usr/local/Kobo").c_str());
  bool arm = false;
  if (epaper && folders) {
    // ARM kernels name the architecture of each processor; under qemu-user
    // the file is the machine's own.
    const std::string path = zv::SystemFilePath("/proc/cpuinfo");
    PosixFileSource cpuinfo(path.c_str());
    LineSplitter lines(cpuinfo);
    while (const char* line = lines.ReadLine()) arm = arm || std::strncmp(line, "CPU architecture", 16) == 0;
  }
  return epaper && folders && arm;
}

bool OnKoboDevice() {
  static const bool on = LooksLikeKoboDevice();
  return on;
}

void InstallKoboModelDetector() { SetKoboModelDetector(DetectedModelCode); }

bool IsKoboWifiOn() {
  // The interface directory exists once a driver has registered it, so true does not mean that a
  // network is connected.
  const std::string path = zv::SystemFilePath("/sys/class/net/") + Interface();
  return Directory::Exists(path.c_str());
}

bool KoboWifiOn() {
  const char* iface = Interface();
  // The results are ignored because insmod fails for a module that is already loaded. The power
  // module goes first, then the driver, and the interface gets time to appear before it is
  // configured. The two waits hold the caller for at least four seconds.
  RunCommand({"/sbin/insmod", "/drivers/current/wifi/sdio_wifi_pwr.ko"});
  RunCommand({"/sbin/insmod", EnvironmentOr("WIFI_MODULE_PATH", "/drivers/current/wifi/dhd.ko")});
  zv::SleepMS(kWifiWaitMS);
  RunCommand({"/sbin/ifconfig", iface, "up"});
  RunCommand({"/sbin/iwconfig", iface, "power", "off"});
  RunCommand({"/bin/wlarm_le", "-i", iface, "up"});
  RunCommand({"/bin/wpa_supplicant", "-D", "wext", "-i", iface, "-c", "/etc/wpa_supplicant/wpa_supplicant.conf",
              "-C", "/var/run/wpa_supplicant", "-B"});
  zv::SleepMS(kWifiWaitMS);
  // With -f the client stays in the foreground and -q ends it once it has a lease, so it goes
  // through Start and not RunCommand. The true returned below therefore says nothing about an
  // address.
  const char* dhcp[] = {"/sbin/udhcpc", "-S", "-i", iface, "-s", "/etc/udhcpc.d/default.script",
                        "-t15", "-T10", "-A3", "-f", "-q", nullptr};
  Start(dhcp);
  return true;
}

bool KoboWifiOff() {
  const char* iface = Interface();
  // Both programs use the interface, so they end before it goes down and its driver is removed.
  RunCommand({"/usr/bin/killall", "wpa_supplicant", "udhcpc"});
  RunCommand({"/bin/wlarm_le", "-i", iface, "down"});
  RunCommand({"/sbin/ifconfig", iface, "down"});
  // rmmod takes a module name where insmod took a file, so WIFI_MODULE and WIFI_MODULE_PATH must
  // describe the same driver.
  RunCommand({"/sbin/rmmod", EnvironmentOr("WIFI_MODULE", "dhd")});
  RunCommand({"/sbin/rmmod", "sdio_wifi_pwr"});
  return true;
}

bool KoboExportSerialAvailable() { return File::Exists(zv::SystemFilePath(kSerialGadgetModule).c_str()); }

bool KoboExportSerial() {
  // The other gadget drivers must let go of the USB controller before g_serial can bind to it.
  // Neither need be loaded, so their results do not count; only the loading of g_serial decides.
  RunCommand({"/sbin/rmmod", "g_ether"});
  RunCommand({"/sbin/rmmod", "g_file_storage"});
  RunCommand({"/sbin/insmod", "/drivers/current/usb/gadget/arcotg_udc.ko"});
  if (!RunCommand({"/sbin/insmod", kSerialGadgetModule})) return false;
  const std::string device = zv::SystemFilePath(kSerialGadgetDevice);
  for (int i = 0; i < kGadgetChecks; ++i) {
    if (File::ExistsAny(device.c_str())) return true;
    zv::SleepMS(kGadgetWaitMS);
  }
  return false;
}

bool KoboUnexportSerial() {
  // g_serial sits on top of arcotg_udc, which cannot be unloaded while it is in use.
  RunCommand({"/sbin/rmmod", "g_serial"});
  return RunCommand({"/sbin/rmmod", "arcotg_udc"});
}

bool IsKoboOTGKernel() {
  const std::string path = zv::SystemFilePath("/proc/config.gz");
  PosixFileSource file(path.c_str());
  if (file.error()) return false;
  InflateLineReader reader(file);
  while (const char* line = reader.ReadLine()) {
    // The whole line must match, so an option that is commented out as "is not set" or built as a
    // module ("=m") does not count.
    if (std::strcmp(line, "CONFIG_USB_EHCI_ARC_OTG=y") == 0) return true;
  }
  return false;
}
