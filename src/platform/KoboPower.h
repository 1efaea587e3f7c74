// Handing the device back to the e-reader's reading software, and powering
// it off. Both go through the command runner: off the e-reader the commands
// are logged, never run.
#pragma once

// Leaves the marker file "kobo/start_nickel" in the user data directory and
// reboots into the reading software.
void KoboExecNickel();
// Removes the marker file and powers the device off.
void KoboPowerOff();
