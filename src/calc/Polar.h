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
// Sets GlidePolar::WeightOffset so that the wing loading is wload kg/m^2.
void WeightOffset(double wload);

// The built-in table of polars.
const char* GetWinPilotPolarInternalName(unsigned i);
bool ReadWinPilotPolarInternal(unsigned i);

// Tells the pilot that the built-in polar is used (a message box with the
// texts of tokens 920 and 791); defined by the dialog engine.
void PolarFallbackMessage();
