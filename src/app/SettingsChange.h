// Settings that change while the program runs: every configuration visit is
// bracketed by SettingsEnter / SettingsLeave, which turns the change flags
// into reloads in a fixed order; ReinitScreen rebuilds what depends on the
// screen size or the look.
#pragma once

// Opens the configuration dialog on a page group inside SettingsEnter /
// SettingsLeave; refused while flying with LockSettingsInFlight on (not in
// simulator mode).
void SystemConfiguration(short mode);
// Sets MenuActive, suspends the draw thread, clears the change flags.
void SettingsEnter();
// Applies the change flags (only while GlobalRunning) and resumes drawing.
void SettingsLeave();
// The first call records the main window's size and answers false; later
// calls answer true once per change of the size.
bool ScreenHasChanged();
void ReinitScreen();
