/*
 * Gathers figures about the machine from procfs, sysfs and a few system calls. CPU load comes from
 * the difference between two samples of /proc/stat, kept in the global sampler that CpuSummary
 * asks. The processor description is filled into the global SystemInfo by lscpu_init, which has to
 * run before the SystemInfo_ accessors have anything to report. What cannot be read stays at its
 * empty or zero default, or is reported as -1 or 0xFFFFFFFF.
 */
#include "platform/os/SystemInfo.h"

#include "lib/StringUtil.h"
#include "lib/Clock.h"
#include "platform/os/CpuSet.h"
#include "platform/os/FileUtil.h"
#include "platform/os/SystemRoot.h"
#include "platform/event/StandInTimer.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr unsigned kUnknown = 0xFFFFFFFFu;

// Keeps large values apart from the failure value: exactly 4 GiB, one more than kUnknown, becomes
// 0xFFFFFFFE.
unsigned Saturate32(uint64_t value) { return value >= kUnknown ? kUnknown - 1 : static_cast<unsigned>(value); }
}  // namespace

// The sampler behind CpuSummary; it measures the CPU, and its constructor takes the first sample
// during static initialisation.
GetCpuLoad_Singleton GetGpuLoad;

GetCpuLoad_Singleton::GetCpuLoad_Singleton() { Restart(); }

void GetCpuLoad_Singleton::Restart() {
  total_tick = total_tick_old = idle = idle_old = del_total_tick = del_idle = 0;
  lastValue = 0;
  if (!ReadSample()) return;
  // A first sample has nothing to compare with.
  del_total_tick = del_idle = 0;
  lastValue = MonotonicClockMS();
}

bool GetCpuLoad_Singleton::ReadSample() {
  char buffer[1024];
  if (!zv::ReadSystemFile("/proc/stat", buffer, sizeof(buffer))) return false;
  unsigned long long f[10];
  // Preset with the previous values, so columns the line lacks keep them and add nothing to the
  // difference.
  for (int i = 0; i < 10; ++i) f[i] = fields[i];
  const int n = std::sscanf(buffer, "cpu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu", &f[0], &f[1],
                            &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9]);
  // The fourth column is the idle time, without which no load can be worked out. Leaving here
  // changes no member.
  if (n < 4) return false;
  for (int i = 0; i < 10; ++i) fields[i] = f[i];
  total_tick_old = total_tick;
  idle_old = idle;
  total_tick = 0;
  for (uint64_t v : fields) total_tick += v;
  idle = fields[3];
  // Counters that went back (a fresh /proc/stat) tell nothing about the load.
  del_total_tick = total_tick >= total_tick_old ? total_tick - total_tick_old : 0;
  del_idle = idle >= idle_old ? idle - idle_old : 0;
  return true;
}

int GetCpuLoad_Singleton::Result() const {
  // No time passed, or more idle time than time in all: there is no meaningful percentage. It also
  // keeps the division below from dividing by zero.
  if (del_total_tick == 0 || del_idle > del_total_tick) return -1;
  // The busy share, rounded: 400 ticks in all with 300 idle give 25.
  return static_cast<int>(
      std::lrint(100.0 * static_cast<double>(del_total_tick - del_idle) / static_cast<double>(del_total_tick)));
}

int GetCpuLoad_Singleton::Summary() {
  // The first sample failed; this stays -1 until Restart succeeds in reading one.
  if (lastValue == 0) return -1;
  const unsigned now = MonotonicClockMS();
  // Within a second the last result is given again, so frequent callers do not shrink the measured
  // interval. The unsigned difference stays right when the millisecond clock wraps.
  if (now - lastValue < 1000) return Result();
  lastValue = now;
  if (!ReadSample()) return -1;
  return Result();
}

int CpuSummary() { return GetGpuLoad.Summary(); }

