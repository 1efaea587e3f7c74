// The map scale bracket at the lower right with its two text lines: the scale
// (and the pan point's coordinates), and the status words or, in pan mode, the
// distance and bearing to the pan point.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "draw/InfoBoxes.h"
#include "core/Language.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/MenuGrid.h"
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
  int xend = 0;  // where both lines end
  bool prevmode = false;
  bool valid = false;
};
Layout layout;
short terrainwarning = 0;

bool PanOnly() {
  return MapWindow::mode.Is(MapWindow::Mode::MODE_PAN) && !MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN);
}

// In pan mode the pilot moves the map with the menu's buttons while he
// reads the pan point's place, distance and bearing: the bracket and its
// lines sit left of the buttons' right column and above their bottom row.
void ComputeLayout(ZVSurface& surface, const PixelRect& rc, bool pan) {
  const int u1 = U(1), u2 = U(2);
  int xr = rc.right - U(3), y0 = rc.bottom - U(4);
  int yb = y0 - BottomSize;
  if (pan) {
    const MenuGrid grid = MenuGridOf(rc, ScreenLandscape);
    xr = MenuGridCell(grid, 0, grid.cols - 1).left - U(3);
    y0 = MenuGridCell(grid, grid.rows - 1, 0).top - U(4);
    yb = y0;
  }
  const int xl = xr - U(5);
  layout.xend = xr - U(4);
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

namespace {

// count: this is the frame's own text, which counts the frames without
// terrain; the text of the same frame measured before is the same.
void PrepareTexts(MapWindow::MapScaleTexts& texts, bool count) {
  const auto& DerivedDrawInfo = MapWindow::DerivedDrawInfo;
  const auto& DrawInfo = MapWindow::DrawInfo;
  const double PanLatitude = MapWindow::PanLatitude, PanLongitude = MapWindow::PanLongitude;
  texts = MapWindow::MapScaleTexts{};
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
      if (count) terrainwarning = 0;
    } else if (terrainwarning > 119) {
      AppendWord(texts.line2, MsgToken(1336));
      if (count) terrainwarning = 120;
    } else {
      AppendWord(texts.line2, MsgToken(1335));
      if (count) ++terrainwarning;
    }
    if (UseTotalEnergy) AppendWord(texts.line2, "[TE]");
    if (MapWindow::zoom.AutoZoom()) AppendWord(texts.line2, MsgToken(1337));
  }
  if (MapWindow::mode.AnyPan()) AppendWord(texts.line2, MsgToken(1338));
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
  Units::FormatUserMapScale(&unit, Units::ToSysDistance(MapWindow::zoom.Scale() * 1.4), scale, sizeof(scale));
  Append(texts.line1, scale);
  texts.dimLine2 = !terrainValid && terrainwarning > 0 && terrainwarning < 120;
}

}  // namespace

void MapWindow::PrepareMapScaleTexts(MapScaleTexts& texts) { PrepareTexts(texts, true); }

void MapWindow::DrawMapScale(ZVSurface& surface, const PixelRect& rc, bool) {
  MapScaleTexts texts;
  PrepareMapScaleTexts(texts);
  DrawMapScale(surface, rc, texts);
}

