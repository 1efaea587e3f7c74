// Whether the texts of a screen can be read, from the canvas's record of
// what it drew and the black-and-white frame the panel shows:
// - cut: a text's inked pixels leave its canvas, its window or the screen;
// - overlap: the inked rectangles of two texts meet;
// - contrast: after dithering, too few of a text's pixels differ from what
//   lies right around them (its outline or background).
#pragma once

#include <string>
#include <vector>

#include "platform/screen/TextRecord.h"

namespace zvtest {

struct Illegible {
  std::string screen;
  std::string kind;  // "cut", "overlap", "contrast"
  std::string a, b;  // the texts ("" for b when one text)
  std::string detail;
};

// The share of the text's visible ink pixels whose frame pixel differs from
// the most common pixel around them (within 2 pixels); -1 when nothing of
// it shows.
double InkContrast(const zv::FlippedScreen& screen, const zv::DrawnText& text);

// A text is cut when its ink leaves its canvas, its window or the screen.
// Empty when not, else what cut it.
std::string CutBy(const zv::DrawnText& text, unsigned width, unsigned height);

std::vector<Illegible> CheckLegibility(const std::string& name, const zv::FlippedScreen& screen);

// A text as the lists beside the test name it: runs of digits become one
// '#', tabs and line ends blanks.
std::string TextKey(const std::string& text);

// The key of a failure: screen size, kind and both texts, tab separated
// (the two texts of an overlap in sorted order). The screens it was seen on
// are not part of it: the map behind the menus shows the same fault on many.
std::string FailureKey(const std::string& size, const Illegible& f);

// Pixel rectangles of a text, for the messages.
std::string Describe(const zv::DrawnText& text);

}  // namespace zvtest
