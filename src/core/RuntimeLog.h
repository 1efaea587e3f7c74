// The run-time log RUNTIME.log in the user data directory: the one diagnostic
// record of a run. Each line is "[%09u] text\r\n", the milliseconds of the
// monotonic clock first.
#pragma once

#include <cstddef>
#include <string>

// Formats one line (cut at 1023 characters), drops its trailing white space
// and appends it to the log. Callable from any thread and under any lock; the
// file is opened and closed for every line so a power cut loses nothing.
void StartupStore(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hook for debug lines: writes nothing.
void DebugStore(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A byte block as text: two upper-case hexadecimal digits and a blank per byte.
std::string toHexString(const void* data, size_t size);
