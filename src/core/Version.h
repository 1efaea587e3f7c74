// The program's version as the profile files and the version line carry it,
// and the build's own version and date that the screens show.
#pragma once

#include <cstddef>

#define ZEVARO_VERSION_MAJOR "6"
#define ZEVARO_VERSION_MINOR "1s0"

// The project's version as the build set it ("0.1.0").
const char* BuildVersion();
// The day this file was compiled, "2026-12-28".
const char* BuildDate();
// Screen tests show a fixed version and date (null: the build's own again),
// so that their reference pictures hold from build to build.
void OverrideBuildVersion(const char* version, const char* date);
// A compiler's date ("Jun  3 2018") as "2018-06-03"; the text unchanged
// when it is no such date.
void CompilerDateToIso(const char* date, char* out, size_t size);
