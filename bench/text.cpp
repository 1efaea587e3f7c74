// Text draws per second: from the text cache (the same strings frame after
// frame) and uncached (every draw measures and renders through FreeType).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/font/FreeType.h"
#include "platform/font/LogFont.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"

namespace {

// The build links the font files into <build>/share/fonts.
bool LoadFont(Font& font, unsigned points) {
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  FreeType::Initialise();
  Font::Initialise();
  tagLOGFONT r;
  r.lfHeight = points;
  r.lfWeight = 400;
  r.lfPitchAndFamily = 2;
  return font.Load(r);
}

const char* const kTexts[] = {"12.4km", "+2.3", "LAKE KEEPER", "1850m", "MC 1.5", "23:41", "N 46.52",
                              "FL095", "Arrival", "-150"};

// Draws the strings in turn; `flush` empties the cache before each draw.
void DrawTexts(benchmark::State& state, bool flush) {
  Font font;
  if (!LoadFont(font, unsigned(state.range(0)))) {
    state.SkipWithError("no font files");
    return;
  }
  VirtualCanvas canvas(PixelSize{600, 200});
  canvas.Select(font);
  canvas.SetBackgroundTransparent();
  TextCache::Flush();
  size_t i = 0;
  for (auto _ : state) {
    if (flush) TextCache::Flush();
    canvas.DrawText(10, 10, kTexts[i++ % std::size(kTexts)]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.SetLabel("draws");
}

void BM_TextCached(benchmark::State& state) { DrawTexts(state, false); }
void BM_TextUncached(benchmark::State& state) { DrawTexts(state, true); }

}  // namespace

BENCHMARK(BM_TextCached)->Arg(14)->Arg(40)->Arg(75);
BENCHMARK(BM_TextUncached)->Arg(14)->Arg(40)->Arg(75);
