// What the five radio drivers share: the slot a put may write to and one
// port write per frame.
#pragma once

#include <cstddef>

#include "comm/Device.h"

// The slot is enabled and has a port.
bool RadioPortReady(PDeviceDescriptor_t d);

// Writes a whole frame with one port write, so that a frame written by the
// receive thread (an answer) never falls inside it; false when not sent.
bool RadioWrite(PDeviceDescriptor_t d, const void* frame, size_t length);

