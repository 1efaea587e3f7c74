// One TrueType face at one size, measured and rendered through FreeType.
// Glyphs are rendered monochrome for the e-paper screen; a size above 1000 is
// a demi-bold font (size - 1000 points, one pixel wider, emboldened glyphs).
#pragma once

#include <cstddef>

#include "lib/PixelTypes.h"

struct tagLOGFONT;
struct FT_FaceRec_;

class Font {
public:
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  virtual ~Font() { Destroy(); }

  // Applies the rendering mode and finds the five face files in the system
  // data directory's "fonts" folder. Called once, after FreeType::Initialise.
  static void Initialise();

  bool Load(const tagLOGFONT& request);
  bool Load(const char* face_name, unsigned height, bool bold = false, bool italic = false);
  bool LoadFile(const char* path, unsigned size, bool bold = false, bool italic = false);
  void Destroy();

  bool IsDefined() const { return face != nullptr; }
  unsigned GetHeight() const { return height; }
  unsigned GetAscentHeight() const { return ascent_height; }
  unsigned GetCapitalHeight() const { return capital_height; }
  unsigned GetLineSpacing() const { return height; }
  bool IsDemiBold() const { return demibold; }

  PixelSize TextSize(const char* text) const;
  static size_t BufferSize(PixelSize size) { return size_t(size.cx) * size_t(size.cy); }
  // Coverage mask into size.cx x size.cy bytes (0 no ink, 255 ink).
  void Render(const char* text, PixelSize size, void* buffer) const;

protected:
  void MoveFrom(Font& other);
  // Shares the other's face (FreeType counts the references).
  void CopyFrom(const Font& other);

private:
  FT_FaceRec_* face = nullptr;
  unsigned height = 0;
  unsigned ascent_height = 0;
  unsigned capital_height = 0;
  bool demibold = false;
  unsigned generation = 0;  // of the FreeType library that made the face
};
