// Glide polar files (WinPilot format): three speed and sink points for a mass,
// the maximum ballast, the wing area and an optional flaps line. The built-in
// polar takes over when no usable file exists.
#pragma once

// Reads the polar file of szPolarFile, or installs the built-in polar and
// tells the pilot. Callers run GlidePolar::SetBallast afterwards.
void CalculateNewPolarCoef();
// The built-in polar (a standard-class glider of 260 kg) into POLAR, WEIGHTS
// and the wing area.
void SetBuiltInPolar();
// Finds, opens and reads the polar file; true when a polar line was accepted.
bool ReadWinPilotPolar();
// Fits the polar through three points (km/h, m/s) for ww[0] kg and ww[1]
// litres of ballast; writes POLAR and, when accepted, WEIGHTS.
bool PolarWinPilot2Orvane(const double* dPOLARV, const double* dPOLARW, const double* ww);
// Fits sink = a V^2 + b V + c (V in m/s) through three points (km/h, m/s)
// into abc; false when the curve has no minimum sink below zero.
bool FitPolar(const double* dPOLARV, const double* dPOLARW, double* abc);

// What a polar file says of its aircraft beyond the polar: the comment
// lines "* Category: glider|paraglider", "* Safety speed [km/h]: n" and
// "* Aircraft type: text". A file without a category line is a paraglider's
// or hang-glider's when its best glide lies below 60 km/h.
struct PolarFileInfo {
  short category = -1;
  double safetySpeed = 0;  // m/s, 0 when the file gives none
  char aircraftType[50] = "";
};
// Reads the polar file found as the reader finds it; true when it holds a
// usable polar line. Changes no setting.
bool ReadPolarFileInfo(const char* name, PolarFileInfo* info);

// Sets GlidePolar::WeightOffset so that the wing loading is wload kg/m^2.
void WeightOffset(double wload);

// The built-in table of polars.
const char* GetWinPilotPolarInternalName(unsigned i);
bool ReadWinPilotPolarInternal(unsigned i);

// Tells the pilot that the built-in polar is used (a message box with the
// texts of tokens 920 and 791); defined by the dialog engine.
void PolarFallbackMessage();
