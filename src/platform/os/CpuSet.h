// CPU sets in the Linux CPU list syntax ("0-3,8,10-14:2").
#pragma once

#include <sched.h>

#include <cstddef>

cpu_set_t* cpuset_alloc(int ncpus, std::size_t* setsize, std::size_t* nbits);
void cpuset_free(cpu_set_t* set);
// Clears the set and adds every CPU of the list; 1 on a malformed item
// (also a stride of 0 or an end below the start), else 0. CPUs beyond the
// set are ignored.
int cpulist_parse(const char* text, cpu_set_t* set, std::size_t setsize);
// The kernel's CPU mask size in bits, -1 when no set can be allocated.
int get_max_number_of_cpus();
