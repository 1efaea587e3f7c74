// The texts drawn on the canvases, recorded while a test asks for it, so
// that what reaches the screen can be checked for being readable: where each
// text lies, what cut it, who drew it, and in which colours.
//
// Every canvas that owns its pixels (an off-screen canvas, the screen's
// shadow buffer) keeps the list of texts drawn on it. The list follows the
// pixels: a copy carries the texts of the source rectangle over (cut to the
// rectangle copied), an opaque copy or fill replaces the texts it covers
// whole. The screen's list at a flip is what the pilot sees, with the
// dithered frame beside it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/PixelTypes.h"
#include "platform/screen/ImageBuffer.h"

class Canvas;

namespace zv {

struct DrawnText {
  std::string text;
  PixelRect box{};   // the text's line box (position and measured size)
  PixelRect ink{};   // the bounds of its inked pixels
  PixelRect clip{};  // the canvas it was drawn on: nothing outside shows
  std::string window;       // the window that painted it ("" off the window tree)
  PixelRect window_rect{};  // that window on its canvas
  std::string caller;       // the drawing functions, innermost first
  int color = 0;            // grey of the text
  int outline = -1;         // grey of its outline, -1 when none
  int background = -1;      // grey of its opaque background, -1 when drawn over what was there
  std::vector<uint8_t> mask;  // ink rectangle, row by row: 1 where the glyphs cover at least half
  bool erased = false;        // a fill or copy took part of its ink: what is left is a piece
};

// A small picture (an icon, a bitmap, the aircraft symbol) drawn on a
// canvas: the pixels it changed, which no text may cover.
struct DrawnPicture {
  std::string caller;  // the drawing functions, innermost first
  PixelRect ink{};     // the bounds of the pixels it changed
  PixelRect clip{};    // the canvas it was drawn on
  std::vector<uint8_t> mask;  // ink rectangle, row by row: 1 where it changed the pixel
  bool erased = false;        // a fill or copy took part of it
};

// The common part of two rectangles (empty, at a's or b's corner, when they
// do not meet), and whether one lies inside another: the record's and its
// checks' rectangle tests.
inline PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

inline bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Recording runs between these two calls (any thread may draw meanwhile).
void StartTextRecording();
void StopTextRecording();
bool TextRecording();

// What the last flip of the screen showed: its texts, in screen pixels, and
// the dithered frame (0 black, 255 white, row by row).
struct FlippedScreen {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> frame;
  std::vector<DrawnText> texts;
  std::vector<DrawnPicture> pictures;
  uint64_t number = 0;  // flips recorded so far
};
FlippedScreen LastFlippedScreen();

// How often a whole-canvas copy has landed on the canvas whose pixels start
// at data: a frame count for canvases that receive finished frames.
uint64_t WholeCopies(const void* data);

// Names the window that paints, for the records (the window layer sets it).
class TextPainterScope {
public:
  TextPainterScope(const std::string& window, const PixelRect& rect_on_canvas, const Canvas& canvas);
  ~TextPainterScope();
  TextPainterScope(const TextPainterScope&) = delete;
  TextPainterScope& operator=(const TextPainterScope&) = delete;

private:
  bool active_;
};

// The pixels a drawing inside the scope changes within area of the canvas
// are recorded as one picture (while recording; nothing otherwise).
class PictureScope {
public:
  PictureScope(const Canvas& canvas, const PixelRect& area);
  ~PictureScope();
  PictureScope(const PictureScope&) = delete;
  PictureScope& operator=(const PictureScope&) = delete;

private:
  const Canvas* canvas_ = nullptr;
  PixelRect area_{};
  std::vector<uint8_t> before_;
};

// The canvas side, called only while recording.
namespace text_record {
void Register(const uint8_t* data, unsigned pitch, unsigned width, unsigned height);
void Unregister(const uint8_t* data);
void Text(const Canvas& canvas, int x, int y, const ConstImageBuffer& rendering, const char* text, bool opaque);
void Fill(const Canvas& canvas, int left, int top, int right, int bottom);
// replace: the copy overwrites the destination (a plain copy), so its texts go.
void Copy(const Canvas& canvas, int dx, int dy, int w, int h, const ConstImageBuffer& src, int sx, int sy,
          bool replace);
// Whether a copy of w x h pixels from src is a picture of its own: src is
// no canvas (a bitmap) and the copy is small against the screen.
bool SmallPicture(const Canvas& canvas, int w, int h, const ConstImageBuffer& src);
void Flip(const WritableImageBuffer& shadow, const uint8_t* frame, unsigned frame_pitch);
}  // namespace text_record

}  // namespace zv
