// The one table of named resources built into the program, in this order:
// the dialog forms ("600" to "694"), the pictures ("150" placeholder, "218",
// "501", "502") and the sounds ("IDR_WAV_..."). The bitmap set, the
// topology's point symbols, the form loader and the sounds all look names up
// here. The table is complete before main runs and never changes.
#pragma once

#include <cstddef>

#include "platform/surface/ResourceTable.h"

// The pictures and sounds (generated: BuiltinResourceData.cpp).
extern const BuiltinResource builtin_image_and_sound_resources[];
extern const size_t builtin_image_and_sound_resource_count;

// The dialog forms, defined by the dialog engine (ui/FormResources.cpp).
extern const BuiltinResource* const dialog_form_resources;
extern const size_t dialog_form_resource_count;

// The whole table in order.
size_t NamedResourceCount();
const BuiltinResource& NamedResource(size_t index);
