// What the drivers that exchange the wing loading with their instrument ask
// of the glide polar. The flight computer defines these
// (calc/DevicePolarLink.cpp), so the drivers include nothing above them.
#pragma once

// kg/m2, GlidePolar::WingLoading.
double DeviceWingLoading();
void DeviceSetWingLoading(double wingLoading);
// kg the polar adds to the glider's dry mass to meet the pilot's wing
// loading, GlidePolar::WeightOffset.
double DeviceWeightOffset();
