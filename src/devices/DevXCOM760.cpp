// "XCOM760": a radio told its volume and frequencies by text sentences; it
// answers nothing the program reads.
#include <cstdio>

#include "comm/Device.h"
#include "devices/DevRadio.h"

namespace {

// A sentence cut by its buffer (a frequency no radio has) is not sent.
template <size_t N>
bool Send(PDeviceDescriptor_t d, const char (&text)[N], int length) {
  if (length > 0 && static_cast<size_t>(length) < N) RadioWrite(d, text, static_cast<size_t>(length));
  return true;
}

}  // namespace

bool XCOM760IsRadio(PDeviceDescriptor_t) { return true; }

bool XCOM760PutVolume(PDeviceDescriptor_t d, int Volume) {
  char text[64];
  return Send(d, text, snprintf(text, sizeof text, "$RVOL=%d\r\n", Volume));
}

bool XCOM760PutFreqActive(PDeviceDescriptor_t d, double Freq, const char*) {
  char text[64];
  return Send(d, text, snprintf(text, sizeof text, "$TXAF=%.3f\r\n", Freq));
}

bool XCOM760PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char*) {
  char text[64];
  return Send(d, text, snprintf(text, sizeof text, "$TXSF=%.3f\r\n", Freq));
}

extern const DeviceDriver_t XCOM760Driver = {
    .Name = "XCOM760",
    .Flags = dfRadio,
    .Ops =
        {
            .PutVolume = XCOM760PutVolume,
            .PutFreqActive = XCOM760PutFreqActive,
            .PutFreqStandby = XCOM760PutFreqStandby,
            .IsRadio = XCOM760IsRadio,
        },
};
