// Saving one profile kind (0 system, 1 pilot, 2 aircraft, 3 device) by name:
// dlgProfilesShowModal in ui/DialogHooks.h.
#pragma once

#include <cstddef>

#include "ui/DialogHooks.h"

// The keyboard that asks for a new profile's name; tests type in its place
// (null: the on-screen keyboard).
using ProfileNameEntry = bool (*)(char* text, size_t size);
void SetProfileNameEntry(ProfileNameEntry entry);
