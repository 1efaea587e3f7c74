#include "Legibility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace zvtest {

namespace {

using zv::Inside;
using zv::Intersect;

// Above this share of the pixels side by side around a text differing, it
// stands on a dither of middle grey, into which its strokes melt: a 50 %
// checkerboard gives all of them, a selected row some two thirds (the
// glyphs' edges take their part), plain paper with those edges a fifth or
// so, the visual glide's light boxes two fifths.
constexpr double kDither = 0.55;

std::string Rect(const PixelRect& r) {
  char s[64];
  std::snprintf(s, sizeof s, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return s;
}

template <class T>
bool Ink(const T& t, int x, int y) {
  if (x < t.ink.left || y < t.ink.top || x >= t.ink.right || y >= t.ink.bottom) return false;
  return t.mask[size_t(y - t.ink.top) * size_t(t.ink.GetWidth()) + size_t(x - t.ink.left)] != 0;
}

// The part of a text that shows: its ink inside its canvas and the screen.
PixelRect Visible(const zv::DrawnText& t, unsigned width, unsigned height) {
  return Intersect(Intersect(t.ink, t.clip), {0, 0, int(width), int(height)});
}

// Whether any ink pixel of a lies within a pixel of an ink pixel of b.
bool InkMeets(const zv::DrawnText& a, const zv::DrawnText& b, const PixelRect& area) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (!Ink(a, x, y)) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Ink(b, x + dx, y + dy)) return true;
    }
  return false;
}

}  // namespace

std::string Describe(const zv::DrawnText& t) {
  std::string s = "\"" + t.text + "\" ink " + Rect(t.ink) + " canvas " + Rect(t.clip);
  if (!t.window.empty()) s += " window " + t.window + " " + Rect(t.window_rect);
  if (!t.caller.empty()) s += " by " + t.caller;
  char c[64];
  std::snprintf(c, sizeof c, " grey %d", t.color);
  s += c;
  if (t.outline >= 0) {
    std::snprintf(c, sizeof c, " outline %d", t.outline);
    s += c;
  }
  if (t.background >= 0) {
    std::snprintf(c, sizeof c, " on %d", t.background);
    s += c;
  }
  return s;
}

