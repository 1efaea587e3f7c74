/*
 * Copies one slot's network settings out, clearing both outputs before the index is checked.
 */
#include "comm/ComSettings.h"

#include <cstdio>

#include "core/Settings.h"

void GetIpSettings(size_t idx, char* address, size_t size, unsigned& port) {
  if (size > 0) address[0] = '\0';
  port = 0;
  if (idx >= static_cast<size_t>(NUMDEV)) return;
  if (size > 0) snprintf(address, size, "%s", szIpAddress[idx]);
  port = dwIpPort[idx];
}
