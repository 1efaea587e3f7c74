/*
 * Allocates CPU sets of variable size, fills them from list text and finds the mask size the
 * kernel accepts by trying growing sets.
 */
#include "platform/os/CpuSet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

cpu_set_t* cpuset_alloc(int ncpus, std::size_t* setsize, std::size_t* nbits) {
  if (ncpus <= 0) return nullptr;
  cpu_set_t* set = CPU_ALLOC(ncpus);
  if (!set) return nullptr;
  if (setsize) *setsize = CPU_ALLOC_SIZE(ncpus);
  // Rounded up to whole groups of 32 bits: 33 CPUs give 64.
  if (nbits) *nbits = (static_cast<std::size_t>(ncpus) + 31) / 32 * 32;
  return set;
}

void cpuset_free(cpu_set_t* set) { CPU_FREE(set); }

namespace {
// A decimal number at p; false when there is none.
bool ReadNumber(const char*& p, unsigned long& value) {
  // strtoul would also accept leading blanks and a sign, so the first character must be a digit.
  if (*p < '0' || *p > '9') return false;
  char* end;
  errno = 0;
  value = std::strtoul(p, &end, 10);
  if (errno != 0) return false;
  p = end;
  return true;
}
}  // namespace

int cpulist_parse(const char* text, cpu_set_t* set, std::size_t setsize) {
  CPU_ZERO_S(setsize, set);
  const std::size_t max_cpus = setsize * 8;
  const char* p = text;
  while (*p && *p != '\n') {
    unsigned long a, b, stride = 1;
    // Items before a malformed one stay in the set, so its content counts only when the result is
    // 0.
    if (!ReadNumber(p, a)) return 1;
    b = a;
    if (*p == '-') {
      ++p;
      if (!ReadNumber(p, b)) return 1;
      if (*p == ':') {
        ++p;
        if (!ReadNumber(p, stride) || stride == 0) return 1;
      }
    }
    if (b < a) return 1;
    // "10-14:2" adds 10, 12 and 14. The second bound also keeps a huge range end from running on
    // past the set.
    for (unsigned long cpu = a; cpu <= b && cpu < max_cpus; cpu += stride) CPU_SET_S(cpu, setsize, set);
    if (*p == ',') {
      ++p;
      if (*p == '\0' || *p == '\n') return 1;
    } else if (*p && *p != '\n') {
      return 1;
    }
  }
  return 0;
}

int get_max_number_of_cpus() {
  for (int n = 2048; n <= 1048576; n *= 2) {
    std::size_t setsize = 0;
    cpu_set_t* set = cpuset_alloc(n, &setsize, nullptr);
    if (!set) return -1;
    const int r = sched_getaffinity(0, setsize, set);
    cpuset_free(set);
    if (r == 0) return n;
    // EINVAL means the set is smaller than the kernel's mask, so double it; other errors end the
    // search.
    if (errno != EINVAL) return -1;
  }
  return -1;
}
