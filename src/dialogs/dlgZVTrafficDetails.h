#pragma once

#include <cstddef>

// The traffic details dialog for a FLARM traffic slot.
void dlgZVTrafficDetails(int index);
// The competition sign a local name gives: the name itself below four
// characters, else its first character and its last two.
void TrafficSignOfName(const char* name, char* cn, size_t size);
