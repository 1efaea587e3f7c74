// The on-screen keyboards.
#pragma once

#include <cstddef>

class WndProperty;

// Edits text in place (at most size - 1 bytes); false when cancelled.
bool dlgTextEntryShowModal(char* text, size_t size, bool wpname_help);
// The numeric pad over a number text.
bool dlgNumEntryShowModal(char* text, size_t size);
// The keyboard of the property's field; false when the field has none.
bool dlgKeyboard(WndProperty* property);
