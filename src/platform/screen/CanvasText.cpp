// Text on the memory canvas: renderings of the text cache composed into the
// buffer, and formatted multi-line text.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "lib/UTF8.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "platform/screen/TextRecord.h"

namespace {

// Copies the rendering into the canvas at (x, y), clipped; a part left of or
// above the canvas shifts the source.
void Compose(Canvas& c, int x, int y, const TextRendering& text, bool opaque) {
  if (text.data == nullptr || !c.IsDefined()) return;
  int sx = 0, sy = 0, w = int(text.width), h = int(text.height);
  if (x < 0) { sx = -x; w += x; x = 0; }
  if (y < 0) { sy = -y; h += y; y = 0; }
  w = int(std::min<int64_t>(w, int64_t(c.buffer.width) - x));
  h = int(std::min<int64_t>(h, int64_t(c.buffer.height) - y));
  if (w <= 0 || h <= 0) return;
  const int ink = c.text_color.luminosity;
  const int background = c.background_color.luminosity;
  for (int row = 0; row < h; ++row) {
    uint8_t* d = c.buffer.At(unsigned(x), unsigned(y + row));
    const uint8_t* s = text.At(unsigned(sx), unsigned(sy + row));
    // Shifts of negative differences are arithmetic (floor), so full black
    // ink on white gives 0.
    if (opaque) {
      for (int i = 0; i < w; ++i) d[i] = uint8_t(background + (((ink - background) * int(s[i])) >> 8));
    } else {
      // Only the row's ink, within the part copied.
      int first = 0, last = w;
      if (text.ink != nullptr) {
        const uint32_t* span = text.ink + 2 * size_t(sy + row);
        first = std::max(int(span[0]) - sx, 0);
        last = std::min(int(span[1]) - sx, w);
      }
      for (int i = first; i < last; ++i) d[i] = uint8_t(d[i] + ((int(s[i]) * (ink - int(d[i]))) >> 8));
    }
  }
}

void DrawTextMode(Canvas& c, int x, int y, const char* text, bool opaque) {
  if (c.font == nullptr || text == nullptr || *text == '\0') return;
  TextCacheLock lock;
  const TextRendering rendering = TextCache::Get(*c.font, text);
  Compose(c, x, y, rendering, opaque);
  if (zv::TextRecording()) zv::text_record::Text(c, x, y, rendering, text, opaque);
}

}  // namespace

PixelSize Canvas::CalcTextSize(const char* text) const {
  if (font == nullptr || !font->IsDefined() || text == nullptr) return {0, 0};
  const PixelSize cached = TextCache::LookupSize(*font, text);
  if (cached.cy > 0) return cached;
  return TextCache::GetSize(*font, text);
}

PixelSize Canvas::CalcTextSize(const char* text, size_t length) const {
  if (text == nullptr) return {0, 0};
  return CalcTextSize(std::string(text, std::min(length, std::strlen(text))).c_str());
}

void Canvas::DrawText(int x, int y, const char* text) {
  DrawTextMode(*this, x, y, text, background_mode == OPAQUE);
}

void Canvas::DrawText(int x, int y, const char* text, size_t length) {
  if (text == nullptr) return;
  DrawText(x, y, std::string(text, std::min(length, std::strlen(text))).c_str());
}

void Canvas::DrawTransparentText(int x, int y, const char* text) {
  DrawTextMode(*this, x, y, text, false);
}

void Canvas::DrawOpaqueText(int x, int y, const PixelRect& rc, const char* text) {
  DrawFilledRectangle(rc.left, rc.top, rc.right, rc.bottom, background_color);
  DrawTransparentText(x, y, text);
}

void Canvas::DrawClippedText(int x, int y, int width, const char* text) {
  if (font == nullptr || text == nullptr) return;
  TextCacheLock lock;
  const PixelSize size = CalcTextSize(text);
  if (size.cx <= width) {
    DrawText(x, y, text);
    return;
  }
  const size_t bytes = std::strlen(text);
  const long count = std::min<long>(long(double(std::max(width, 0)) / size.cx * double(bytes)) - 1, 255);
  if (count < 1) return;
  char cut[256];
  std::memcpy(cut, text, size_t(count));
  cut[count] = '\0';
  CropIncompleteUTF8(cut);  // never half a character
  DrawText(x, y, cut);
}

void Canvas::DrawFormattedText(PixelRect* rc, const char* text, unsigned format) {
  if (font == nullptr || !font->IsDefined() || rc == nullptr || text == nullptr) return;
  const int h = int(font->GetHeight());
  if (h <= 0) return;
  const bool measure = (format & 0x400) != 0;
  const bool wrap = (format & 0x10) != 0;
  const int span = rc->bottom - rc->top;
  const size_t fit = measure ? SIZE_MAX : size_t(std::max(0, (span + h - 1) / h));

  std::vector<std::string> lines(1);
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (ch == '\r') continue;
    if (ch == '\n') {
      if (lines.size() + 1 == fit) break;
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(ch < 32 ? ' ' : char(ch));
  }

  if (wrap) {
    const int width = rc->right - rc->left;
    for (size_t i = 0; i < lines.size() && lines.size() < fit; ++i) {
      std::string& line = lines[i];
      if (CalcTextSize(line.c_str()).cx <= width) continue;
      size_t cut = line.size();
      while (cut > 0) {
        cut = line.rfind(' ', cut - 1);
        if (cut == std::string::npos) break;
        if (CalcTextSize(line.substr(0, cut).c_str()).cx <= width || cut == 0) {
          std::string rest = line.substr(cut + 1);
          line.resize(cut);
          lines.insert(lines.begin() + ptrdiff_t(i) + 1, std::move(rest));
          break;
        }
      }
    }
    if (*text == '\0') lines.clear();
  }

  const int count = int(lines.size());
  if (measure) {
    rc->bottom = rc->top + h * count;
    return;
  }
  int y = rc->top;
  if ((format & 0x4) != 0 && size_t(count) < fit) y = (rc->top + rc->bottom - h * count) / 2;
  for (const std::string& line : lines) {
    if (y >= rc->bottom) break;
    if (!line.empty()) {
      const int w = CalcTextSize(line.c_str()).cx;
      int x = rc->left;
      if (format & 0x1) x = (rc->left + rc->right - w) / 2;
      else if (format & 0x2) x = rc->right - w;
      DrawText(x, y, line.c_str());
      if (format & 0x800) DrawHLine(x, x + w, y + int(font->GetAscentHeight()) + 1, text_color);
    }
    y += h;
  }
}
