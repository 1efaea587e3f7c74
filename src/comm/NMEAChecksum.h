// The one NMEA checksum: XOR of every character between the leading "$" (or
// "!") and the "*".
#pragma once

#include <cstddef>

// XOR of the characters of text[0, length).
unsigned char NMEAChecksumOf(const char* text, size_t length);

// Checks "$BODY*hh": true when the hexadecimal value after the first "*"
// equals the XOR of the body. One digit right before the end of the line is
// the low digit; characters that are not hexadecimal digits fail the check.
bool NMEAChecksumValid(const char* line);

// Appends "*hh" for the body after text[0] (the "$") to text, which holds
// size characters; false when it does not fit.
bool NMEAAppendChecksum(char* text, size_t size);

// The drivers' sentence ending: for a text that begins with "$" and fits
// size with it, appends "*hh\r\n" (or "*h\r\n" without a leading zero when
// twoDigits is false, as one instrument expects) and answers the check value;
// -1 and nothing appended for any other text.
int NMEAAppendChecksumLine(char* text, size_t size, bool twoDigits = true);
