// Path-name pieces; every function that writes a path is given the size of
// its buffer.
#pragma once

#include <cstddef>

bool IsBaseName(const char* path);
// The part after the last "/"; null when that part is empty.
const char* BaseName(const char* path);
// The part before the last "/", or "." when there is none or it is the first
// character; cut to the buffer's size.
const char* DirName(const char* path, char* buffer, std::size_t size);
// Replaces the part after the last "/" (the whole path when there is none).
// False, leaving the path unchanged, when the result would not fit.
bool ReplaceBaseName(char* path, std::size_t size, const char* new_base);
// The extension is shorter than the name and ends it, ignoring case.
bool MatchesExtension(const char* filename, const char* extension);
