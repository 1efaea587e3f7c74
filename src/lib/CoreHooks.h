// What the base library asks of the application core above it, which defines
// it (core/LibHooks.cpp): lib includes nothing of the program.
#pragma once

// One line of the run-time log, formatted as StartupStore does.
void LibLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
