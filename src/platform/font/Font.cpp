/*
 * Loads faces through FreeType, measures text and renders it into a buffer of one byte per pixel.
 * Initialise must come first: it sets the render mode and finds the font files among which Load
 * chooses. TextSize and Render walk the text with the same glyph loading, kerning and advances, in
 * 1/64 pixel, so a change to one walk needs the same change in the other or text no longer fits
 * its measured size. Glyph work holds the library mutex, because loading a glyph overwrites the
 * face's single slot.
 */
#include "platform/screen/Font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "core/DataPath.h"
#include "lib/UTF8.h"
#include "platform/font/FontLimits.h"
#include "platform/font/FreeType.h"
#include "platform/font/LogFont.h"
#include "platform/os/FileUtil.h"

namespace {

int load_flags = 0;
int render_mode = FT_RENDER_MODE_NORMAL;

// The five face files, empty when missing.
std::string font_path, bold_font_path, italic_font_path, bold_italic_font_path, monospace_font_path;

const char* PathOrNull(const std::string& path) { return path.empty() ? nullptr : path.c_str(); }

void FindFace(std::string& out, const char* file) {
  char path[MAX_PATH];
  out.clear();
  if (SystemPath(path, "fonts", file) && File::Exists(path)) out = path;
}

// The glyph of a code point loaded into the face's slot, or 0 when it has
// none or it fails to load.
FT_UInt LoadGlyph(FT_Face face, unsigned ch) {
  const FT_UInt index = FT_Get_Char_Index(face, ch);
  // Index 0 means the face lacks the character, which callers then skip.
  if (index == 0 || FT_Load_Glyph(face, index, load_flags) != 0) return 0;
  return index;
}

// A negative kerning moves the glyph left by at most its left bearing plus
// one pixel.
void ApplyKerning(FT_Face face, FT_UInt previous, FT_UInt current, FT_Pos& x) {
  if (!FT_HAS_KERNING(face) || previous == 0 || x == 0) return;
  FT_Vector k;
  if (FT_Get_Kerning(face, previous, current, FT_KERNING_DEFAULT, &k) != 0) return;
  // Read from the glyph slot, so the current glyph must be loaded before its kerning is applied.
  const FT_Pos bearing = face->glyph->metrics.horiBearingX;
  if (-k.x > bearing)
    x -= bearing + 64;
  else
    x += k.x;
}

void RenderGlyph(uint8_t* buffer, int width, int height, const uint8_t* src, int src_pitch,
                 int glyph_width, int glyph_rows, int left, int top) {
  for (int row = 0; row < glyph_rows; ++row) {
    const int y = top + row;
    if (y < 0) continue;
    if (y >= height) break;
    for (int col = 0; col < glyph_width; ++col) {
      const int x = left + col;
      if (x < 0) continue;
      if (x >= width) break;
      // Combined by OR, so a glyph overlapping its neighbour does not erase the neighbour's
      // pixels.
      buffer[size_t(y) * size_t(width) + size_t(x)] |= src[size_t(row) * size_t(src_pitch) + size_t(col)];
    }
  }
}

}  // namespace

void Font::Initialise() {
  if (FreeType::mono) {
    render_mode = FT_RENDER_MODE_MONO;
    load_flags |= FT_LOAD_TARGET_MONO;
  }
  FindFace(font_path, "DejaVuSansCondensed.ttf");
  FindFace(bold_font_path, "DejaVuSansCondensed-Bold.ttf");
  FindFace(italic_font_path, "DejaVuSansCondensed-Oblique.ttf");
  FindFace(bold_italic_font_path, "DejaVuSansCondensed-BoldOblique.ttf");
  FindFace(monospace_font_path, "DejaVuSansMono.ttf");
}

