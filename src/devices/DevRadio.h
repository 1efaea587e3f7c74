// What the five radio drivers share: the slot a put may write to, one port
// write per frame, and the installer's common part.
#pragma once

#include <cstddef>

#include "comm/Device.h"

// The slot is enabled and has a port.
bool RadioPortReady(PDeviceDescriptor_t d);

// Writes a whole frame with one port write, so that a frame written by the
// receive thread (an answer) never falls inside it; false when not sent.
bool RadioWrite(PDeviceDescriptor_t d, const void* frame, size_t length);

// Names the slot, clears every operation and installs IsRadio; the driver
// then sets its own.
void RadioInstallCommon(PDeviceDescriptor_t d, const char* name);

// Answers true (IsRadio).
bool RadioAnswerTrue(PDeviceDescriptor_t d);
