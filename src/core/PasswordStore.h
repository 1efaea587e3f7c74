// Keeps the live-tracking password out of the pilot profile: one entry per
// pilot profile file in a store readable only by the program's user. The
// store is the file named by $ZEVARO_SECRETS, else ".secrets" in the user
// "_Configuration" folder, created with mode 0600.
#pragma once

#include <cstddef>

// The password kept for that pilot profile file; "" when there is none.
// False when the store cannot be read (absent counts as empty, not failure).
bool PasswordStoreGet(const char* profileFile, char* password, size_t size);
// Stores (or, for an empty password, removes) the entry of that file.
bool PasswordStoreSet(const char* profileFile, const char* password);
