// Task file names, waypoint file kinds and the navigation altitude switch.
#pragma once

#include <cstddef>

// The base name of the last loaded task file, without folder and extension,
// cut to bufferLen - 1 characters; null for a null buffer.
char* TaskFileName(size_t bufferLen, char* buffer);
// By the extension, case-insensitive: ".cup" 2, ".dat" 1, ".wpt" 3, ".aip" 9;
// anything else -1.
int GetWaypointFileFormatType(const char* wfilename);
// Switches the navigation altitude between baro and GPS, telling the pilot.
void ToggleBaroAltitude();
