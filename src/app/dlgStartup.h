// The start-up dialog: the start screen (fly, simulate, profiles, exit), the
// profile screens, and the installation checks before each showing.
#pragma once

// True: the device goes back to the e-reader's reading software at the end;
// false: it powers off.
extern bool RestartToNickel;
// The pilot chose the factory-reset entry as system profile.
extern bool FullResetAsked;
// How many start-up forms this run has shown; the time-out to fly acts only
// on the first.
extern int NumDialogInvocations;

// 1: show again (RUN_MODE says which screen); 0: fly or simulate chosen;
// -1: the program is to end (RUN_MODE 8 or 9).
int dlgStartupShowModal();

// The installation checks in order; on the first failure: its boxes, run
// mode 8 and the quick shutdown. False when one failed.
bool StartupInstallationChecks();
