#include "devices/DevRadio.h"

#include <cstdio>

#include "comm/ComPort.h"
#include "devices/DevGeneric.h"

bool RadioPortReady(PDeviceDescriptor_t d) { return d != nullptr && !d->Disabled && d->Com != nullptr; }

bool RadioWrite(PDeviceDescriptor_t d, const void* frame, size_t length) {
  if (!RadioPortReady(d)) return false;
  return d->Com->Write(frame, length);
}

bool RadioAnswerTrue(PDeviceDescriptor_t) { return true; }

void RadioInstallCommon(PDeviceDescriptor_t d, const char* name) {
  snprintf(d->Name, sizeof d->Name, "%s", name);
  devUnsetGenericOperations(d);
  d->DirectLink = nullptr;
  d->ParseStream = nullptr;
  d->PutVolume = nullptr;
  d->PutRadioMode = nullptr;
  d->PutSquelch = nullptr;
  d->PutFreqActive = nullptr;
  d->StationSwap = nullptr;
  d->PutFreqStandby = nullptr;
  d->PutVoice = nullptr;
  d->Config = nullptr;
  d->IsRadio = RadioAnswerTrue;
}
