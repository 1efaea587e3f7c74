#include "Legibility.h"

#include <algorithm>
#include <cstdio>

namespace zvtest {

namespace {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Rect(const PixelRect& r) {
  char s[64];
  std::snprintf(s, sizeof s, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return s;
}

bool Ink(const zv::DrawnText& t, int x, int y) {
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

double InkContrast(const zv::FlippedScreen& screen, const zv::DrawnText& t) {
  const PixelRect v = Visible(t, screen.width, screen.height);
  if (v.GetWidth() <= 0 || v.GetHeight() <= 0) return -1;
  // What lies around: the pixels within 2 of the ink that are no ink, found
  // by growing the ink 2 pixels each way (rows, then columns).
  const PixelRect around = Intersect({v.left - 2, v.top - 2, v.right + 2, v.bottom + 2},
                                     {0, 0, int(screen.width), int(screen.height)});
  const int w = around.GetWidth(), h = around.GetHeight();
  std::vector<uint8_t> ink(size_t(w) * size_t(h)), wide(ink.size()), near(ink.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink[size_t(y) * w + x] = Ink(t, around.left + x, around.top + y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool any = false;
      for (int d = -2; d <= 2 && !any; ++d) any = x + d >= 0 && x + d < w && ink[size_t(y) * w + x + d];
      wide[size_t(y) * w + x] = any;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool any = false;
      for (int d = -2; d <= 2 && !any; ++d) any = y + d >= 0 && y + d < h && wide[size_t(y + d) * w + x];
      near[size_t(y) * w + x] = any;
    }
  size_t dark = 0, light = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (ink[i] || !near[i]) continue;
      (screen.frame[size_t(around.top + y) * screen.width + size_t(around.left + x)] < 128 ? dark : light) += 1;
    }
  const bool surroundDark = dark > light;
  size_t count = 0, differ = 0;
  for (int y = v.top; y < v.bottom; ++y)
    for (int x = v.left; x < v.right; ++x) {
      if (!ink[size_t(y - around.top) * w + (x - around.left)]) continue;
      ++count;
      differ += (screen.frame[size_t(y) * screen.width + size_t(x)] < 128) != surroundDark;
    }
  return count == 0 ? -1 : double(differ) / double(count);
}

std::string CutBy(const zv::DrawnText& t, unsigned width, unsigned height) {
  if (!Inside(t.ink, {0, 0, int(width), int(height)})) return "the screen edge";
  if (!Inside(t.ink, t.clip)) return "its canvas " + Rect(t.clip);
  if (!t.window.empty() && !Inside(t.ink, t.window_rect)) return "its window " + t.window;
  return {};
}

std::vector<Illegible> CheckLegibility(const std::string& name, const zv::FlippedScreen& screen) {
  std::vector<Illegible> out;
  const auto& texts = screen.texts;
  for (const zv::DrawnText& t : texts) {
    const std::string cut = CutBy(t, screen.width, screen.height);
    if (!cut.empty()) out.push_back({name, "cut", t.text, "", "cut by " + cut + ": " + Describe(t)});
    const double contrast = InkContrast(screen, t);
    if (contrast >= 0 && contrast < 0.6) {
      char share[32];
      std::snprintf(share, sizeof share, "%.0f%%", contrast * 100);
      out.push_back({name, "contrast", t.text, "",
                     std::string("only ") + share + " of its pixels stand out: " + Describe(t)});
    }
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const PixelRect vi = Visible(texts[i], screen.width, screen.height);
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const PixelRect vj = Visible(texts[j], screen.width, screen.height);
      const PixelRect both = Intersect(vi, vj);
      if (both.GetWidth() < 2 || both.GetHeight() < 2) continue;
      // The same text drawn twice on the same place is one text.
      if (texts[i].text == texts[j].text && texts[i].ink == texts[j].ink) continue;
      if (!InkMeets(texts[i], texts[j], {both.left - 1, both.top - 1, both.right + 1, both.bottom + 1})) continue;
      out.push_back({name, "overlap", texts[i].text, texts[j].text,
                     Describe(texts[i]) + "\n      over " + Describe(texts[j])});
    }
  }
  return out;
}

std::string TextKey(const std::string& text) {
  std::string k;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (k.empty() || k.back() != '#') k.push_back('#');
      continue;
    }
    k.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
  }
  return k;
}

std::string FailureKey(const std::string& size, const Illegible& f) {
  std::string a = TextKey(f.a), b = TextKey(f.b);
  if (f.kind == "overlap" && b < a) std::swap(a, b);
  return size + "\t" + f.kind + "\t" + a + "\t" + b;
}

}  // namespace zvtest
