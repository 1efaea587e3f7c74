// Fonts for the text tests: the system data directory of the build, where the
// build links the font files, and the FreeType library.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/font/FreeType.h"
#include "platform/font/LogFont.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "platform/surface/ZVFont.h"

namespace zvtest {

inline void InitFonts() {
  setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
  FreeType::Initialise();
  Font::Initialise();
}

inline tagLOGFONT Request(unsigned height, unsigned weight = 400, bool italic = false,
                          unsigned pitch = 2) {
  tagLOGFONT r;
  r.lfHeight = height;
  r.lfWeight = uint16_t(weight);
  r.lfItalic = italic;
  r.lfPitchAndFamily = uint8_t(pitch);
  return r;
}

class FontTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitFonts();
    TextCache::Flush();
  }
  void TearDown() override { TextCache::Flush(); }
};

}  // namespace zvtest
