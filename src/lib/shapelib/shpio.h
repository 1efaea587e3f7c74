// Byte-order reading and bounded file access shared by the shapefile readers.
#pragma once

#include "lib/shapelib/mapshape.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace shpio {

inline int32_t Int32BE(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}
inline int32_t Int32LE(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]));
}
inline uint16_t UInt16LE(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t UInt32LE(const unsigned char* p) { return static_cast<uint32_t>(Int32LE(p)); }
inline double DoubleLE(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
  double d;
  memcpy(&d, &v, sizeof d);
  return d;
}

// Size of an open file in bytes, -1 when it cannot be found.
long FileSize(ZZIP_FILE* fp);
// Reads exactly len bytes at offset; false on a short read or a failed seek.
bool ReadAt(ZZIP_FILE* fp, long offset, void* buf, long len);
// Reads exactly len bytes at the current position.
bool ReadAll(ZZIP_FILE* fp, void* buf, long len);
// The name less its extension: the text after the last '.', when no '/' or
// '\\' follows that dot.
std::string StripExtension(const char* name);

// Opens base + ext, or base + ext in upper case when that is how the file
// was written (".SHP" of some map sets).
ZZIP_FILE* OpenEitherCase(const std::string& base, const char* ext, const char* mode);

}  // namespace shpio
