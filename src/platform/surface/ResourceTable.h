// The pictures built into the program, by name. The bitmap set fills the
// table; until it does, the table is empty.
#pragma once

#include <cstddef>
#include <cstdint>

struct BuiltinResource {
  const char* name;
  const uint8_t* data;  // an embedded PNG
  size_t size;
};

// The first entry with this name (bytes compared), or null.
const BuiltinResource* FindBuiltinResource(const char* name);
