/*
 * Presents two separate arrays as one index range, forms first, and searches it by name.
 */
#include "platform/resources/NamedResources.h"

#include <cstring>

size_t NamedResourceCount() { return dialog_form_resource_count + builtin_image_and_sound_resource_count; }

// The index must be below NamedResourceCount(); with 40 forms, index 41 is entry 1 of the second
// array.
const BuiltinResource& NamedResource(size_t index) {
  if (index < dialog_form_resource_count) return dialog_form_resources[index];
  return builtin_image_and_sound_resources[index - dialog_form_resource_count];
}

// The search is linear and case-sensitive; of two equal names the earlier wins, so a form hides a
// picture or sound.
const BuiltinResource* FindBuiltinResource(const char* name) {
  if (name == nullptr) return nullptr;
  for (size_t i = 0; i < NamedResourceCount(); ++i) {
    const BuiltinResource& r = NamedResource(i);
    if (r.name != nullptr && std::strcmp(r.name, name) == 0) return &r;
  }
  return nullptr;
}