unsigned CheckFreeRam() {
  struct sysinfo info;
  if (::sysinfo(&info) != 0) return kUnknown;
  // sysinfo counts in units of mem_unit bytes; widening first keeps the product from overflowing
  // 32 bits.
  return Saturate32(static_cast<uint64_t>(info.freeram) * info.mem_unit);
}

unsigned FindFreeSpace(const char* path) {
  struct statvfs st;
  if (::statvfs(path, &st) != 0) return kUnknown;
  // 1000 free blocks of 4096 bytes give 4000 KiB.
  return Saturate32(static_cast<uint64_t>(st.f_bfree) * st.f_frsize / 1024u);
}

// Nothing to compact here; the stand-in reports the heart beat when asked.
void MyCompactHeaps() { zv::LogHeartBeat(); }

lscpu_desc SystemInfo;
unsigned short HaveSystemInfo = 0;

namespace {

bool SystemExists(const char* path) { return File::ExistsAny(zv::SystemFilePath(path).c_str()); }

// "key<blanks>: value" with the key exactly the name; the value stripped of
// the white space around it (the line end included).
bool LookupValue(const char* line, const char* name, std::string& out) {
  const char* colon = std::strchr(line, ':');
  if (!colon) return false;
  const char* key_end = StripRight(line, colon);
  const std::size_t key_length = static_cast<std::size_t>(key_end - line);
  // Comparing the length as well keeps a "model name" line from being taken for "model". For "cpu
  // family : 6" the key is 10 characters long and the value "6".
  if (key_length != std::strlen(name) || std::strncmp(line, name, key_length) != 0) return false;
  const char* value = StripLeft(colon + 1);
  const std::size_t length = StripRight(value, std::strlen(value));
  // An empty value leaves out as it was.
  if (length == 0) return false;
  out.assign(value, length);
  return true;
}

// Handles one line of /proc/cpuinfo and stops at the first key that fits. Where the file repeats a
// key for each processor, the last non-empty value stays.
void ReadCpuInfoLine(const char* line, lscpu_desc& d) {
  if (LookupValue(line, "vendor", d.vendor) || LookupValue(line, "vendor_id", d.vendor)) return;
  if (LookupValue(line, "family", d.family) || LookupValue(line, "cpu family", d.family)) return;
  if (LookupValue(line, "model", d.model)) return;
  if (LookupValue(line, "stepping", d.stepping)) return;
  if (LookupValue(line, "cpu MHz", d.mhz)) return;
  if (LookupValue(line, "flags", d.flags) || LookupValue(line, "features", d.flags)) return;
  LookupValue(line, "bogomips", d.bogomips);
}

int MaxCpus() {
  char buffer[32];
  if (zv::ReadSystemFile("/sys/devices/system/cpu/kernel_max", buffer, sizeof(buffer))) {
    // The highest processor number, within what the kernel's own count can
    // reach; anything else is a damaged file.
    char* end = nullptr;
    const long highest = std::strtol(buffer, &end, 10);
    // Requires digits and nothing but a line end after them. The file holds the highest number,
    // not a count, so "7" gives 8 processors.
    if (end != buffer && (*end == '\0' || *end == '\n') && highest >= 0 && highest < 1048576)
      return static_cast<int>(highest) + 1;
  }
  return get_max_number_of_cpus();
}

void ReadOnline(lscpu_desc& d, int maxcpus) {
  char buffer[1024];
  if (maxcpus <= 0 || !zv::ReadSystemFile("/sys/devices/system/cpu/online", buffer, sizeof(buffer))) return;
  std::size_t setsize = 0;
  cpu_set_t* set = cpuset_alloc(maxcpus, &setsize, nullptr);
  if (!set) return;
  // A list such as "0-2,4" becomes 0, 1, 2, 4; one that does not parse leaves online empty.
  if (cpulist_parse(buffer, set, setsize) == 0)
    for (int cpu = 0; cpu < maxcpus; ++cpu)
      if (CPU_ISSET_S(cpu, setsize, set)) d.online.push_back(cpu);
  cpuset_free(set);
}

void ReadHypervisor(lscpu_desc& d) {
  if (SystemExists("/proc/xen")) {
    d.hyper = 1;
    char buffer[256];
    const bool control = zv::ReadSystemFile("/proc/xen/capabilities", buffer, sizeof(buffer)) &&
                         std::strncmp(buffer, "control_d", 9) == 0 &&
                         (buffer[9] == '\0' || std::isspace(static_cast<unsigned char>(buffer[9])));
    d.virtype = control ? 0 : 1;
    return;
  }
  FILE* pci = std::fopen(zv::SystemFilePath("/proc/bus/pci/devices").c_str(), "r");
  if (!pci) return;
  char line[1024];
  while (std::fgets(line, sizeof(line), pci)) {
    unsigned vendor = 0, device = 0;
    // The second column holds vendor and device as eight hex digits run together: "80861237"
    // splits into 0x8086 and 0x1237.
    if (std::sscanf(line, "%*x %4x%4x", &vendor, &device) == 2 && vendor == 0x5853 && device == 0x0001) {
      d.hyper = 1;
      d.virtype = 2;
      break;
    }
  }
  std::fclose(pci);
}

}  // namespace

