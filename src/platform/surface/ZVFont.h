// The program's font: a Font loaded from a font request.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/screen/Font.h"

// A font that can be loaded from a request and selected into a surface. Selecting stores its
// address in the canvas, so the font must outlive that use.
class ZVFont : public Font {
public:
  using FontReference = const ZVFont*;

  ZVFont() = default;
  ZVFont(const ZVFont& other) : Font() { CopyFrom(other); }
  ZVFont(ZVFont&& other) noexcept : Font() { MoveFrom(other); }
  ZVFont& operator=(const ZVFont& other) {
    CopyFrom(other);
    return *this;
  }
  ZVFont& operator=(ZVFont&& other) noexcept {
    // Keeps MoveFrom from getting one object as both source and target.
    if (this != &other) MoveFrom(other);
    return *this;
  }
  ~ZVFont() override = default;

  // A null request returns false and leaves the current font alone.
  bool Create(const tagLOGFONT* request) { return request != nullptr && Load(*request); }
  void Release() { Destroy(); }
  explicit operator bool() const { return IsDefined(); }
  operator FontReference() const { return this; }  // NOLINT: for SelectObject
};
