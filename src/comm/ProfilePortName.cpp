#include <cstdio>

#include "comm/ComPortList.h"
#include "core/Profile.h"

bool ProfilePortName(unsigned index, char* name, size_t size) {
  if (COMMPort.empty()) RefreshComPortList();
  if (index >= COMMPort.size() || !name || size == 0) return false;
  snprintf(name, size, "%s", COMMPort[index]._sName.c_str());
  return true;
}
