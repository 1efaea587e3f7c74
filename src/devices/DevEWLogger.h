// "EW Logger": a flight recorder switched into its command mode ("##",
// "IO Mode.") that takes the task as hexadecimal "#" records. Its position
// sentences go to the generic parser.
#pragma once

#include <cstddef>

#include "comm/Device.h"

// Takes no line.
bool EWParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
// Keeps the recorder's NMEA output going, except while a declaration runs.
bool EWLinkTimeout(PDeviceDescriptor_t d);
bool EWDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char* errBuf);

// text with the XOR of every character after the first appended as "%02X\r\n".
void appendCheckSum(char* text, size_t size);
