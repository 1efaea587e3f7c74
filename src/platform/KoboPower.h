// Handing the device back to the e-reader's reading software, rebooting and
// powering off. Every command goes through the command runner: off the
// e-reader it is logged, never run.
#pragma once

#include <cstddef>

// Leaves the marker "kobo/start_nickel" in the user data directory (an
// existing one stays), which tells the device's start-up scripts to start the
// reading software, and reboots; the reboot's result.
bool KoboExecNickel();
// Replaces the process by the program "PowerOff" beside this one when there
// is one (no return when that works), else runs the system's power-off.
bool KoboPowerOff();
bool KoboReboot();

// The program's own folder joined with name, from the link
// "/proc/self/exe" (under the system root); false when the link cannot be
// read or the path does not fit size bytes.
bool SiblingPath(const char* name, char* buffer, std::size_t size);

// The data partition "/mnt/onboard": written to disk and unmounted (false
// while a file on it is open, so it is never exported in use), and mounted
// again.
bool KoboUmountData();
bool KoboMountData();
// The data partition as USB mass storage for a computer, only once it is
// unmounted; and back, mounted again. The result of the last step.
bool KoboExportUSBStorage();
bool KoboUnexportUSBStorage();
// Starts the program "orvane" beside this one in the given mode, detached. A
// mode is one word of at most 16 letters, digits, '-' or '_'; any other is
// refused without running anything.
bool KoboRunOrvane(const char* mode);
// Starts the network shell and the file transfer daemons, detached.
bool KoboRunTelnetd();
bool KoboRunFtpd();
// Writes the kernel image at path to the boot device: only a whole image
// (the image header's magic number, and all of its data after the header) of
// at most 16 MiB, copied first to a fixed staging file that the write
// command reads. False, with nothing written, for any other file.
bool KoboInstallKernel(const char* path);
