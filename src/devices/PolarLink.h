// What the drivers that exchange the wing loading with their instrument ask
// of the glide polar. The flight computer defines these
// (calc/DevicePolarLink.cpp), so the drivers include nothing above them.
#pragma once

// The polar's figures a logger keeps with the glider: best glide ratio, the
// speeds of best glide and of a 2 m/s sink (m/s) and the wing area (m2).
struct DevicePolarFigures {
  double bestld;
  double vbestld;
  double v2ms;
  double wingArea;
};
DevicePolarFigures DeviceGliderPolar();

// kg/m2, GlidePolar::WingLoading.
double DeviceWingLoading();
void DeviceSetWingLoading(double wingLoading);
// kg the polar adds to the glider's dry mass to meet the pilot's wing
// loading, GlidePolar::WeightOffset.
double DeviceWeightOffset();
