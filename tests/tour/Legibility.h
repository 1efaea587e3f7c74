// Whether the texts of a screen can be read, from the canvas's record of
// what it drew and the black-and-white frame the panel shows:
// - cut: a text's inked pixels leave its canvas, its window or the screen;
// - overlap: the inked rectangles of two texts meet;
// - contrast: after dithering, too few of a text's pixels differ from what
//   lies right around them (its outline or background);
// - strokes: a text without an outline stands on a dither of middle grey
//   (black text on a checkerboard passes the contrast against the most
//   common pixel around it, yet its strokes melt into the dots);
// - picture: a text's ink meets a picture's (an icon, a bitmap, the aircraft
//   symbol);
// - together: two values side by side on a line with less than a blank
//   between them, which read as one ("32°" "28.1");
// - unit: a number carries a unit the pilot did not choose ("km/h" when
//   speeds are in knots).
#pragma once

#include <string>
#include <vector>

#include "platform/screen/TextRecord.h"

namespace zvtest {

struct Illegible {
  std::string screen;
  std::string kind;  // "cut", "overlap", "contrast", "strokes", "picture", "together", "unit"
  std::string a, b;  // the texts ("" for b when one text; the picture's drawing function)
  std::string detail;
};

// The share of the text's visible ink pixels whose frame pixel differs from
// the most common pixel around them (within 2 pixels); -1 when nothing of
// it shows.
double InkContrast(const zv::FlippedScreen& screen, const zv::DrawnText& text);

// The share of the pairs of pixels side by side right around a text
// (within 2 pixels of its ink, no ink) that differ: near 1 on a
// checkerboard, low on plain paper; -1 when nothing of it shows, for a
// piece of a text (a window covers the rest) and an outlined text (its
// outline is its surround).
double SurroundDither(const zv::FlippedScreen& screen, const zv::DrawnText& text);

// The drawing function of the first picture whose ink lies within a pixel
// of the text's ink; empty when none.
std::string PictureUnder(const zv::FlippedScreen& screen, const zv::DrawnText& text);

// Whether b stands right of a on the same line, both values (a holds a
// digit, b begins with one or a sign), with a gap between their inks
// narrower than a blank of their height.
bool RunTogether(const zv::DrawnText& a, const zv::DrawnText& b);

// The units the pilot chose, and the names of every unit the program
// writes after a number.
struct UnitNames {
  std::vector<std::string> chosen, all;
};
// The first unit after a number in text that is not chosen ("" when none).
std::string WrongUnit(const std::string& text, const UnitNames& units);

// A text is cut when its ink leaves its canvas, its window or the screen.
// Empty when not, else what cut it.
std::string CutBy(const zv::DrawnText& text, unsigned width, unsigned height);

// units: null for no unit check.
std::vector<Illegible> CheckLegibility(const std::string& name, const zv::FlippedScreen& screen,
                                       const UnitNames* units = nullptr);

// A text as the lists beside the test name it: runs of digits (and an NMEA
// checksum's hex digits after '*') become one '#'; runs of blanks, tabs and
// line ends one blank, none at the ends. The lists' own fields go through
// it too, so a line written by an older tour still matches.
std::string TextKey(const std::string& text);

// The drawing function a picture's finding is keyed on: the innermost of
// its caller chain ("A < B < C") that is not a helper whose last act is
// drawing the picture (an icon at a point). The optimised build jumps from
// such a helper to the drawing and leaves it no frame, so its chain names
// one function more further out than the debug build's; the innermost
// caller left is the same in both.
std::string PictureDrawer(const std::string& chain);

// The key of a failure: screen size, kind and both texts, tab separated
// (the two texts of an overlap in sorted order, a picture's drawer for its
// other text). The screens it was seen on are not part of it: the map
// behind the menus shows the same fault on many.
std::string FailureKey(const std::string& size, const Illegible& f);

// Pixel rectangles of a text, for the messages.
std::string Describe(const zv::DrawnText& text);

}  // namespace zvtest
