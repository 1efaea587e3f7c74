// Start-up of the program: the ordered bring-up of every subsystem.
#pragma once

// True when the program is up and the event loop shall run; false after
// "-help", when the main window could not be made, or when the pilot left
// from the start-up dialog.
bool Startup(const char* szCmdLine);
// False only when the main window was not created.
bool InitInstance();
// ask true: the silent early load of language, defaults and start profiles;
// ask false: the start-up dialog loop and the reload of the chosen profiles.
void PreloadInitialisation(bool ask);
// The program's version line, built from the version parts and the build date.
void BuildVersionLine();
// The joined command line: every argument after the program name followed by
// one blank.
void JoinCommandLine(int argc, const char* const* argv, char* buffer, unsigned size);
// One message box with the file problems noted since the last one (damaged
// profiles, data files that gave nothing); nothing when there are none.
void ShowFileProblems();