bool Font::Load(const tagLOGFONT& request) {
  const bool bold = request.lfWeight >= 700;
  const bool italic = request.lfItalic;
  const char* path = nullptr;
  // Tried from the closest match down: bold italic, italic, then monospace, bold and regular.
  // Italic thus wins over fixed pitch, and a missing file only moves the search on to the next
  // choice.
  if (bold && italic) path = PathOrNull(bold_italic_font_path);
  if (path == nullptr && italic) path = PathOrNull(italic_font_path);
  if (path == nullptr) {
    if ((request.lfPitchAndFamily & 3) == 1) path = PathOrNull(monospace_font_path);
    if (path == nullptr && bold) path = PathOrNull(bold_font_path);
    if (path == nullptr) path = PathOrNull(font_path);
  }
  if (path == nullptr) {
    Destroy();
    return false;
  }
  return LoadFile(path, request.lfHeight == 0 ? 10 : request.lfHeight, bold, italic);
}

bool Font::Load(const char* /*face_name*/, unsigned size, bool bold, bool italic) {
  tagLOGFONT request;
  request.lfHeight = size;
  request.lfWeight = bold ? 700 : 500;
  request.lfItalic = italic;
  request.lfPitchAndFamily = 2;
  return Load(request);
}

bool Font::LoadFile(const char* path, unsigned size, bool, bool) {
  Destroy();
  FT_Face new_face = FreeType::Load(path);
  if (new_face == nullptr) return false;

  ScopeLock lock(FreeType::GetMutex());
  // A size above 1000 carries a demibold request: 1012 asks for 12 points, thickened when
  // rendered.
  const bool is_demibold = size > 1000;
  // A wrapped or absurd size would ask FreeType for gigantic glyphs.
  const unsigned points = ClampFontPoints(is_demibold ? size - 1000 : size);
  // Sizes are in 1/64 point, and a zero width or horizontal resolution follows the vertical one.
  // At 62 dpi, 12 points come to about 10 pixels per em.
  if (FT_Set_Char_Size(new_face, 0, FT_F26Dot6(points) * 64, 0, 62) != 0) {
    // The font takes over the face only at the end, so a failure before that must release it here.
    FT_Done_Face(new_face);
    return false;
  }
  const FT_Size_Metrics& metrics = new_face->size->metrics;
  const long scaled_height = FT_MulFix(new_face->height, metrics.y_scale) >> 6;
  const long scaled_ascent = FT_MulFix(new_face->ascender, metrics.y_scale) >> 6;
  if (scaled_height <= 0) {
    // A font of height 0 is no font.
    FT_Done_Face(new_face);
    return false;
  }
  height = unsigned(scaled_height);
  ascent_height = unsigned(std::max(0L, scaled_ascent));
  demibold = is_demibold;
  // Stays in force when the face has no loadable M or its M is under one pixel high.
  capital_height = height;
  const FT_UInt m = FT_Get_Char_Index(new_face, 'M');
  if (m != 0 && FT_Load_Glyph(new_face, m, load_flags) == 0) {
    const FT_Pos h = new_face->glyph->metrics.height;
    if (h >= 64) capital_height = unsigned(h >> 6);
  }
  face = new_face;
  generation = FreeType::Generation();
  return true;
}

void Font::Destroy() {
  if (face == nullptr) return;
  // A face of a library already released went with it.
  if (generation == FreeType::Generation()) {
    ScopeLock lock(FreeType::GetMutex());
    FT_Done_Face(face);
  }
  face = nullptr;
}

void Font::MoveFrom(Font& other) {
  Destroy();
  face = other.face;
  height = other.height;
  ascent_height = other.ascent_height;
  capital_height = other.capital_height;
  demibold = other.demibold;
  generation = other.generation;
  // Ownership has moved, so the other font's Destroy must find nothing to release.
  other.face = nullptr;
}

