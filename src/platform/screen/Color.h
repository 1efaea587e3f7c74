// Greyscale colours, pens and brushes of the memory canvas.
#pragma once

#include <cstdint>

struct Luminosity8 {
  // BT.709 luma weights, rounded to nearest.
  static constexpr uint8_t FromRGB(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((2126u * r + 7152u * g + 722u * b + 5000u) / 10000u);
  }
};

// One luminosity byte (0 black, 255 white) and one alpha byte (255 opaque).
// As a 16-bit word the alpha is the high byte: 0xFF00 opaque black.
struct Color {
  static constexpr uint8_t TRANSPARENT = 0;
  static constexpr uint8_t OPAQUE = 255;

  uint8_t luminosity = 0;
  uint8_t alpha = OPAQUE;

  constexpr Color() = default;
  constexpr Color(uint8_t lum, uint8_t a) : luminosity(lum), alpha(a) {}
  static constexpr Color FromWord(uint16_t word) {
    return Color(uint8_t(word & 0xFF), uint8_t(word >> 8));
  }
  constexpr uint16_t ToWord() const { return uint16_t((alpha << 8) | luminosity); }
  constexpr bool IsTransparent() const { return alpha == TRANSPARENT; }
  constexpr bool IsOpaque() const { return alpha == OPAQUE; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Colours are grey already: the colour itself.
constexpr Color Desaturate(Color c) { return c; }

// style is a dash mask: pixel k of a line is drawn when (k | style) has its
// low eight bits all set.
struct Pen {
  static constexpr uint8_t SOLID = 255;
  static constexpr uint8_t DASH = 247;
  static constexpr uint8_t BLANK = 0;

  Color color;
  uint8_t width = 0;
  uint8_t style = SOLID;

  constexpr Pen() = default;
  constexpr Pen(uint8_t style_, uint8_t width_, Color color_)
      : color(color_), width(width_), style(style_) {}
  constexpr void Set(uint8_t style_, unsigned width_, Color color_) {
    style = style_;
    width = uint8_t(width_);
    color = color_;
  }
  constexpr void Set(unsigned width_, Color color_) { Set(SOLID, width_, color_); }
  constexpr bool DashDraws(unsigned k) const { return ((k | style) & 0xFFu) == 0xFFu; }
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// Alpha 0 fills nothing, 255 fills opaque, anything between blends.
struct Brush {
  Color color{0, Color::TRANSPARENT};

  constexpr Brush() = default;
  constexpr explicit Brush(Color c) : color(c) {}
  constexpr bool IsHollow() const { return color.alpha == Color::TRANSPARENT; }
  friend constexpr bool operator==(const Brush&, const Brush&) = default;
};
