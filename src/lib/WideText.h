// Conversions between the program's UTF-8 text and 16-bit (UTF-16) text.
#pragma once

#include <cstddef>

// UTF-8 to UTF-16 units (surrogate pairs above U+FFFF), at most size - 1
// units, terminated, never half a pair. Returns the units written, -1 when
// the text is not valid UTF-8 (unicode then empty).
int utf2unicode(const char* utf8, char16_t* unicode, size_t size);
// UTF-16 to UTF-8, at most size - 1 bytes cut at a character boundary,
// terminated; an unpaired surrogate ends the text. Returns the bytes written.
int unicode2utf(const char16_t* unicode, char* utf8, size_t size);
// Bytes below 0x80 to units and back (others become '?').
int ascii2unicode(const char* ascii, char16_t* unicode, size_t size);
int unicode2ascii(const char16_t* unicode, char* ascii, size_t size);
