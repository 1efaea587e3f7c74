// Byte-string helpers: prefix and suffix tests, bounded copies, white space,
// search normalisation.
#pragma once

#include <cstddef>
#include <string>

bool StringEndsWith(const char* haystack, const char* needle);
bool StringEndsWithIgnoreCase(const char* haystack, const char* needle);
// The rest after the prefix, or null when the string does not start with it.
const char* StringAfterPrefix(const char* string, const char* prefix);
const char* StringAfterPrefixCI(const char* string, const char* prefix);

// At most size - 1 bytes, always terminated (nothing written when size is 0).
// Returns the end. Cuts bytes, not characters: text goes through
// CopyTruncateString (lib/UTF8.h).
char* CopyString(char* dest, const char* src, size_t size);

// Drops the bytes of 0x80 and above; at most dest_size - 1 bytes, terminated.
void CopyASCII(char* dest, size_t dest_size, const char* src);
// The bytes below 0x80 of [src, src_end) while room remains; no terminator.
char* CopyASCII(char* dest, size_t dest_size, const char* src, const char* src_end);
void CopyASCIIUpper(char* dest, size_t dest_size, const char* src);

// White space here is the bytes 1 to 32.
const char* StripLeft(const char* p);
const char* StripRight(const char* p, const char* end);
size_t StripRight(const char* p, size_t length);
size_t StripRight(char* p);

// Keeps A-Z, 0-9 and a-z (upper-cased), at most dest_size - 1 of them,
// terminated. Returns the end.
char* NormalizeSearchString(char* dest, size_t dest_size, const char* src);

// A new[] allocation of the first length bytes and a terminator; null when
// out of memory. Free with delete[].
char* DuplicateString(const char* p, size_t length);

// Removes leading and trailing blanks, CR and tabs; a string of only those
// is left as it is.
void trim_inplace(std::string& s);
