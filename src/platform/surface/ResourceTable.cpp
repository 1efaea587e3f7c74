/*
 * Finds built-in resources by a linear search for the exact name; entries without a name are
 * skipped.
 */
#include "platform/surface/ResourceTable.h"

#include <cstring>

namespace {
const BuiltinResource kResources[] = {{nullptr, nullptr, 0}};
}

const BuiltinResource* FindBuiltinResource(const char* name) {
  for (const BuiltinResource& r : kResources)
    if (r.name != nullptr && std::strcmp(r.name, name) == 0) return &r;
  return nullptr;
}
