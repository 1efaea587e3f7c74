// Handing the device back to the e-reader's reading software, rebooting and
// powering off. Every command goes through the command runner: off the
// e-reader it is logged, never run.
#pragma once

#include <cstddef>

class TopCanvas;

// Leaves the marker "kobo/start_nickel" in the user data directory (an
// existing one stays), which tells the device's start-up scripts to start the
// reading software, and reboots; the reboot's result.
bool KoboExecNickel();
// Replaces the process by the program "PowerOff" beside this one when there
// is one (no return when that works), else runs the system's power-off.
bool KoboPowerOff();
bool KoboReboot();

// The e-paper keeps its last picture when the power is gone: a frozen flight
// screen would not tell off from crashed. Fills the screen white with the
// program's name and a line saying the device is off, sends it as one full
// refresh and waits for the panel to finish.
void ShowSwitchedOff(TopCanvas& screen);
// The "PowerOff" program's work: that screen on this run's framebuffer, then
// the system's power-off; the power-off's result.
bool KoboSwitchOff();

// The program's own folder joined with name, from the link
// "/proc/self/exe" (under the system root); false when the link cannot be
// read or the path does not fit size bytes.
bool SiblingPath(const char* name, char* buffer, std::size_t size);
