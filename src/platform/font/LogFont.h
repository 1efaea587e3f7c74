// The font request record: a size in points (plus 1000 for demi-bold), a
// weight (700 and above is bold), italic, and the pitch (1 in the low two
// bits of lfPitchAndFamily asks for fixed pitch). The rest is carried only.
#pragma once

#include <cstdint>

struct tagLOGFONT {
  unsigned lfHeight = 0;
  unsigned lfWidth = 0;
  uint8_t lfEscapement = 0;
  uint8_t lfOrientation = 0;
  uint16_t lfWeight = 0;
  bool lfItalic = false;
  bool lfUnderline = false;
  bool lfStrikeOut = false;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[256] = {};
};
using LOGFONT = tagLOGFONT;