namespace {

struct ScaleLine {
  char text[TEXT_SIZE] = "";
  int y = 0;
  bool status = false;
};

constexpr int kMostLines = 6;

// The leftmost x the status words may reach: the map's left, or right of an
// overlay value on their lines (the wind at the lower left).
int StatusLeft(const PixelRect& rc, int top, int bottom) {
  int left = rc.left + U(2);
  for (const PixelRect& r : MapWindow::ScaleLinesKeptOff())
    if (r.top < bottom && top < r.bottom && r.right < layout.xend) left = std::max(left, r.right + U(4));
  return left;
}

// The status words in lines no wider than room, in reading order, filled
// from the last word up (a stripe's number stays with its name on the
// bottom line); at least one line, and a word wider than room alone on
// its line.
int WrapWords(ZVSurface& surface, const char* text, int room, ScaleLine* lines, int most) {
  char copy[TEXT_SIZE];
  CopyTruncateString(copy, TEXT_SIZE, text);
  const char* words[TEXT_SIZE / 2];
  int nwords = 0;
  char* save = nullptr;
  for (char* w = strtok_r(copy, " ", &save); w != nullptr && nwords < int(std::size(words));
       w = strtok_r(nullptr, " ", &save))
    words[nwords++] = w;
  ScaleLine up[kMostLines];  // bottom line first
  int n = 0;
  for (int i = nwords - 1; i >= 0; --i) {
    char joined[TEXT_SIZE];
    CopyTruncateString(joined, TEXT_SIZE, words[i]);
    if (up[n].text[0] != '\0') {
      Append(joined, " ");
      Append(joined, up[n].text);
    }
    if (up[n].text[0] != '\0' && surface.GetTextWidth(joined) > room && n + 1 < most) {
      CopyTruncateString(up[++n].text, TEXT_SIZE, words[i]);
    } else {
      CopyTruncateString(up[n].text, TEXT_SIZE, joined);
    }
  }
  for (int i = 0; i <= n; ++i) CopyTruncateString(lines[i].text, TEXT_SIZE, up[n - i].text);
  return n + 1;
}

// The lines beside the bracket, each ending at the layout's xend. A first
// line wider than the map left of its end (the pan point's coordinates in a
// big font, left of the pan menu's column) puts the coordinates on a line
// of their own above it. Status words that would run into an overlay value
// on their line (a terrain warning into the wind) wrap onto more lines,
// the lines above moving up.
int LayOutLines(ZVSurface& surface, const PixelRect& rc, const MapWindow::MapScaleTexts& texts,
                ScaleLine lines[kMostLines]) {
  const int room = layout.xend - rc.left - U(2);
  const int h1 = surface.GetTextHeight(texts.line1);
  const int h2 = surface.GetTextHeight(texts.line2);
  int n = 0;
  const char* blank = strrchr(texts.line1, ' ');
  if (surface.GetTextWidth(texts.line1) > room && blank != nullptr && blank != texts.line1) {
    const size_t head = std::min(size_t(blank - texts.line1), TEXT_SIZE - 1);  // bytes, not characters
    memcpy(lines[n].text, texts.line1, head);
    lines[n].text[head] = '\0';
    MapWindow::FitTextWidth(surface, lines[n].text, room);
    lines[n++].y = layout.ytext - h1;
    CopyTruncateString(lines[n].text, TEXT_SIZE, blank + 1);
  } else {
    CopyTruncateString(lines[n].text, TEXT_SIZE, texts.line1);
  }
  lines[n++].y = layout.ytext;
  const int statusRoom = layout.xend - StatusLeft(rc, layout.ytext - h2, layout.ytext + 2 * h2);
  int k = 1;
  if (surface.GetTextWidth(texts.line2) <= statusRoom) {
    CopyTruncateString(lines[n].text, TEXT_SIZE, texts.line2);
  } else {
    k = WrapWords(surface, texts.line2, statusRoom, lines + n, kMostLines - n);
  }
  for (int i = 0; i < k; ++i) {
    lines[n + i].status = true;
    lines[n + i].y = layout.ytext + (i + 2 - k) * h2;
  }
  for (int i = 0; i < n; ++i) lines[i].y -= (k - 1) * h2;
  return n + k;
}

}  // namespace

void MapWindow::DrawMapScale(ZVSurface& surface, const PixelRect& rc, const MapScaleTexts& texts) {
  const bool pan = PanOnly();
  surface.SelectObject(MapScaleFont);
  if (DoInit[MDI_DRAWMAPSCALE] || !layout.valid || pan != layout.prevmode) ComputeLayout(surface, rc, pan);

  for (const PixelRect& band : layout.bands) surface.FillRect(&band, &ZV_BLACK_BRUSH);
  surface.SelectObject(ZVPen_White_N0);
  surface.Polyline(layout.bracket, 4);

  const ZVColor colour = OverColorRef == 0 ? ZVColor::Grey(255) : ZVColor::Grey(OverColorRef);
  // The back buffer may be left opaque: each outline pass would then wipe
  // the one before with a white box.
  surface.SetBackgroundTransparent();
  const ZVColor old = surface.SetTextColor(colour);
  // The fresh terrain warning takes the other style of the two outlined
  // ones (black on a white outline where the scale is white on black, and
  // back): a grey text dithers into its outline on e-paper.
  const ZVColor warning = colour.luminosity >= 128 ? ZVColor::Grey(0) : ZVColor::Grey(255);
  ScaleLine lines[kMostLines];
  const int n = LayOutLines(surface, rc, texts, lines);
  for (int i = 0; i < n; ++i) {
    ZVWriteText(surface, lines[i].text, layout.xend, lines[i].y, true, 1,
                lines[i].status && texts.dimLine2 ? warning : colour, true, nullptr);
  }
  surface.SetTextColor(old);
}

void MapWindow::KeepMapScaleClear(ZVSurface& surface, const PixelRect& rc) {
  MapScaleTexts texts;
  PrepareTexts(texts, false);
  const bool pan = PanOnly();
  surface.SelectObject(MapScaleFont);
  if (DoInit[MDI_DRAWMAPSCALE] || !layout.valid || pan != layout.prevmode) ComputeLayout(surface, rc, pan);
  for (const PixelRect& band : layout.bands) KeepLabelsOff(band);
  const int m = U(2) + 1;
  const int xend = layout.xend;
  ScaleLine lines[kMostLines];
  const int n = LayOutLines(surface, rc, texts, lines);
  for (int i = 0; i < n; ++i) {
    if (lines[i].text[0] == '\0') continue;
    const int left = xend - surface.GetTextWidth(lines[i].text);
    KeepLabelsOff(PixelRect{left - m, lines[i].y - m, xend + m, lines[i].y + surface.GetTextHeight(lines[i].text) + m});
  }
}
