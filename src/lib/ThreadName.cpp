#include "lib/ThreadName.h"

#include <pthread.h>

#include <cstring>

void SetCurrentThreadName(const char* name) {
  if (name == nullptr) return;
  // Longer names are refused, not cut, by the system.
  char cut[16];
  std::strncpy(cut, name, sizeof cut - 1);
  cut[sizeof cut - 1] = '\0';
  pthread_setname_np(pthread_self(), cut);
}
