// The status dialog's texts that need care.
#pragma once

#include <cstddef>

// A sunset given in hours (possibly past midnight, or before it) as "hh:mm"
// of the day: the minutes are rounded first, so 60 never shows.
void SunsetText(char* text, size_t size, double hours);

// The system page's battery line: "%d%% " with the reader's charge when it is
// known, then "%.1f V" with the supply voltage when there is one.
void BatteryLineText(char* text, size_t size, bool haveBatteryInfo, int percent, double supplyVoltage);
// The instruments' supply voltage: external battery 1 when it holds volts
// (above 0 and below 999; 999 marks a charging battery, 1000 and more a
// charge in percent, a negative value a charging one); else 0.
double SupplyVoltage(double extBatt1);
