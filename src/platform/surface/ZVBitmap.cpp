/*
 * Copies and loads bitmaps and draws two-part icons. Loading replaces the old pixels first, so a
 * failed load leaves the bitmap empty. An icon keeps its two halves in one bitmap and takes its
 * size from half the width.
 */
#include "platform/surface/ZVBitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/screen/Canvas.h"
#include "platform/surface/ResourceTable.h"
#include "platform/surface/ZVSurface.h"

void ZVBitmap::CopyFrom(const ZVBitmap& other) {
  Reset();
  buffer.width = other.buffer.width;
  buffer.height = other.buffer.height;
  // The copy is packed even if the source has padded lines, hence the copying row by row.
  buffer.pitch = other.buffer.width;
  if (other.buffer.data == nullptr) return;
  buffer.data = new uint8_t[size_t(buffer.width) * buffer.height + 1];
  for (unsigned y = 0; y < buffer.height; ++y)
    std::memcpy(buffer.At(0, y), other.buffer.At(0, y), buffer.width);
}

bool ZVBitmap::LoadFromFile(const char* path) {
  Reset();
  return path != nullptr && LoadPNGFile(path);
}

bool ZVBitmap::LoadFromResource(const char* name) {
  Reset();
  if (name == nullptr) return false;
  char id[10];
  const uintptr_t value = reinterpret_cast<uintptr_t>(name);
  // Small pointer values are ids, not addresses, and must not be read as text: 42 is looked up as
  // "42". id is declared outside this block because name points to it until the lookup.
  if (value <= 0xFFFE) {
    std::snprintf(id, sizeof id, "%u", unsigned(value & 0xFFFF));
    name = id;
  }
  const BuiltinResource* resource = FindBuiltinResource(name);
  if (resource == nullptr) return false;
  return Load(resource->data, resource->size, STANDARD);
}

ZVIcon& ZVIcon::operator=(ZVBitmap&& bitmap) {
  _bitmap = std::move(bitmap);
  _size = {int(_bitmap.buffer.width / 2), int(_bitmap.buffer.height)};
  return *this;
}

bool ZVIcon::LoadFromResource(const char* name) {
  if (_bitmap.LoadFromResource(name))
    _size = {int(_bitmap.buffer.width / 2), int(_bitmap.buffer.height)};
  return _bitmap.IsDefined();
}

void ZVIcon::Draw(ZVSurface& surface, int x, int y, int cx, int cy) const {
  Canvas* canvas = surface.GetCanvas();
  if (canvas == nullptr || !canvas->IsDefined() || !_bitmap.IsDefined()) return;
  const int w = _size.cx, h = _size.cy;
  const ConstImageBuffer image = _bitmap.GetBuffer();
  if (cx == w && cy == h) {
    // The OR must come first: done after the AND, its white would erase the ink.
    canvas->CopyOr(x, y, w, h, image, 0, 0);
    canvas->CopyAnd(x, y, w, h, image, w, 0);
  } else {
    canvas->StretchOr(x, y, cx, cy, image, 0, 0, w, h);
    canvas->StretchAnd(x, y, cx, cy, image, w, 0, w, h);
  }
}
