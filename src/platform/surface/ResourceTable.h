// A resource built into the program, by name (see
// platform/resources/NamedResources.h for the table).
#pragma once

#include <cstddef>
#include <cstdint>

struct BuiltinResource {
  const char* name;
  const uint8_t* data;  // an embedded PNG, form or WAV
  size_t size;
};

// The first entry of the table with this name (bytes compared), or null.
const BuiltinResource* FindBuiltinResource(const char* name);
