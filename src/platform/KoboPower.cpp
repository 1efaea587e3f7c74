#include "platform/KoboPower.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>

#include "core/DataPath.h"
#include "platform/os/FileUtil.h"
#include "platform/os/PathName.h"
#include "platform/os/Process.h"
#include "platform/os/SystemRoot.h"

namespace {

constexpr const char* kDataMount = "/mnt/onboard";
constexpr const char* kDataPartition = "/dev/mmcblk0p3";
constexpr const char* kKernelStaging = "/tmp/zevaro-kernel.img";
constexpr std::size_t kKernelHeader = 64;
constexpr std::size_t kKernelMax = 16u << 20;

bool RunArgs(std::initializer_list<const char*> args, bool detached = false) {
  const char* argv[16];
  if (args.size() >= std::size(argv)) return false;
  std::size_t n = 0;
  for (const char* a : args) argv[n++] = a;
  argv[n] = nullptr;
  return detached ? Start(argv) : Run(argv);
}

bool ValidMode(const char* mode) {
  if (mode == nullptr) return false;
  const std::size_t n = std::strlen(mode);
  if (n == 0 || n > 16) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = mode[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The whole image, or empty when it is none: a header with the magic
// number and its data size, all of that data present.
std::string ReadKernelImage(const char* path) {
  if (path == nullptr || path[0] == '\0' || !File::Exists(path)) return {};
  const int64_t size = File::GetSize(path);
  if (size < int64_t(kKernelHeader) || size > int64_t(kKernelMax)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.size() != std::size_t(size)) return {};
  const auto* header = reinterpret_cast<const unsigned char*>(image.data());
  if (BigEndian32(header) != 0x27051956u) return {};
  if (uint64_t(BigEndian32(header + 12)) + kKernelHeader > image.size()) return {};  // cut short
  return image;
}

bool Reboot() {
  const char* const argv[] = {"/sbin/reboot", nullptr};
  return Run(argv);
}

}  // namespace

bool SiblingPath(const char* name, char* buffer, std::size_t size) {
  constexpr std::size_t kLinkSize = 256;
  if (size < kLinkSize) return false;
  const std::string link = zv::SystemFilePath("/proc/self/exe");
  const ssize_t n = readlink(link.c_str(), buffer, kLinkSize);
  // A link text that fills the buffer may have been cut.
  if (n <= 0 || static_cast<std::size_t>(n) >= kLinkSize) return false;
  buffer[n] = '\0';
  return ReplaceBaseName(buffer, kLinkSize, name);
}

bool KoboExecNickel() {
  // The user data directory and its "kobo" folder; existing ones are fine.
  char folder[MAX_PATH];
  if (LocalPath(folder, "")) Directory::Create(folder);
  char marker[MAX_PATH];
  if (LocalPath(folder, "kobo", "") && LocalPath(marker, "kobo", "start_nickel")) {
    Directory::Create(folder);
    File::CreateExclusive(marker);
  }
  return Reboot();
}

bool KoboPowerOff() {
  char program[256];
  if (SiblingPath("PowerOff", program, sizeof program) && File::Exists(program)) {
    const char* const argv[] = {program, nullptr};
    if (Exec(argv)) return true;
  }
  const char* const argv[] = {"/sbin/poweroff", nullptr};
  return Run(argv);
}

bool KoboReboot() { return Reboot(); }

bool KoboUmountData() {
  RunArgs({"/bin/sync"});
  return RunArgs({"/bin/umount", kDataMount});
}

bool KoboMountData() {
  return RunArgs({"/bin/mount", "-t", "vfat", "-o", "noatime,nodiratime,shortname=mixed,utf8", kDataPartition,
                  kDataMount});
}

bool KoboExportUSBStorage() {
  RunArgs({"/sbin/rmmod", "g_serial"});
  RunArgs({"/sbin/rmmod", "g_ether"});
  // A partition still mounted here must not be written by a computer too.
  if (!KoboUmountData()) return false;
  RunArgs({"/sbin/insmod", "/drivers/current/usb/gadget/arcotg_udc.ko"});
  return RunArgs({"/sbin/insmod", "/drivers/current/usb/gadget/g_file_storage.ko", "file=/dev/mmcblk0p3", "stall=1",
                  "removable=1"});
}

bool KoboUnexportUSBStorage() {
  RunArgs({"/sbin/rmmod", "g_file_storage"});
  RunArgs({"/sbin/rmmod", "arcotg_udc"});
  return KoboMountData();
}

bool KoboRunOrvane(const char* mode) {
  if (!ValidMode(mode)) return false;
  char program[256];
  if (!SiblingPath("orvane", program, sizeof program) || !File::Exists(program)) return false;
  return RunArgs({program, mode}, true);
}

bool KoboRunTelnetd() { return RunArgs({"/usr/sbin/telnetd", "-l", "/bin/login"}, true); }

bool KoboRunFtpd() {
  return RunArgs({"/usr/bin/tcpsvd", "-E", "0.0.0.0", "21", "/usr/sbin/ftpd", "-w", kDataMount}, true);
}

bool KoboInstallKernel(const char* path) {
  const std::string image = ReadKernelImage(path);
  if (image.empty()) return false;
  // The write command reads only the fixed staging file, never the path given.
  const std::string staging = zv::SystemFilePath(kKernelStaging);
  {
    std::ofstream out(staging, std::ios::binary | std::ios::trunc);
    out.write(image.data(), std::streamsize(image.size()));
    if (!out) return false;
  }
  const bool written = RunArgs({"/bin/dd", "if=/tmp/zevaro-kernel.img", "of=/dev/mmcblk0", "bs=512", "seek=2048"});
  RunArgs({"/bin/sync"});
  return written;
}
