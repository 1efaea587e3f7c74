// "NmeaOut": a slot whose port receives the lines of the active GPS source.
#include <cstdio>

#include "comm/Device.h"

namespace {

bool NoParse(PDeviceDescriptor_t, const char*, NMEA_INFO*) { return false; }
bool AnswerFalse(PDeviceDescriptor_t) { return false; }
bool NoVoice(PDeviceDescriptor_t, const char*) { return false; }
bool NoQNH(PDeviceDescriptor_t, double) { return false; }

}  // namespace

extern const DeviceDriver_t NmeaOutDriver = {
    .Name = "NmeaOut",
    .Flags = dfNmeaOut,
    .Ops =
        {
            .ParseNMEA = NoParse,
            .IsLogger = AnswerFalse,
            .IsGPSSource = AnswerFalse,
            .IsBaroSource = AnswerFalse,
            .PutQNH = NoQNH,
            .OnSysTicker = AnswerFalse,
            .PutVoice = NoVoice,
        },
};
