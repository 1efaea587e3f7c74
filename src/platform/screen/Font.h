// The font a canvas draws text in. Faces, glyph rendering and the text cache
// come with the font module; until then a font has no face and text draws
// nothing.
#pragma once

class Font {
public:
  virtual ~Font() = default;
  // Whether a face is loaded.
  virtual bool IsDefined() const { return false; }
  virtual unsigned GetHeight() const { return 0; }
  virtual unsigned GetAscentHeight() const { return 0; }
};
