#pragma once

// The configuration dialog for one group: 0 system, 1 pilot, 2 aircraft,
// 3 device. Raises the change flags of what the pilot changed.
void dlgConfigurationShowModal(short mode);

#include <cstddef>

// The keyboards of the pilot and aircraft pages' text and port buttons;
// null restores the on-screen keyboards (tests answer in their place).
using ConfigTextEntry_t = bool (*)(char* text, size_t size, bool wpname_help);
using ConfigNumEntry_t = bool (*)(char* text, size_t size);
void SetConfigKeyboards(ConfigTextEntry_t text, ConfigNumEntry_t number);
