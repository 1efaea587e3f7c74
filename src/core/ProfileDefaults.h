// Factory values of the settings and the run-time copies taken from them.
#pragma once

// Every stored setting to its factory value; the custom menu, the multimap
// flags and pages and the zoom mode too.
void ZVProfileResetDefault();

// After each profile load: copies the stored settings into their run-time
// twins, derives what follows from them and marks every data file changed.
void ZVProfileInitRuntime();

// Every device slot: no driver, port or address, speed index 2, 8 data
// bits, IP port 23, no external sound.
void ResetDeviceSlotSettings();

// The plain assignments of the reset, without calling into other modules.
void ZVSetFactorySettings();

// The HideUnits factory value depends on the screen size class, unknown when
// the first reset runs. Called once the size is known; applies the factory
// value unless a profile has set the setting since the reset.
void ZVApplyScreenSizeDefaults();
// A profile set HideUnits: the factory value no longer applies.
void ZVHideUnitsLoaded();
