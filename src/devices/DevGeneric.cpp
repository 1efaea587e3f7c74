// The drivers without instrument protocol: "DISABLED", "Generic" and
// "Internal". They set no operation: "$" lines reach the slot's generic
// parser, nothing is sent.
#include "comm/Device.h"

extern const DeviceDriver_t DisabledDriver = {.Name = "DISABLED", .Flags = dfGPS};
extern const DeviceDriver_t GenericDriver = {.Name = "Generic", .Flags = dfGPS};
extern const DeviceDriver_t InternalDriver = {.Name = "Internal", .Flags = dfGPS};
