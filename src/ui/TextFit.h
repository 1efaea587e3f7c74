// Texts of the dialogs fitted to their boxes: the forms are laid out once
// for a small screen and scaled, while the fonts follow their own table, so
// a caption may be wider than the place the form gives it. The controls then
// draw it in the largest of the program's dialog-sized fonts that fits.
#pragma once

#include <string>
#include <vector>

#include "platform/surface/ZVFont.h"

namespace textfit {

// Width of the text in the font (0 for an undefined font or an empty text).
int Width(const ZVFont* font, const char* text);

// The lines the text breaks into at its words in a box this wide (a word
// wider than the box stays whole on its own line); new lines break too.
std::vector<std::string> Wrap(const ZVFont* font, const char* text, int width);

// Whether the text fits the box: on one line, or broken at words.
bool Fits(const ZVFont* font, const char* text, int width, int height, bool wrap);

// The font to draw the text with: `font` when it fits, else the largest
// smaller dialog font that fits, not below the legible floor (55 % of the
// font's height); the smallest of those when none fits.
const ZVFont* Fit(const ZVFont* font, const char* text, int width, int height, bool wrap);

// The largest font, `font` or a smaller dialog font not below the floor, in
// which the text broken at one of its blanks holds two lines in the box:
// the two lines in `lines`. Null when no such font or break exists.
const ZVFont* FitTwoLines(const ZVFont* font, const char* text, int width, int height,
                          std::vector<std::string>& lines);

}  // namespace textfit
