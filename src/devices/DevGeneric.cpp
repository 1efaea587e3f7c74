#include "devices/DevGeneric.h"

#include <cstdio>

void devUnsetGenericOperations(PDeviceDescriptor_t d) {
  d->ParseNMEA = nullptr;
  d->PutMacCready = nullptr;
  d->PutBugs = nullptr;
  d->PutBallast = nullptr;
  d->Open = nullptr;
  d->Close = nullptr;
  d->Init = nullptr;
  d->LinkTimeout = nullptr;
  d->Declare = nullptr;
  d->IsLogger = nullptr;
  d->IsGPSSource = nullptr;
  d->IsBaroSource = nullptr;
  d->PutQNH = nullptr;
  d->OnSysTicker = nullptr;
}

namespace {

// Sets only the name: "$" lines reach the generic parser, nothing is sent.
bool NameOnlyInstall(PDeviceDescriptor_t d, const char* name) {
  snprintf(d->Name, sizeof d->Name, "%s", name);
  devUnsetGenericOperations(d);
  return true;
}

bool disInstall(PDeviceDescriptor_t d) { return NameOnlyInstall(d, "DISABLED"); }
bool genInstall(PDeviceDescriptor_t d) { return NameOnlyInstall(d, "Generic"); }
bool InternalInstall(PDeviceDescriptor_t d) { return NameOnlyInstall(d, "Internal"); }

}  // namespace

bool disRegister() { return devRegister("DISABLED", dfGPS, disInstall); }
bool genRegister() { return devRegister("Generic", dfGPS, genInstall); }
bool InternalRegister() { return devRegister("Internal", dfGPS, InternalInstall); }
