#include "devices/DevRadio.h"

#include <cstdio>

#include "comm/ComPort.h"

// Lets a radio frame out only through an enabled slot with a port, in one write.
bool RadioPortReady(PDeviceDescriptor_t d) { return d != nullptr && !d->Disabled && d->Com != nullptr; }

bool RadioWrite(PDeviceDescriptor_t d, const void* frame, size_t length) {
  if (!RadioPortReady(d)) return false;
  return d->Com->Write(frame, length);
}