// Rebuilds the whole description, so pointers got earlier from the text accessors must not be used
// afterwards. Without /proc/cpuinfo it stays empty, architecture and processor count included.
void lscpu_init() {
  SystemInfo = lscpu_desc();
  HaveSystemInfo = 0;
  lscpu_desc& d = SystemInfo;

  FILE* cpuinfo = std::fopen(zv::SystemFilePath("/proc/cpuinfo").c_str(), "r");
  if (!cpuinfo) return;

  struct utsname uts;
  if (::uname(&uts) == 0) d.arch = uts.machine;

  // Counts cpu0, cpu1 and so on up to the first missing directory; ncpus is both the count and the
  // next number to try.
  for (;;) {
    char path[64];
    std::snprintf(path, sizeof(path), "/sys/devices/system/cpu/cpu%d", d.ncpus);
    if (!Directory::Exists(zv::SystemFilePath(path).c_str())) break;
    ++d.ncpus;
  }

  char line[8192];
  while (std::fgets(line, sizeof(line), cpuinfo)) ReadCpuInfoLine(line, d);
  std::fclose(cpuinfo);

  // Blanks at both ends let each flag be searched as a whole word, the first and last included;
  // "lahf_lm" is then not mistaken for "lm".
  const std::string flags = " " + d.flags + " ";
  if (flags.find(" svm ") != std::string::npos)
    d.virtflag = "svm";
  else if (flags.find(" vmx ") != std::string::npos)
    d.virtflag = "vmx";
  if (flags.find(" lm ") != std::string::npos || flags.find(" zarch ") != std::string::npos) d.mode = 2 | 4;

  ReadOnline(d, MaxCpus());
  ReadHypervisor(d);

  // strtoul stops at the decimal point, so "996.00" counts as 996.
  if (!d.mhz.empty() && !d.bogomips.empty() && std::strtoul(d.mhz.c_str(), nullptr, 10) >= 100)
    HaveSystemInfo = 1;
}

// The pointer refers to the global's own text and lasts until the next lscpu_init.
const char* SystemInfo_Architecture() { return SystemInfo.arch.empty() ? nullptr : SystemInfo.arch.c_str(); }

const char* SystemInfo_Vendor() { return SystemInfo.vendor.empty() ? nullptr : SystemInfo.vendor.c_str(); }

int SystemInfo_Cpus() { return SystemInfo.ncpus; }

// The fraction is dropped; an empty text gives 0.
unsigned SystemInfo_Mhz() { return static_cast<unsigned>(std::strtoul(SystemInfo.mhz.c_str(), nullptr, 10)); }

unsigned SystemInfo_Bogomips() {
  return static_cast<unsigned>(std::strtoul(SystemInfo.bogomips.c_str(), nullptr, 10));
}
