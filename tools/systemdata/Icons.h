// The program's icon set as drawing definitions: each icon is drawn in black
// on white by the program's own canvas, at a scale of 1 or 2 (the "_H"
// variants), and written as two halves side by side: the left half is white
// where the icon covers the background, the right half is the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/Canvas.h"

// Draws in design units (one unit is `scale` pixels) on a canvas.
class IconPainter {
public:
  IconPainter(Canvas& canvas, int scale) : canvas_(canvas), k_(scale) {}

  int Px(double v) const;
  void Line(double x1, double y1, double x2, double y2, double width = 1.5, uint8_t lum = 0);
  void Polyline(const std::vector<double>& xy, double width = 1.5, uint8_t lum = 0);
  // fill < 0: outline only; outline 0: fill only.
  void Polygon(const std::vector<double>& xy, int fill, double outline = 0, uint8_t lum = 0);
  void Rect(double l, double t, double r, double b, int fill, double outline = 0, uint8_t lum = 0);
  void Circle(double cx, double cy, double r, int fill, double outline = 0, uint8_t lum = 0);
  void Disc(double cx, double cy, double r, uint8_t lum);
  // A seven-segment digit in the box.
  void Digit(int digit, double l, double t, double w, double h, double width, uint8_t lum = 0);
  Canvas& canvas() { return canvas_; }

private:
  Canvas& canvas_;
  int k_;
};

struct IconDefinition {
  const char* name;
  int width, height;  // of one half, in design units
  bool hires;         // also drawn at scale 2 as "<name>_H"
  bool opaque;        // the whole area covers the background (else a halo around the ink)
  void (*draw)(IconPainter&);
};

const std::vector<IconDefinition>& BitmapSetIcons();
// The four pictures built into the program ("150" placeholder, "218", "501", "502").
const std::vector<IconDefinition>& BuiltinIcons();

// The icon at the scale as an 8-bit grey two-half image (width = 2 x half).
std::vector<uint8_t> RenderIcon(const IconDefinition& icon, int scale, unsigned* width, unsigned* height);
