// The battery monitor: warns the pilot as the charge falls and tells of
// power changes and recharging, from the battery globals the main thread's
// reader fills (platform/Battery.h). Draw thread, once a second.
#pragma once

// fixTime: the fix time of the caller's own copy of the flight record.
void ZVBatteryManager(double fixTime);
// True when one more battery message may be shown: 15 within any stretch in
// which no two allowed messages are more than an hour apart.
bool GiveBatteryWarnings(double fixTime);
// The monitor and the budget back to program start (tests).
void ResetBatteryManager();
