// Static pressure, pressure altitude (QNE: the standard atmosphere over
// 1013.25 hPa) and altitude over the pilot's QNH; air density and the density
// corrections of speeds and sink rates. Pressures in Pa, altitudes in metres.
#pragma once

// The pilot's sea-level pressure setting, hPa (a program global, defined with
// the shared state in core/GlobalsState.cpp).
extern double QNH;

double QNHAltitudeToStaticPressure(double alt);
double StaticPressureToQNHAltitude(double ps);
double StaticPressureToQNEAltitude(double ps);
// Pressure altitude of an altitude over QNH; both names compute the same.
double AltitudeToQNEAltitude(double alt);
double QNHAltitudeToQNEAltitude(double alt);
// Altitude over QNH of a pressure altitude (above 44,330 m taken as 44,330).
double QNEAltitudeToQNHAltitude(double alt);
// The QNH (hPa) at which the pressure behind alt_raw (computed with the
// current QNH) gives alt_known.
double FindQNH(double alt_raw, double alt_known);

// The same conversions in the form an instrument that sends a pressure
// altitude and an altitude offset needs (Pa; altitudes in metres).
double QNHAltitudeToStaticPressureEx(double alt);
double StaticPressureToQNEAltitudeEx(double ps);
double QNEAltitudeToStaticPressure(double alt);
// The QNH (hPa) at which the static pressure of the pressure altitude
// alt_qne is that of the altitude alt_qnh.
double CalculateQNH(double alt_qne, double alt_qnh);

// Density of the standard atmosphere, kg/m3, at a pressure altitude.
double AirDensity(double qne_altitude);
// How much true speeds and sink rates exceed their sea-level values.
double AirDensityRatio(double qne_altitude);
// Density of moist air: hr relative humidity as a fraction (0 to 1), temp
// degrees Celsius, abs_press Pa.
double AirDensity(double hr, double temp, double abs_press);
// True airspeed, m/s, from the dynamic pressure (Pa) and the air data.
double TrueAirSpeed(double delta_press, double hr, double temp, double abs_press);

// Sink rates of the current glide polar corrected for density: negative when
// sinking, never positive. The second form adds the load factor of a turn;
// it gives -1 while no best glide ratio is known. Defined with the glide
// polar (calc/AirDensitySinkRate.cpp), which they read.
double AirDensitySinkRate(double ias, double qnhaltitude);
double AirDensitySinkRate(double ias, double qnhaltitude, double gload);
