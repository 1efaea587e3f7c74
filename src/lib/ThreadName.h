// The name the system shows for a thread (top -H, /proc/<pid>/task/*/comm):
// without it every thread carries the program's name.
#pragma once

// Names the calling thread; Linux keeps the first 15 bytes. Called first
// thing in each thread's body.
void SetCurrentThreadName(const char* name);
