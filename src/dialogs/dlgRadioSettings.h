// The airband radio's remote control and the channel check it uses.
#pragma once

// Waypoint index of the active and the standby station (0: none).
extern int ActiveRadioIndex;
extern int PassiveRadioIndex;

// A channel of the airband, 118 to 137 MHz, on the 25 kHz raster, or on the
// 8.33 kHz one when the radio allows it (RadioPara.Enabled8_33, read under
// RadioLock).
bool ValidFrequency(double MHz);

// A frequency typed on the keypad: kilohertz (or tens of them) become
// megahertz, so 1225 and 122500 both read 122.5.
double RadioEntryToMHz(const char* text);
