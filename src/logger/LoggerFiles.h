// Moving and saving the logger's files without ever replacing another file.
#pragma once

#include <string>

// A path in folder (ending in '/') for name that names no existing file:
// the name itself, else the name with "_1" to "_99" before its extension;
// "" when all are taken.
std::string FreeFileName(const char* folder, const char* name);

// Renames from to to; when to exists, to the first free name beside it.
bool MoveWithoutOverwrite(const char* from, const char* to);

// Saves a leftover file under a free name made from name in folder: a copy
// first, the leftover deleted only after the copy succeeded; a rename when
// the copy fails. False when the leftover is still there; saved receives the
// path it went to.
bool SaveLeftover(const char* leftover, const char* folder, const char* name, std::string* saved = nullptr);

// Cuts a log that a power cut stopped inside a record back to its last whole
// record (cutting needs no room on the card); true when it ends on one.
bool CutToWholeRecords(const char* path);

// The UTC time of day of the log's first fix, -1 when it has none.
int FirstFixTime(const char* path);
