// The program's drawing objects over the canvas's colour, pen and brush.
#pragma once

#include <cstdint>

#include "platform/screen/Color.h"

class ZVColor : public Color {
public:
  constexpr ZVColor() : Color(0, Color::OPAQUE) {}
  constexpr ZVColor(Color c) : Color(c) {}  // NOLINT: a canvas colour is one of ours
  constexpr ZVColor(uint8_t r, uint8_t g, uint8_t b) : Color(Luminosity8::FromRGB(r, g, b), Color::OPAQUE) {}
  static constexpr ZVColor Grey(uint8_t luminosity, uint8_t a = Color::OPAQUE) {
    return ZVColor(Color(luminosity, a));
  }

  // The colour to write on top of this one.
  ZVColor ContrastTextColor() const;
  ZVColor ChangeBrightness(double factor) const;
  ZVColor MixColors(const ZVColor& other, double factor) const;
};

class ZVPen : public Pen {
public:
  ZVPen() = default;
  ZVPen(uint8_t style_, unsigned width_, ZVColor colour) { Set(style_, width_, colour); }
  ZVPen(ZVPen&&) = default;
  ZVPen& operator=(ZVPen&&) = default;
  ZVPen(const ZVPen&) = default;
  ZVPen& operator=(const ZVPen&) = default;

  void Create(uint8_t style_, unsigned width_, const ZVColor& colour) { Set(style_, width_, colour); }
  void Release() {}
  // A pen is defined when it draws a line.
  explicit operator bool() const { return width > 0; }
  operator const ZVPen*() const { return this; }  // NOLINT: the pointer form of SelectObject
};

class ZVBrush : public Brush {
public:
  ZVBrush() = default;
  explicit ZVBrush(const ZVColor& colour) : Brush(colour) {}
  ZVBrush(const ZVBrush&) = default;
  ZVBrush& operator=(const ZVBrush&) = default;
  ZVBrush(ZVBrush&& other) noexcept : Brush(other.color) {}
  ZVBrush& operator=(ZVBrush&& other) noexcept {
    const Color mine = color;
    color = other.color;
    other.color = mine;
    return *this;
  }
  virtual ~ZVBrush() = default;

  void Create(const ZVColor& colour) { color = colour; }
  // Makes the brush hollow.
  void Release() { color = Color(0, Color::TRANSPARENT); }
  explicit operator bool() const { return !IsHollow(); }
  operator const ZVBrush*() const { return this; }  // NOLINT: the pointer form of SelectObject
};

extern const ZVPen ZV_NULL_PEN;
extern const ZVPen ZV_BLACK_PEN;
extern const ZVPen ZV_WHITE_PEN;
extern const ZVBrush ZV_WHITE_BRUSH;
extern const ZVBrush ZV_BLACK_BRUSH;
extern const ZVBrush ZV_HOLLOW_BRUSH;
