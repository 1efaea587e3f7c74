// The maintenance command mode: with it on, what is typed as the pilot's name
// is a command for the screen parameters.
#pragma once

// The maintenance command mode is active.
extern bool SysOpMode;

// Runs one command ("SYSOP", "DPI", "DTQ", "LCD", "RES", "TST", "VAR"); true
// when the caller closes its form (activation, "TST", a valid "RES").
// Refusals are log lines only.
bool Sysop(const char* command);
