// Waypoint files in the OpenAIP XML exchange format.
#pragma once

#include <zzip/zzip.h>

bool ParseOpenAIP(ZZIP_FILE* fp);