namespace {

// A text's ink and what lies right around it (the pixels within 2 of the
// ink that are no ink), over the visible ink grown by 2 each way.
struct Ring {
  PixelRect area{};
  std::vector<uint8_t> ink, near;  // per pixel of area
  bool Ink(int x, int y) const { return ink[size_t(y - area.top) * area.GetWidth() + size_t(x - area.left)] != 0; }
  bool Near(int x, int y) const {
    const size_t i = size_t(y - area.top) * area.GetWidth() + size_t(x - area.left);
    return ink[i] == 0 && near[i] != 0;
  }
};

Ring RingOf(const zv::FlippedScreen& screen, const zv::DrawnText& t, const PixelRect& v) {
  Ring r;
  // Grown by 2 pixels each way (rows, then columns).
  r.area = Intersect({v.left - 2, v.top - 2, v.right + 2, v.bottom + 2},
                     {0, 0, int(screen.width), int(screen.height)});
  const int w = r.area.GetWidth(), h = r.area.GetHeight();
  r.ink.resize(size_t(w) * size_t(h));
  r.near.resize(r.ink.size());
  std::vector<uint8_t> wide(r.ink.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r.ink[size_t(y) * w + x] = Ink(t, r.area.left + x, r.area.top + y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool any = false;
      for (int d = -2; d <= 2 && !any; ++d) any = x + d >= 0 && x + d < w && r.ink[size_t(y) * w + x + d];
      wide[size_t(y) * w + x] = any;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool any = false;
      for (int d = -2; d <= 2 && !any; ++d) any = y + d >= 0 && y + d < h && wide[size_t(y + d) * w + x];
      r.near[size_t(y) * w + x] = any;
    }
  return r;
}

bool Dark(const zv::FlippedScreen& screen, int x, int y) {
  return screen.frame[size_t(y) * screen.width + size_t(x)] < 128;
}

// A piece of a text a window left showing that is narrower than an eighth
// of its height (2 pixels at least), or than two thirds of one of its
// letters: part of a stroke or two beside the window's edge (a value between
// two menu buttons, beside a message box), nothing a pilot is meant to read.
bool Sliver(const zv::DrawnText& t, unsigned width, unsigned height) {
  if (!t.erased) return false;
  const PixelRect v = Visible(t, width, height);
  const size_t letters = std::max<size_t>(1, t.text.size());
  const bool underALetter = 3 * size_t(std::max(0, v.GetWidth())) * letters < 2 * size_t(std::max(0, t.box.GetWidth()));
  return underALetter || v.GetWidth() <= std::max(2, v.GetHeight() / 8) ||
         v.GetHeight() <= std::max(2, v.GetWidth() / 8);
}

}  // namespace

double InkContrast(const zv::FlippedScreen& screen, const zv::DrawnText& t) {
  const PixelRect v = Visible(t, screen.width, screen.height);
  if (v.GetWidth() <= 0 || v.GetHeight() <= 0) return -1;
  const Ring r = RingOf(screen, t, v);
  size_t dark = 0, light = 0;
  for (int y = r.area.top; y < r.area.bottom; ++y)
    for (int x = r.area.left; x < r.area.right; ++x)
      if (r.Near(x, y)) (Dark(screen, x, y) ? dark : light) += 1;
  const bool surroundDark = dark > light;
  size_t count = 0, differ = 0;
  for (int y = v.top; y < v.bottom; ++y)
    for (int x = v.left; x < v.right; ++x) {
      if (!r.Ink(x, y)) continue;
      ++count;
      differ += Dark(screen, x, y) != surroundDark;
    }
  return count == 0 ? -1 : double(differ) / double(count);
}

double SurroundDither(const zv::FlippedScreen& screen, const zv::DrawnText& t) {
  const PixelRect v = Visible(t, screen.width, screen.height);
  // A piece of a text under a window has the window's edge for its
  // surround; an outlined text brings its own.
  if (v.GetWidth() <= 0 || v.GetHeight() <= 0 || t.erased || t.outline >= 0) return -1;
  const Ring r = RingOf(screen, t, v);
  size_t pairs = 0, differ = 0;
  for (int y = r.area.top; y < r.area.bottom; ++y)
    for (int x = r.area.left; x < r.area.right; ++x) {
      if (!r.Near(x, y)) continue;
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
        if (nx >= r.area.right || ny >= r.area.bottom || !r.Near(nx, ny)) continue;
        ++pairs;
        differ += Dark(screen, x, y) != Dark(screen, nx, ny);
      }
    }
  return pairs == 0 ? -1 : double(differ) / double(pairs);
}

std::string PictureUnder(const zv::FlippedScreen& screen, const zv::DrawnText& t) {
  const PixelRect v = Visible(t, screen.width, screen.height);
  if (v.GetWidth() <= 0 || v.GetHeight() <= 0) return {};
  for (const zv::DrawnPicture& p : screen.pictures) {
    const PixelRect shown = Intersect(p.ink, p.clip);
    const PixelRect both = Intersect({v.left - 1, v.top - 1, v.right + 1, v.bottom + 1}, shown);
    if (both.GetWidth() <= 0 || both.GetHeight() <= 0) continue;
    for (int y = both.top; y < both.bottom; ++y)
      for (int x = both.left; x < both.right; ++x) {
        if (!Ink(p, x, y)) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (Ink(t, x + dx, y + dy) && x + dx >= v.left && x + dx < v.right && y + dy >= v.top &&
                y + dy < v.bottom)
              return p.caller.empty() ? "a picture" : p.caller;
      }
  }
  return {};
}