void Font::CopyFrom(const Font& other) {
  // Destroy would otherwise release the very face that is to be copied.
  if (this == &other) return;
  Destroy();
  if (other.face != nullptr) {
    ScopeLock lock(FreeType::GetMutex());
    // Both fonts share the face; each holds a reference of its own, which its Destroy gives back.
    FT_Reference_Face(other.face);
  }
  face = other.face;
  height = other.height;
  ascent_height = other.ascent_height;
  capital_height = other.capital_height;
  demibold = other.demibold;
  generation = other.generation;
}

PixelSize Font::TextSize(const char* text) const {
  if (face == nullptr || text == nullptr) return {0, 0};
  ScopeLock lock(FreeType::GetMutex());
  FT_Pos x = 0;
  FT_UInt previous = 0;
  FT_Pos overhang = 0;
  bool any = false;
  for (const char* p = text; *p != '\0';) {
    const auto [ch, next] = NextUTF8(p);
    if (next == nullptr || next == p) break;
    p = next;
    const FT_UInt index = LoadGlyph(face, ch);
    if (index == 0) continue;
    ApplyKerning(face, previous, index, x);
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    x += face->glyph->advance.x;
    // Overwritten per glyph, so only the last one's reach beyond its advance widens the text:
    // bearing 64, width 600 and advance 640 add 24.
    overhang = m.horiBearingX + m.width - face->glyph->advance.x;
    previous = index;
    any = true;
  }
  if (any && overhang > 0) x += overhang;
  // Leaves room for the extra width that Render gives demibold glyphs.
  if (demibold && any) x += 64;
  return {int(std::max<FT_Pos>(0, x >> 6)), int(height)};
}

void Font::Render(const char* text, PixelSize size, void* out) const {
  if (out == nullptr || size.cx <= 0 || size.cy <= 0) return;
  uint8_t* buffer = static_cast<uint8_t*>(out);
  // Cleared before the checks below, so a font without a face yields a blank picture, and because
  // RenderGlyph only adds to what is there.
  std::memset(buffer, 0, BufferSize(size));
  if (face == nullptr || text == nullptr) return;
  ScopeLock lock(FreeType::GetMutex());
  FT_Pos x = 0;
  FT_UInt previous = 0;
  std::vector<uint8_t> expanded;
  for (const char* p = text; *p != '\0';) {
    const auto [ch, next] = NextUTF8(p);
    if (next == nullptr || next == p) break;
    p = next;
    const FT_UInt index = LoadGlyph(face, ch);
    if (index == 0) continue;
    ApplyKerning(face, previous, index, x);
    previous = index;
    FT_GlyphSlot glyph = face->glyph;
    // Puts the glyph on the common baseline: with an ascent of 10, one rising 7 pixels starts at
    // row 3.
    const int top = int(ascent_height) - int(glyph->metrics.horiBearingY >> 6);
    const FT_Pos advance = glyph->advance.x;
    if (FT_Render_Glyph(glyph, FT_Render_Mode(render_mode)) != 0) continue;
    if (demibold) FT_Bitmap_Embolden(glyph->library, &glyph->bitmap, 32, 0);
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = glyph->bitmap_left + int(x >> 6);
    const int w = int(bitmap.width), rows = int(bitmap.rows);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // One-bit pixels become 0 or 255, so RenderGlyph sees one format. The leftmost pixel is the
      // highest bit: column 9 is tested in byte 1 with mask 0x40.
      expanded.assign(size_t(w) * size_t(rows), 0);
      for (int r = 0; r < rows; ++r) {
        const uint8_t* src = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
        for (int c = 0; c < w; ++c)
          if (src[c >> 3] & (0x80 >> (c & 7))) expanded[size_t(r) * size_t(w) + size_t(c)] = 255;
      }
      RenderGlyph(buffer, size.cx, size.cy, expanded.data(), w, w, rows, left, top);
    } else if (bitmap.pitch >= 0 && bitmap.buffer != nullptr) {
      RenderGlyph(buffer, size.cx, size.cy, bitmap.buffer, bitmap.pitch, w, rows, left, top);
    }
    x += advance;
  }
}
