// Writing a whole block to a descriptor that may take it in parts.
#pragma once

#include <atomic>
#include <cstddef>

enum class WriteResult { Ok, Closed, TimedOut, Failed };

// Waits up to timeoutMs for the descriptor to take data before each part and
// continues after short writes until the block is out. Sockets are written
// without raising SIGPIPE. sent receives the bytes written, also on failure.
WriteResult WriteWhole(const std::atomic<int>& fd, const void* data, size_t length, int timeoutMs, bool socket,
                       size_t& sent);
