#include "devices/DevNmeaOut.h"

#include <cstdio>

#include "devices/DevGeneric.h"

namespace {

bool NoParse(PDeviceDescriptor_t, const char*, NMEA_INFO*) { return false; }
bool AnswerFalse(PDeviceDescriptor_t) { return false; }
bool NoVoice(PDeviceDescriptor_t, const char*) { return false; }
bool NoQNH(PDeviceDescriptor_t, double) { return false; }

bool nmoInstall(PDeviceDescriptor_t d) {
  snprintf(d->Name, sizeof d->Name, "%s", "NmeaOut");
  devUnsetGenericOperations(d);
  d->ParseNMEA = NoParse;
  d->IsLogger = AnswerFalse;
  d->IsGPSSource = AnswerFalse;
  d->IsBaroSource = AnswerFalse;
  d->PutVoice = NoVoice;
  d->PutQNH = NoQNH;
  d->OnSysTicker = AnswerFalse;
  return true;
}

}  // namespace

bool nmoRegister() { return devRegister("NmeaOut", dfNmeaOut, nmoInstall); }
