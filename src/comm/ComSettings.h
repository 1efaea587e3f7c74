// The per-slot port settings as the ports and the slots read them.
#pragma once

#include <cstddef>

// Configured IPv4 address (dotted) and port number of slot idx; an empty
// address and 0 for an index outside 0 to 5.
void GetIpSettings(size_t idx, char* address, size_t size, unsigned& port);
