// Writing files so that a power cut or a full card never leaves one half
// written: a whole file goes to a temporary file beside it, which replaces
// the old file by a rename only once complete and flushed to the card; an
// append goes on whole or not at all.
#pragma once

#include <cstddef>
#include <sys/types.h>
#include <string>

// The template of the temporary file beside path, for mkostemp: path,
// ".zvtmp" and six X that mkostemp replaces.
std::string TemporaryTemplate(const char* path);
// True when name (a file name without folder) is such a temporary file.
bool IsTemporaryName(const char* name);
// Removes the temporary files a power cut left in folder (the files they
// were to replace are never touched); the number removed. Only while no
// writer of the folder runs: at start-up.
int RemoveStaleTemporaries(const char* folder);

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
// Appends the whole file to text. opened tells whether the file opened; false
// only when it opened and a read failed.
bool ReadWholeFile(const char* path, std::string* text, bool* opened);
