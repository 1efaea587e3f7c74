// Writing files so that a power cut or a full card never leaves one half
// written: a whole file goes to a temporary file beside it, which replaces
// the old file by a rename only once complete and flushed to the card; an
// append goes on whole or not at all.
#pragma once

#include <cstddef>
#include <sys/types.h>

// mode applies to a newly created file; an existing file keeps its mode
// unless forceMode is set. False when anything failed: the old file is then
// untouched and no temporary file is left.
bool WriteFileReplacing(const char* path, const void* data, size_t size, unsigned mode = 0644,
                        bool forceMode = false);

// Appends the data to the file (created with mode 0644 when absent) and
// flushes them to the card. False when they did not all go: the file is cut
// back to what it held before (a file this call created is removed), so it
// never ends inside the data. error receives the errno of the failure.
bool AppendWhole(const char* path, const void* data, size_t size, int* error = nullptr);

// Every write of the two functions above goes through this function; tests
// put one in its place that fails as a full card does (nullptr restores
// write(2)).
using FileWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetFileWriteFunction(FileWriteFunction function);
