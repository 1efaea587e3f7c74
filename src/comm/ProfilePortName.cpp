/*
 * Copies the name of the port at a list index into the caller's buffer, filling an empty list
 * first.
 */
#include "comm/ComPortList.h"
#include "core/Profile.h"
#include "lib/UTF8.h"

bool ProfilePortName(unsigned index, char* name, size_t size) {
  if (COMMPort.empty()) RefreshComPortList();
  if (index >= COMMPort.size() || name == nullptr || size == 0) return false;
  CopyTruncateString(name, size, COMMPort[index]._sName.c_str());
  return true;
}
