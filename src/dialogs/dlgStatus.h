// The status dialog's texts that need care.
#pragma once

#include <cstddef>

// A sunset given in hours (possibly past midnight, or before it) as "hh:mm"
// of the day: the minutes are rounded first, so 60 never shows.
void SunsetText(char* text, size_t size, double hours);
