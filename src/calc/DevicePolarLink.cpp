// The glide polar's side of devices/PolarLink.h.
#include "calc/GlidePolar.h"
#include "devices/PolarLink.h"

double DeviceWingLoading() { return GlidePolar::WingLoading; }
void DeviceSetWingLoading(double wingLoading) { GlidePolar::WingLoading = wingLoading; }
double DeviceWeightOffset() { return GlidePolar::WeightOffset; }