bool RunTogether(const zv::DrawnText& a, const zv::DrawnText& b) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (std::none_of(a.text.begin(), a.text.end(), digit) || b.text.empty()) return false;
  const char first = b.text.front();
  if (!digit(first) && first != '-' && first != '+' && first != '.') return false;
  const PixelRect ia = Intersect(a.ink, a.clip), ib = Intersect(b.ink, b.clip);
  const int gap = ib.left - ia.right;
  if (gap < 0 || ia.GetWidth() <= 0 || ib.GetWidth() <= 0) return false;
  // On one line: their inks share at least half of the lower one's height.
  const int shared = std::min(ia.bottom, ib.bottom) - std::max(ia.top, ib.top);
  if (2 * shared < std::min(ia.GetHeight(), ib.GetHeight())) return false;
  // A blank between two values leaves about half their height (its width
  // and the glyphs' sides); a third of it reads as none.
  return 3 * gap < std::max(ia.GetHeight(), ib.GetHeight());
}

std::string WrongUnit(const std::string& text, const UnitNames& units) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (!digit(text[i]) || (i + 1 < text.size() && (digit(text[i + 1]) || text[i + 1] == '.' || text[i + 1] == ',')))
      continue;
    // The end of a number; a letter right before it makes it part of a name ("A320").
    size_t start = i;
    while (start > 0 && (digit(text[start - 1]) || text[start - 1] == '.' || text[start - 1] == ',')) --start;
    if (start > 0 && letter(text[start - 1])) continue;
    size_t at = i + 1;
    if (at < text.size() && text[at] == ' ') ++at;
    std::string longest;
    for (const std::string& u : units.all)
      if (u.size() > longest.size() && text.compare(at, u.size(), u) == 0 &&
          (at + u.size() == text.size() || !letter(text[at + u.size()])))
        longest = u;
    if (!longest.empty() && std::find(units.chosen.begin(), units.chosen.end(), longest) == units.chosen.end())
      return longest;
  }
  return {};
}

std::string CutBy(const zv::DrawnText& t, unsigned width, unsigned height) {
  if (!Inside(t.ink, {0, 0, int(width), int(height)})) return "the screen edge";
  if (!Inside(t.ink, t.clip)) return "its canvas " + Rect(t.clip);
  if (!t.window.empty() && !Inside(t.ink, t.window_rect)) return "its window " + t.window;
  return {};
}

