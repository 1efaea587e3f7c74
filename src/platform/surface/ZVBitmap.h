// The program's bitmaps and icons.
#pragma once

#include "lib/PixelTypes.h"
#include "platform/screen/Bitmap.h"

class ZVSurface;

class ZVBitmap : public Bitmap {
public:
  ZVBitmap() = default;
  ZVBitmap(const ZVBitmap& other) : Bitmap() { CopyFrom(other); }
  ZVBitmap& operator=(const ZVBitmap& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ZVBitmap(ZVBitmap&&) = default;
  ZVBitmap& operator=(ZVBitmap&&) = default;

  bool LoadFromFile(const char* path);
  // A name or a numeric id (a pointer value of 0xFFFE or less) of the
  // built-in resource table.
  bool LoadFromResource(const char* name);
  void Release() { Reset(); }
  explicit operator bool() const { return IsDefined(); }

private:
  void CopyFrom(const ZVBitmap& other);
};

// Two halves side by side: the left one is ORed (white clears the area), the
// right one ANDed (dark pixels ink it), so the surround stays transparent.
class ZVIcon {
public:
  ZVIcon() = default;
  ZVIcon& operator=(ZVBitmap&& bitmap);

  bool LoadFromResource(const char* name);
  PixelSize GetSize() const { return _size; }
  explicit operator bool() const { return _bitmap.IsDefined(); }
  void Release() {
    _bitmap.Release();
    _size = {};
  }
  void Draw(ZVSurface& surface, int x, int y, int cx, int cy) const;

private:
  ZVBitmap _bitmap;
  PixelSize _size;
};
