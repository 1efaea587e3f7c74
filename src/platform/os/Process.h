// Running the e-reader's system commands. argv[0] is a full path (no search
// of the command path); the list ends with a null pointer. Both go through
// the program's one command runner (os/CommandRunner.h), so off the e-reader
// the command is logged instead of run.
#pragma once

// Runs argv to its end; true when it exited normally with status 0.
bool Run(const char* const* argv);
// Starts argv detached (a grandchild); true when the intermediate child
// exited with status 0.
bool Start(const char* const* argv);
// Replaces the process by argv (no return when it worked); false when it
// could not.
bool Exec(const char* const* argv);
