/*
 * Measures dialog texts and picks a font in which they fit their box. Decisions rest on Width and
 * Height: Wrap breaks a text at its words by measured width, Fits tests a box in one font, and Fit
 * and FitTwoLines try the caller's font first and then the candidates from Smaller, largest first.
 * The fallback fonts are looked at anew on each call, so one that is not defined at that moment is
 * passed over.
 */
#include "ui/TextFit.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/font/FontSet.h"
#include "platform/screen/Canvas.h"

namespace textfit {

namespace {

// Fonts of regular weight that dialogs may fall back to, any order.
const ZVFont* const kFallbacks[] = {&MapWindowFont,        &MapWindowBoldFont,     &MapWaypointFont,
                                    &TitleWindowFont,      &ZVXPanelSmallFont,     &ZVXGenericVar01Font,
                                    &ZVXBottomBarTitleFont, &Custom1Font,          &ZVXInfoSmallFont};

int Height(const ZVFont* font) { return font != nullptr ? int(font->GetHeight()) : 0; }

}  // namespace

int Width(const ZVFont* font, const char* text) {
  if (font == nullptr || !font->IsDefined() || text == nullptr || *text == '\0') return 0;
  // Only measured, on the main thread: one small canvas serves every call.
  static VirtualCanvas canvas(PixelSize{1, 1});
  // The canvas outlives the call and still holds the font of the last measurement, so the font has
  // to be selected each time.
  canvas.Select(*font);
  return int(canvas.CalcTextSize(text).cx);
}

std::vector<std::string> Wrap(const ZVFont* font, const char* text, int width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text != nullptr ? text : "");
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      // The joined line is measured as a whole, so the blank between the words counts towards the
      // width.
      const std::string longer = line.empty() ? word : line + " " + word;
      // The test for an empty line keeps an overlong first word from pushing an empty line ahead
      // of it.
      if (!line.empty() && Width(font, longer.c_str()) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    // Pushed even when empty, so a blank line in the text keeps its place: "a", an empty line and
    // "b" give three lines.
    lines.push_back(line);
  }
  return lines;
}

bool Fits(const ZVFont* font, const char* text, int width, int height, bool wrap) {
  if (text == nullptr || *text == '\0') return true;
  if (!wrap) return Width(font, text) <= width && Height(font) <= std::max(height, 0);
  // A single line that is narrow enough passes without a height test, in keeping with the last
  // line of this function.
  if (std::strchr(text, '\n') == nullptr && Width(font, text) <= width) return true;
  const std::vector<std::string> lines = Wrap(font, text, width);
  // Wrap leaves an overlong word whole, so the broken lines are measured again.
  for (const std::string& line : lines)
    if (Width(font, line.c_str()) > width) return false;
  // One line may overhang a low box a little, as it is centred on it.
  return lines.size() <= 1 || int(lines.size()) * Height(font) <= height;
}

namespace {

// The fallback fonts smaller than `font` down to the floor, largest first.
std::vector<const ZVFont*> Smaller(const ZVFont* font) {
  // Integer arithmetic rounds down: a font 30 high gives 1650 / 100, a floor of 16.
  const int floor = Height(font) * 55 / 100;
  std::vector<const ZVFont*> smaller;
  for (const ZVFont* f : kFallbacks)
    if (f->IsDefined() && Height(f) < Height(font) && Height(f) >= floor &&
        std::find(smaller.begin(), smaller.end(), f) == smaller.end())
      smaller.push_back(f);
  // The stable sort keeps fonts of equal height in table order, so the same one is tried first
  // each time.
  std::stable_sort(smaller.begin(), smaller.end(),
                   [](const ZVFont* a, const ZVFont* b) { return Height(a) > Height(b); });
  return smaller;
}

}  // namespace

const ZVFont* Fit(const ZVFont* font, const char* text, int width, int height, bool wrap) {
  // A null or undefined font comes back as it was given.
  if (font == nullptr || !font->IsDefined() || Fits(font, text, width, height, wrap)) return font;
  const std::vector<const ZVFont*> smaller = Smaller(font);
  for (const ZVFont* f : smaller)
    if (Fits(f, text, width, height, wrap)) return f;
  return smaller.empty() ? font : smaller.back();
}

const ZVFont* FitTwoLines(const ZVFont* font, const char* text, int width, int height,
                          std::vector<std::string>& lines) {
  if (font == nullptr || !font->IsDefined() || text == nullptr) return nullptr;
  const std::string all = text;
  std::vector<const ZVFont*> fonts{font};
  for (const ZVFont* f : Smaller(font)) fonts.push_back(f);
  for (const ZVFont* f : fonts) {
    // Both lines must fit by height before any break is measured; a smaller font may still pass.
    if (2 * Height(f) > height) continue;
    // The blank that gives the narrower longer line.
    int best = -1;
    size_t cut = std::string::npos;
    for (size_t i = all.find(' '); i != std::string::npos; i = all.find(' ', i + 1)) {
      const int w = std::max(Width(f, all.substr(0, i).c_str()), Width(f, all.substr(i + 1).c_str()));
      if (best < 0 || w < best) {
        best = w;
        cut = i;
      }
    }
    if (cut == std::string::npos || best > width) continue;
    // The blank at the cut belongs to neither line. `lines` is written only here, so it is
    // unchanged when null is returned.
    lines = {all.substr(0, cut), all.substr(cut + 1)};
    return f;
  }
  return nullptr;
}

}  // namespace textfit
