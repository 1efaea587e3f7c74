// Writing a whole file so that a power cut or a full card never leaves it
// half written: the data go to a temporary file beside it, which replaces the
// old file by a rename only once complete and flushed to the card.
#pragma once

#include <cstddef>

// mode applies to a newly created file; an existing file keeps its mode
// unless forceMode is set. False when anything failed: the old file is then
// untouched and no temporary file is left.
bool WriteFileReplacing(const char* path, const void* data, size_t size, unsigned mode = 0644,
                        bool forceMode = false);
