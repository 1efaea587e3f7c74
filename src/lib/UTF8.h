// UTF-8 text in NUL-terminated byte strings: decoding, validation and cuts
// that never split a multi-byte sequence. Sequences of one to six bytes are
// accepted (lead patterns 0xxxxxxx to 1111110x, continuations 10xxxxxx).
#pragma once

#include <cstddef>
#include <utility>

// 1 below 0x80, 2..6 by the lead pattern, 0 for a byte that cannot lead.
unsigned SequenceLengthUTF8(char lead);
// Length of the complete sequence at p, or 0 when it is broken.
unsigned SequenceLengthUTF8(const char* p);

bool ValidateUTF8(const char* p);

// Number of characters (bytes that are not continuation bytes).
unsigned LengthUTF8(const char* p);

// Decodes the sequence at p. At the terminator: {0, nullptr}. A byte that
// cannot lead, or a sequence cut short (by the terminator or a byte that is
// not a continuation), gives U+FFFD and steps over the broken bytes only, so
// the terminator is never passed.
std::pair<unsigned, const char*> NextUTF8(const char* p);

// Writes the 1- to 6-byte form of ch (below 2^31) and returns the end; writes
// nothing for larger values.
char* UnicodeToUTF8(unsigned ch, char* out);

char* Latin1ToUTF8(unsigned char ch, char* out);
// src itself when it is plain ASCII; else its conversion in buffer, or null
// when that does not fit in size bytes.
const char* Latin1ToUTF8(const char* src, char* buffer, size_t size);

// Cuts an incomplete sequence off the end of p; returns the new end.
char* CropIncompleteUTF8(char* p);

// Byte length of the longest prefix of whole sequences with at most max_chars
// characters and max_bytes bytes. Stops at a byte that cannot lead.
size_t TruncateStringUTF8(const char* p, size_t max_chars, size_t max_bytes);

// Copies that prefix (max_bytes = dest_size - 1), terminates, returns the end.
char* CopyTruncateStringUTF8(char* dest, size_t dest_size, const char* src, size_t max_chars);

// The bounded copy of the program: at most dest_size - 1 bytes, always
// terminated, an incomplete last character cropped. Returns the end.
char* CopyTruncateString(char* dest, size_t dest_size, const char* src);
char* CopyTruncateString(char* dest, size_t dest_size, const char* src, size_t max_chars);

template <size_t N>
char* CopyTruncateString(char (&dest)[N], const char* src) {
  return CopyTruncateString(dest, N, src);
}

// When src is valid UTF-8, copies it bounded and returns true; else copies
// nothing and returns false.
bool CopyUTF8(char* dest, size_t dest_size, const char* src);
