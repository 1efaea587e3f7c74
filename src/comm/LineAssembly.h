// Cuts a byte stream into NMEA lines in a fixed buffer, one character at a
// time, with no allocation.
#pragma once

#include <cstddef>

constexpr size_t NMEA_LINE_BUFFER = 160;

// Adds c to the line being gathered in buf, whose write position is pos.
// Returns the finished line (at least 5 characters followed by "\n", at most
// 158 before it) when c is CR or LF, else null. A line that would not fit is
// dropped whole together with the character that overflowed it; bytes after
// that up to the next CR or LF form a line of their own.
inline const char* NmeaLineAppend(char (&buf)[NMEA_LINE_BUFFER], char*& pos, char c) {
  if (pos < buf || pos > buf + NMEA_LINE_BUFFER - 2) {
    pos = buf;
    return nullptr;
  }
  if (c != '\r' && c != '\n') {
    *pos++ = c;
    return nullptr;
  }
  pos[0] = '\n';
  pos[1] = '\0';
  const size_t length = static_cast<size_t>(pos - buf) + 1;
  pos = buf;
  return length > 5 ? buf : nullptr;
}