std::vector<Illegible> CheckLegibility(const std::string& name, const zv::FlippedScreen& screen,
                                       const UnitNames* units) {
  std::vector<Illegible> out;
  const auto& texts = screen.texts;
  auto percent = [](double share) {
    char s[32];
    std::snprintf(s, sizeof s, "%.0f%%", share * 100);
    return std::string(s);
  };
  for (const zv::DrawnText& t : texts) {
    const std::string cut = CutBy(t, screen.width, screen.height);
    if (!cut.empty()) out.push_back({name, "cut", t.text, "", "cut by " + cut + ": " + Describe(t)});
    const double contrast = Sliver(t, screen.width, screen.height) ? -1 : InkContrast(screen, t);
    if (contrast >= 0 && contrast < 0.6) {
      out.push_back({name, "contrast", t.text, "",
                     "only " + percent(contrast) + " of its pixels stand out: " + Describe(t)});
    } else if (const double dither = SurroundDither(screen, t); dither > kDither) {
      out.push_back({name, "strokes", t.text, "",
                     "its strokes stand on a dither (" + percent(dither) + " of the pixels side by side around "
                     "them differ): " + Describe(t)});
    }
    if (const std::string picture = PictureUnder(screen, t); !picture.empty())
      out.push_back({name, "picture", t.text, picture, "over a picture by " + picture + ": " + Describe(t)});
    if (units != nullptr)
      if (const std::string unit = WrongUnit(t.text, *units); !unit.empty())
        out.push_back({name, "unit", t.text, unit, "a number in " + unit + ", not a unit chosen: " + Describe(t)});
  }
  // The pairs in the order of their tops, each text against those that
  // start above its bottom; a pair of texts already found overlapping on
  // this screen is not looked at again (a chart may draw a thousand labels
  // on one another: one line says it).
  std::vector<PixelRect> visible(texts.size());
  std::vector<size_t> keys(texts.size());  // the text's key, as a number
  std::vector<size_t> order(texts.size());
  std::map<std::string, size_t> numbers;
  std::vector<bool> sliver(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    visible[i] = Visible(texts[i], screen.width, screen.height);
    sliver[i] = Sliver(texts[i], screen.width, screen.height);
    keys[i] = numbers.emplace(TextKey(texts[i].text), numbers.size()).first->second;
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return visible[a].top < visible[b].top; });
  std::set<std::pair<size_t, size_t>> found;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const size_t i = order[oi];
    const PixelRect& vi = visible[i];
    for (size_t oj = oi + 1; oj < order.size() && visible[order[oj]].top <= vi.bottom - 2; ++oj) {
      const size_t j = order[oj];
      for (const auto& [l, r] : {std::pair{i, j}, std::pair{j, i}})
        if (RunTogether(texts[l], texts[r]) && found.insert(std::minmax(keys[l], keys[r])).second)
          out.push_back({name, "together", texts[l].text, texts[r].text,
                         Describe(texts[l]) + "\n      right before " + Describe(texts[r])});
      const PixelRect both = Intersect(vi, visible[j]);
      if (both.GetWidth() < 2 || both.GetHeight() < 2) continue;
      // Two slivers between the same windows (two values of one place of
      // the overlay, in the gap between menu buttons) hold nothing to read,
      // on one another or not.
      if (sliver[i] && sliver[j]) continue;
      const std::pair<size_t, size_t> pair = std::minmax(keys[i], keys[j]);
      if (found.count(pair) != 0) continue;
      // The same text drawn twice on the same place is one text.
      if (texts[i].text == texts[j].text && texts[i].ink == texts[j].ink) continue;
      const size_t first = std::min(i, j), second = std::max(i, j);
      if (!InkMeets(texts[first], texts[second], {both.left - 1, both.top - 1, both.right + 1, both.bottom + 1}))
        continue;
      found.insert(pair);
      out.push_back({name, "overlap", texts[first].text, texts[second].text,
                     Describe(texts[first]) + "\n      over " + Describe(texts[second])});
    }
  }
  return out;
}

std::string TextKey(const std::string& text) {
  std::string k;
  bool checksum = false;  // after a '*': an NMEA checksum, a number in hex
  for (char c : text) {
    const bool hex = c >= 'A' && c <= 'F';
    if ((c >= '0' && c <= '9') || (checksum && hex)) {
      if (k.empty() || k.back() != '#') k.push_back('#');
      continue;
    }
    checksum = c == '*';
    // Blanks, tabs and line ends: one blank between words, none at the ends
    // (an editor may take trailing blanks off a line of the lists).
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!k.empty() && k.back() != ' ') k.push_back(' ');
      continue;
    }
    k.push_back(c);
  }
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

std::string PictureDrawer(const std::string& chain) {
  static const char* const kTailDrawers[] = {"ZVIcon::Draw", "MapWindow::DrawBitmapIn"};
  const std::string separator = " < ";
  size_t begin = 0;
  for (;;) {
    const size_t end = chain.find(separator, begin);
    const std::string name = chain.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    const bool helper =
        std::find(std::begin(kTailDrawers), std::end(kTailDrawers), name) != std::end(kTailDrawers);
    if (!helper || end == std::string::npos) return name;
    begin = end + separator.size();
  }
}

std::string FailureKey(const std::string& size, const Illegible& f) {
  std::string a = TextKey(f.a), b = TextKey(f.kind == "picture" ? PictureDrawer(f.b) : f.b);
  if (f.kind == "overlap" && b < a) std::swap(a, b);
  return size + "\t" + f.kind + "\t" + a + "\t" + b;
}

}  // namespace zvtest
