// The program's version as the profile files and the version line carry it.
#pragma once

#define ZEVARO_VERSION_MAJOR "6"
#define ZEVARO_VERSION_MINOR "1s0"
