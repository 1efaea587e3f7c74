// The map scale bracket at the lower right with its two text lines: the scale
// (and the pan point's coordinates), and the status words or, in pan mode, the
// distance and bearing to the pan point.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "draw/InfoBoxes.h"
#include "core/Language.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "logger/ReplayLogger.h"
#include "navdb/terrain/RasterTerrain.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

namespace {

constexpr size_t TEXT_SIZE = 200;

int U(int n) { return (n * ScreenScale::screen_scale_int) / 1024; }

// Appends whole UTF-8 characters that fit, always terminated.
void Append(char* text, const char* more) {
  const size_t used = strlen(text);
  if (used + 1 >= TEXT_SIZE || more == nullptr) return;
  CopyTruncateString(text + used, TEXT_SIZE - used, more);
}

// Appends a status word, one blank after the words before it, so that
// "[no terrain]" and "1 Navigation" stay two words.
void AppendWord(char* text, const char* word) {
  if (word == nullptr || *word == '\0') return;
  if (*text != '\0' && word[0] != ' ' && text[strlen(text) - 1] != ' ') Append(text, " ");
  Append(text, word);
}

void AppendFormat(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(char* text, const char* format, ...) {
  char part[TEXT_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(part, sizeof(part), format, args);
  va_end(args);
  Append(text, part);
}

struct Layout {
  RasterPoint bracket[4];
  PixelRect bands[3];
  int ytext = 0;
  bool prevmode = false;
  bool valid = false;
};
Layout layout;
short terrainwarning = 0;

bool PanOnly() {
  return MapWindow::mode.Is(MapWindow::Mode::MODE_PAN) && !MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN);
}

void ComputeLayout(ZVSurface& surface, const PixelRect& rc, bool pan) {
  const int u1 = U(1), u2 = U(2);
  const int xr = rc.right - U(3), xl = xr - U(5), y0 = rc.bottom - U(4);
  int yb;
  if (!pan)
    yb = y0 - BottomSize;
  else if (!ScreenLandscape)
    yb = y0;
  else
    yb = y0 - std::min((rc.bottom - rc.top - 4) / 5, U(40));
  const int yt = yb - U(42);
  layout.bracket[0] = {xl, yt};
  layout.bracket[1] = {xr, yt};
  layout.bracket[2] = {xr, yb};
  layout.bracket[3] = {xl, yb};
  layout.bands[0] = {xl - u1, yt - u1, xr + u2, yt + u2};
  layout.bands[1] = {xr - u1, yt - u1, xr + u2, yb + u2};
  layout.bands[2] = {xl - u1, yb - u1, xr + u2, yb + u2};
  const int h = surface.GetTextHeight("M");
  layout.ytext = yt + (U(42) - 2 * h) / 2;
  layout.prevmode = pan;
  layout.valid = true;
  DoInit[MDI_DRAWMAPSCALE] = false;
}

}  // namespace

void MapWindow::PrepareMapScaleTexts(MapScaleTexts& texts) {
  texts = MapScaleTexts{};
  const bool pan = PanOnly();
  const bool terrainValid = DerivedDrawInfo.TerrainValid;
  if (pan) {
    char terrain[TEXT_SIZE] = "";
    if (terrainValid) {
      RasterTerrain::Lock();
      double height = 0;
      if (RasterTerrain::TerrainMap != nullptr) {
        RasterTerrain::SetTerrainRounding(0, 0);
        const short h = RasterTerrain::GetTerrainHeight(PanLatitude, PanLongitude);
        height = h == TERRAIN_INVALID ? 0 : h;
      }
      RasterTerrain::Unlock();
      snprintf(terrain, sizeof(terrain), " %.0f%s ", Units::ToUserAltitude(height), Units::GetAltitudeName());
    }
    double d = 0, b = 0;
    DistanceBearing(DrawInfo.Latitude, DrawInfo.Longitude, PanLatitude, PanLongitude, &d, &b);
    if (ValidTaskPoint(PanTaskEdit)) {
      const bool fai = DerivedDrawInfo.TaskFAI;
      const double task = fai ? DerivedDrawInfo.TaskFAIDistance : DerivedDrawInfo.TaskTotalDistance;
      AppendFormat(texts.line2, fai ? "FAI Task %.1f%s %s %.0f%s" : "     Task %.1f%s %s %.0f%s",
                   Units::ToUserDistance(task), Units::GetDistanceName(), terrain, b, MsgToken(2179));
    } else {
      AppendFormat(texts.line2, " %.1f%s %s %.0f%s ", Units::ToUserDistance(d), Units::GetDistanceName(), terrain,
                   b, MsgToken(2179));
    }
  } else {
    if (terrainValid) {
      terrainwarning = 0;
    } else if (terrainwarning > 119) {
      AppendWord(texts.line2, MsgToken(1336));
      terrainwarning = 120;
    } else {
      AppendWord(texts.line2, MsgToken(1335));
      ++terrainwarning;
    }
    if (UseTotalEnergy) AppendWord(texts.line2, "[TE]");
    if (zoom.AutoZoom()) AppendWord(texts.line2, MsgToken(1337));
  }
  if (mode.AnyPan()) AppendWord(texts.line2, MsgToken(1338));
  if (DrawBottom && BottomMode >= 0 && BottomMode <= 9) AppendWord(texts.line2, MsgToken(1340 + BottomMode));

  if (pan) {
    char coordinates[32] = "";
    Units::CoordinateToString(PanLongitude, PanLatitude, coordinates, sizeof(coordinates));
    Append(texts.line1, coordinates);
    Append(texts.line1, " ");
  } else {
    if (ReplayLogger::IsEnabled()) AppendFormat(texts.line2, "%s %.0fX", MsgToken(1350), ReplayLogger::TimeScale);
    if (BallastTimerActive) {
      char ballast[20];
      snprintf(ballast, sizeof(ballast), "%s %3.0fL", MsgToken(1351), WEIGHTS[2] * BALLAST);
      AppendWord(texts.line2, ballast);
    }
  }
  char scale[TEXT_SIZE] = "";
  Units_t unit;
  Units::FormatUserMapScale(&unit, Units::ToSysDistance(zoom.Scale() * 1.4), scale, sizeof(scale));
  Append(texts.line1, scale);
  texts.dimLine2 = !terrainValid && terrainwarning > 0 && terrainwarning < 120;
}

void MapWindow::DrawMapScale(ZVSurface& surface, const PixelRect& rc, bool) {
  MapScaleTexts texts;
  PrepareMapScaleTexts(texts);
  DrawMapScale(surface, rc, texts);
}

void MapWindow::DrawMapScale(ZVSurface& surface, const PixelRect& rc, const MapScaleTexts& texts) {
  const bool pan = PanOnly();
  surface.SelectObject(MapScaleFont);
  if (DoInit[MDI_DRAWMAPSCALE] || !layout.valid || pan != layout.prevmode) ComputeLayout(surface, rc, pan);

  for (const PixelRect& band : layout.bands) surface.FillRect(&band, &ZV_BLACK_BRUSH);
  surface.SelectObject(ZVPen_White_N0);
  surface.Polyline(layout.bracket, 4);

  const ZVColor colour = OverColorRef == 0 ? ZVColor::Grey(255) : ZVColor::Grey(OverColorRef);
  const int xend = rc.right - U(7);
  const ZVColor old = surface.SetTextColor(colour);
  ZVWriteText(surface, texts.line1, xend, layout.ytext, true, 1, colour, true, nullptr);
  // The fresh terrain warning takes the other style of the two outlined
  // ones (black on a white outline where the scale is white on black, and
  // back): a grey text dithers into its outline on e-paper.
  const ZVColor warning = colour.luminosity >= 128 ? ZVColor::Grey(0) : ZVColor::Grey(255);
  const int y2 = layout.ytext + surface.GetTextHeight(texts.line2);
  ZVWriteText(surface, texts.line2, xend, y2, true, 1, texts.dimLine2 ? warning : colour, true, nullptr);
  surface.SetTextColor(old);

  // The map's labels keep off the bracket and both lines in the next frame.
  for (const PixelRect& band : layout.bands) KeepLabelsOff(band);
  const int m = U(2) + 1;
  int left = xend;
  for (const char* line : {texts.line1, texts.line2})
    if (*line != '\0') left = std::min(left, xend - surface.GetTextWidth(line));
  const int bottom = *texts.line2 != '\0' ? y2 + surface.GetTextHeight(texts.line2) : y2;
  if (left < xend) KeepLabelsOff(PixelRect{left - m, layout.ytext - m, xend + m, bottom + m});
}
