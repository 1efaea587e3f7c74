// System questions for the start-up log and the status pages: CPU load, free
// memory and storage, and a description of the processor, read from procfs
// and sysfs (under the system root, see os/SystemRoot.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Samples the cpu line of /proc/stat at most once a second.
class GetCpuLoad_Singleton {
public:
  // Takes the first sample.
  GetCpuLoad_Singleton();
  // CPU load in percent since the previous sample; -1 when unknown.
  int Summary();
  // Takes a first sample again (a fresh start).
  void Restart();

private:
  bool ReadSample();
  int Result() const;

  uint64_t fields[10] = {};
  uint64_t total_tick = 0, total_tick_old = 0;
  uint64_t idle = 0, idle_old = 0;
  uint64_t del_total_tick = 0, del_idle = 0;
  unsigned lastValue = 0;  // monotonic ms of the last sample; 0: none
};

extern GetCpuLoad_Singleton GetGpuLoad;

int CpuSummary();
// Free RAM in bytes, at most 0xFFFFFFFE; 0xFFFFFFFF when the system cannot tell.
unsigned CheckFreeRam();
// Free KiB of the file system holding path (superuser blocks included), at
// most 0xFFFFFFFE; 0xFFFFFFFF on failure.
unsigned FindFreeSpace(const char* path);
void MyCompactHeaps();

struct cpu_cache {
  std::string name;
  std::string size;
  int nsharedmaps = 0;
};

// Texts are empty when absent.
struct lscpu_desc {
  std::string arch, vendor, family, model, virtflag;
  int hyper = 0;    // 1: runs under a hypervisor
  int virtype = 0;  // 0 Xen control domain, 1 Xen guest, 2 Xen HVM
  std::string mhz, stepping, bogomips, flags;
  int mode = 0;  // bits 2 and 4: 32- and 64-bit capable
  int ncpus = 0;
  std::vector<int> online;
  int nnodes = 0, nsockets = 0, ncores = 0, nthreads = 0, ncaches = 0;
  std::vector<cpu_cache> caches;
};

extern lscpu_desc SystemInfo;
// 1 when the description holds a clock of at least 100 MHz and BogoMIPS.
extern unsigned short HaveSystemInfo;

void lscpu_init();
const char* SystemInfo_Architecture();  // null when unknown
const char* SystemInfo_Vendor();        // null when unknown
int SystemInfo_Cpus();
unsigned SystemInfo_Mhz();
unsigned SystemInfo_Bogomips();
