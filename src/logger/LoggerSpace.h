// Free space as the logger sees it; tests replace the probe.
#pragma once

// Free KiB of the file system that holds path; 0xFFFFFFFF when unknown.
unsigned LoggerFreeSpace(const char* path);
// nullptr restores the file system's own answer.
void SetLoggerFreeSpaceProbe(unsigned (*probe)(const char* path));
