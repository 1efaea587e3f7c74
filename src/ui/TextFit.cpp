#include "ui/TextFit.h"

#include <algorithm>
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
  VirtualCanvas canvas(PixelSize{1, 1});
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
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(font, longer.c_str()) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

bool Fits(const ZVFont* font, const char* text, int width, int height, bool wrap) {
  if (text == nullptr || *text == '\0') return true;
  if (!wrap) return Width(font, text) <= width && Height(font) <= std::max(height, 0);
  const std::vector<std::string> lines = Wrap(font, text, width);
  for (const std::string& line : lines)
    if (Width(font, line.c_str()) > width) return false;
  // One line may overhang a low box a little, as it is centred on it.
  return lines.size() <= 1 || int(lines.size()) * Height(font) <= height;
}

const ZVFont* Fit(const ZVFont* font, const char* text, int width, int height, bool wrap) {
  if (font == nullptr || !font->IsDefined() || Fits(font, text, width, height, wrap)) return font;
  const int floor = Height(font) * 55 / 100;
  std::vector<const ZVFont*> smaller;
  for (const ZVFont* f : kFallbacks)
    if (f->IsDefined() && Height(f) < Height(font) && Height(f) >= floor) smaller.push_back(f);
  std::stable_sort(smaller.begin(), smaller.end(),
                   [](const ZVFont* a, const ZVFont* b) { return Height(a) > Height(b); });
  for (const ZVFont* f : smaller)
    if (Fits(f, text, width, height, wrap)) return f;
  return smaller.empty() ? font : smaller.back();
}

}  // namespace textfit
