// Texts over the map and the label declutter: every label drawn in a frame
// keeps its box in one of ten horizontal screen bands (two when it crosses a
// band edge), so a new label is tested against at most two bands' boxes.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Sideview.h"
#include "lib/ColorRect.h"
#include "platform/font/FontSet.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"

int MapWindow::nLabelBlocks = 0;
int MapWindow::nVLabelBlocks[LABEL_BANDS + 1] = {};
PixelRect MapWindow::LabelBlockCoords[LABEL_BANDS + 1][16] = {};

namespace {

// Band index of every screen row 0..ScreenSizeY.
std::vector<unsigned char> slot;

// The rectangles the labels of this frame keep off.
constexpr size_t MAX_KEPT_CLEAR = 64;
std::vector<PixelRect> keptClear;
std::vector<PixelRect> scaleLinesOff;
// The pictures of this frame no label may cover (the aircraft symbol).
std::vector<PixelRect> pictures;

// (k * screen scale) / 1024 in integers.
int ScaleK(int k) { return (k * ScreenScale::screen_scale_int) / 1024; }

// The first matching pair wins; the tail copies keep the table as the
// designers wrote it.
constexpr unsigned char kColorInvert[][2] = {{255, 0}, {0, 255},   {238, 69}, {207, 43}, {251, 126},
                                             {190, 172}, {60, 240}, {255, 0},  {0, 255}};

struct OutlineEntry {
  unsigned char text, outline;
  bool ring;
};
constexpr OutlineEntry kColorOutLine[] = {{0, 255, false},  {255, 0, true},   {12, 255, false},
                                          {182, 0, true},   {60, 255, false}, {50, 255, false},
                                          {15, 255, false}, {69, 255, false}, {240, 12, true},
                                          {254, 0, true},   {189, 0, true},   {0, 255, false}};

ZVColor Inverted(const ZVColor& colour) {
  for (const auto& pair : kColorInvert) {
    if (colour.luminosity == pair[0]) return ZVColor::Grey(pair[1]);
  }
  return colour;
}

// Draws text in the surface's colour at the diagonal offsets 1..s and, with
// ring, at the four axis offsets s + 1.
void DrawOutline(ZVSurface& surface, int x, int y, const char* text, int s, bool ring, PixelRect* clip) {
  for (int a = 1; a <= s; ++a) {
    surface.DrawText(x - a, y - a, text, clip);
    surface.DrawText(x + a, y - a, text, clip);
    surface.DrawText(x - a, y + a, text, clip);
    surface.DrawText(x + a, y + a, text, clip);
  }
  if (ring) {
    surface.DrawText(x - (s + 1), y, text, clip);
    surface.DrawText(x + (s + 1), y, text, clip);
    surface.DrawText(x, y - (s + 1), text, clip);
    surface.DrawText(x, y + (s + 1), text, clip);
  }
}

void BuildSlot() {
  const int rows = std::max(ScreenSizeY, 0);
  const int band = rows / MapWindow::LABEL_BANDS;
  slot.assign(size_t(rows) + 1, 0);
  for (int y = 0; y <= rows; ++y) {
    int b = 0;
    while (b < MapWindow::LABEL_BANDS - 1 && y > (b + 1) * band) ++b;
    slot[size_t(y)] = (unsigned char)b;
  }
}

// The bands of a box's top and bottom rows (its rows on the screen), the
// band table built for this screen's height first.
std::pair<int, int> BandsOf(const PixelRect& box) {
  // A screen of another size without the flag re-armed would index past the table.
  if (DoInit[MDI_CHECKLABELBLOCK] || slot.size() != size_t(std::max(ScreenSizeY, 0)) + 1) {
    BuildSlot();
    DoInit[MDI_CHECKLABELBLOCK] = false;
  }
  return {slot[size_t(box.top)], slot[size_t(std::max(box.bottom, box.top))]};
}

// The box overlaps a box stored in band.
bool OverlapsBand(const PixelRect& box, int band) {
  for (int i = 0; i < MapWindow::nVLabelBlocks[band]; ++i) {
    if (CheckRectOverlap(&MapWindow::LabelBlockCoords[band][i], &box)) return true;
  }
  return false;
}

void StoreInBand(const PixelRect& box, int band) {
  MapWindow::LabelBlockCoords[band][MapWindow::nVLabelBlocks[band]++] = box;
  ++MapWindow::nLabelBlocks;
}

// A label drawn whatever the declutter (a task point, a landable, a message)
// whose place is taken moves up or down, by quarter lines up to two lines,
// to the nearest free place inside the map (a label that only grazes
// another moves no further than it needs); with none it keeps its own, and
// its box is kept all the same, so that the labels placed after it keep off
// it. Returns the vertical shift.
int PlaceMustShow(const PixelRect& clipRect, PixelRect* box) {
  PixelRect own = *box;
  if (MapWindow::checkLabelBlock(&own)) return 0;
  const int step = box->bottom - box->top + 1, quarter = std::max(1, step / 4);
  for (int k = 1; k <= 16; ++k) {
    const int dy = (k % 2 == 1 ? -1 : 1) * ((k + 1) / 2) * quarter;
    PixelRect moved{box->left, box->top + dy, box->right, box->bottom + dy};
    if (moved.top < clipRect.top || moved.bottom >= clipRect.bottom) continue;
    if (MapWindow::InKeptClear(moved)) continue;
    if (!MapWindow::checkLabelBlock(&moved)) continue;
    *box = moved;
    return dy;
  }
  if (own.top >= 0 && own.top <= ScreenSizeY && own.bottom <= ScreenSizeY && slot.size() > size_t(own.bottom) &&
      FrameDeclutterMode() != 0) {
    const auto [top, bottom] = BandsOf(own);
    if (MapWindow::nVLabelBlocks[top] < MapWindow::LABEL_BAND_CAPACITY &&
        MapWindow::nVLabelBlocks[bottom] < MapWindow::LABEL_BAND_CAPACITY) {
      StoreInBand(own, top);
      if (bottom != top) StoreInBand(own, bottom);
    }
  }
  return 0;
}

}  // namespace

void MapWindow::ZVWriteText(ZVSurface& surface, const char* text, int x, int y, bool lwmode, short align,
                            const ZVColor& rgb_text, bool invertable, PixelRect* ClipRect) {
  if (text == nullptr || *text == '\0') return;
  PixelSize size{};
  surface.GetTextSize(text, &size);

  ZVColor colour = rgb_text;
  if (!Appearance.InverseInfoBox || (invertable && ZVTextBlack)) colour = Inverted(colour);

  if (align == 1) {
    x -= size.cx;
  } else if (align == 2) {
    x -= size.cx / 2;
    y -= size.cy / 2;
  }

  if (lwmode) {
    ZVColor outline = ZVColor::Grey(0);
    bool ring = true;
    for (const OutlineEntry& e : kColorOutLine) {
      if (colour.luminosity == e.text) {
        outline = ZVColor::Grey(e.outline);
        ring = e.ring;
        break;
      }
    }
    surface.SetTextColor(outline);
    // At least one pixel: below a screen scale of 1 a scaled width of 0
    // would leave a black text on a dark map without any outline.
    DrawOutline(surface, x, y, text, std::max(1, ScaleK(1)), ring, ClipRect);
  }
  surface.SetTextColor(colour);
  surface.DrawText(x, y, text, ClipRect);
  surface.SetTextColor(ZVColor::Grey(0));
}

void MapWindow::FitTextWidth(ZVSurface& surface, char* text, int width) {
  if (text == nullptr) return;
  size_t n = strlen(text);
  if (n == 0 || surface.GetTextWidth(text) <= width) return;
  while (n > 0) {
    // Back over one UTF-8 character, then over the blanks before it.
    do --n;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80);
    while (n > 0 && text[n - 1] == ' ') --n;
    text[n] = '\0';
    if (surface.GetTextWidth(text) <= width) return;
  }
}

void MapWindow::ZVWriteBoxedText(ZVSurface& surface, const PixelRect& clipRect, const char* text, int x, int y,
                                 short align, const ZVColor& dir_rgb, const ZVColor& inv_rgb) {
  if (text == nullptr) return;
  const ZVColor old = surface.SetTextColor(Appearance.InverseInfoBox ? dir_rgb : inv_rgb);
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int w = size.cx, h = size.cy;
  const int s = ScaleK(1);
  int textX = x, textY = y;
  bool draw = true;
  switch (align) {
    case 0:
    case 1: {
      const int bottom = y + h + ScaleK(2) + 1;
      if (bottom >= clipRect.bottom) {
        draw = false;
        break;
      }
      if (align == 0) {
        surface.Rectangle(x, y, x + w + ScaleK(8), bottom);
        textX = x + ScaleK(4);
      } else {
        surface.Rectangle(x - w - ScaleK(8), y, x, bottom);
        textX = x - w - ScaleK(4);
      }
      break;
    }
    case 2: {
      const int bottom = y + h / 2 + s + 1;
      if (bottom >= clipRect.bottom) {
        draw = false;
        break;
      }
      const int top = y - h / 2 - s - 1;
      surface.Rectangle(x - w / 2 - ScaleK(4), top, x + w / 2 + ScaleK(4), bottom);
      textX = x - w / 2;
      textY = top;
      break;
    }
    default:
      break;
  }
  if (draw) surface.DrawText(textX, textY + s + 1, text);
  surface.SetTextColor(old);
}

bool MapWindow::TextInBoxMoveInView(const PixelRect& clipRect, RasterPoint* offset, PixelRect* box) {
  constexpr int margin = 4;
  *offset = RasterPoint{0, 0};
  bool moved = false;

  if (box->top < clipRect.top) {
    // Slides down and to the left by the same amount: the box moves whole,
    // so that it still holds the text drawn with the offset.
    const int d = clipRect.top - box->top;
    box->top += d;
    box->bottom += d;
    box->left -= d;
    box->right -= d;
    offset->x = -d;
    offset->y = d;
    moved = true;
  }
  if (box->right > clipRect.right) {
    const int d = clipRect.right - box->right;  // negative
    if (offset->y < margin) {
      int dy;
      if (d >= -3) {
        dy = std::min(margin - offset->y, -d);
      } else {
        dy = std::clamp(d + (box->right - box->left) + 10 - offset->y, 0, margin);
      }
      box->top += dy;
      box->bottom += dy;
      offset->y += dy;
    }
    box->right = clipRect.right;
    box->left += d;
    offset->x += d;
    moved = true;
  }
  if (box->bottom > clipRect.bottom) {
    const int height = box->bottom - box->top;
    int up;
    if (offset->x == 0) {
      up = box->bottom - clipRect.bottom;
    } else if (offset->x < -margin) {
      up = height + 10;
    } else {
      up = height + 2 * offset->x;
    }
    box->top -= up;
    box->bottom -= up;
    offset->y -= up;
    moved = true;
  }
  if (box->left < clipRect.left) {
    const int d = clipRect.left - box->left;
    box->left += d;
    box->right += d;
    offset->x += d;
    moved = true;
  }
  return moved;
}

bool MapWindow::TextInBox(ZVSurface& surface, const PixelRect& clipRect, const char* text, int x, int y,
                          const TextInBoxMode_t* mode, bool noOverlap) {
  if (mode == nullptr || text == nullptr) return false;
  if (x < clipRect.left - 2 || x > clipRect.right + 6 || y < clipRect.top - 2 || y > clipRect.bottom + 2) {
    return false;
  }
  const int s = ScaleK(1);

  surface.SelectObject(ZV_WHITE_BRUSH);
  surface.SelectObject(ZV_BLACK_PEN);
  if (mode->Reachable && Appearance.IndLandable == 0) x += 5;
  if (!mode->NoSetFont) {
    surface.SelectObject((mode->Border || mode->WhiteBold) ? MapWaypointBoldFont : MapWaypointFont);
  }

  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int w = size.cx, h = size.cy;
  if (mode->AlligneRight) {
    x -= w;
  } else if (mode->AlligneCenter) {
    x -= w / 2;
    y -= h / 2;
  }

  if (mode->Border || mode->WhiteBorder) {
    PixelRect box{x - 2, y + (h + 4) / 8 - 2, x + w + 2, y + h + 1};
    if (mode->AlligneRight) {
      x -= 3;
      box.left -= 3;
      box.right -= 3;
    }
    RasterPoint offset{};
    TextInBoxMoveInView(clipRect, &offset, &box);
    x += offset.x;
    y += offset.y;
    if (y >= clipRect.bottom || box.bottom >= clipRect.bottom) return false;
    if (InKeptClear(box)) return false;
    if (noOverlap && !checkLabelBlock(&box)) return false;
    if (!noOverlap) y += PlaceMustShow(clipRect, &box);
    surface.SelectObject(mode->Border ? ZV_BLACK_PEN : ZV_WHITE_PEN);
    surface.RoundRect(box, ScaleK(4), ScaleK(4));
    surface.SetTextColor(mode->SetTextColor ? mode->Color : ZVColor::Grey(0));
    surface.DrawText(x, y + s, text);
    surface.SetTextColor(ZVColor::Grey(0));
    return true;
  }

  if (mode->FillBackground) {
    PixelRect box{x - 1, y + (h + 4) / 8, x + w, y + h};
    if (mode->AlligneRight) {
      x -= 2;
      box.left -= 2;
      box.right -= 2;
    }
    RasterPoint offset{};
    TextInBoxMoveInView(clipRect, &offset, &box);
    x += offset.x;
    y += offset.y;
    if (y >= clipRect.bottom || box.bottom >= clipRect.bottom) return false;
    if (InKeptClear(box)) return false;
    if (noOverlap && !checkLabelBlock(&box)) return false;
    if (!noOverlap) y += PlaceMustShow(clipRect, &box);
    const ZVColor oldBk = surface.SetBkColor(ZVColor::Grey(255));
    Canvas* canvas = surface.GetCanvas();
    const int oldMode = canvas != nullptr ? canvas->background_mode : 0;
    surface.SetBackgroundOpaque();
    surface.DrawText(x, y, text);
    if (canvas != nullptr) canvas->background_mode = oldMode;
    surface.SetBkColor(oldBk);
    return true;
  }

  PixelRect box;
  switch (FrameDeclutterMode()) {
    case 2:
      box = {x - ScaleK(2), y + (h + ScaleK(3)) / 8 - ScaleK(3), x - ScaleK(2) + w + ScaleK(3), y + h};
      break;
    case 3:
      box = {x - ScaleK(5), y + (h + ScaleK(6)) / 8 - ScaleK(6), x + w, y + h};
      break;
    case 4:
      box = {x - ScaleK(10), y + (h + ScaleK(12)) / 8 - ScaleK(12), x + w, y + h};
      break;
    default:
      box = {x, y + h / 8, x + w, y + h};
      break;
  }
  // A name running past the map's right edge goes to the other side of its
  // point (about a symbol's width, one text height, left of where it
  // began), or slides inside where that has no room; past the top it moves
  // down: a cut name reads as another one.
  {
    int dx = 0, dy = 0;
    if (x + w > clipRect.right) dx = x - w - h >= clipRect.left ? -w - h : clipRect.right - (x + w);
    if (x + dx < clipRect.left) dx = clipRect.left - x;
    if (box.top < clipRect.top) dy = clipRect.top - box.top;
    x += dx;
    y += dy;
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
  }
  if (box.bottom >= clipRect.bottom) return false;
  // A side view's top view is narrow for the map's long names: one running
  // off its side would be read cut.
  const bool topView = MapSpaceMode >= PAGE_SIDEVIEW_TRACK && MapSpaceMode <= PAGE_VISUAL_GLIDE;
  if (topView && (box.right > clipRect.right || box.left < clipRect.left)) return false;
  if (InKeptClear(box)) return false;
  if (noOverlap && !checkLabelBlock(&box)) return false;
  if (!noOverlap) y += PlaceMustShow(clipRect, &box);

  if (mode->WhiteBold) {
    const bool outlined = OutlinedTp != 0;
    surface.SetTextColor(outlined ? ZVColor::Grey(0) : ZVColor::Grey(255));
    DrawOutline(surface, x, y, text, std::max(1, s), outlined, nullptr);
    surface.SetTextColor(outlined ? mode->Color : ZVColor::Grey(0));
    surface.DrawText(x, y, text);
  } else {
    DrawHaloText(surface, x, y, text, mode->Color);
  }
  surface.SetTextColor(ZVColor::Grey(0));
  return true;
}

void MapWindow::DrawHaloText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour,
                             PixelRect* clip) {
  surface.SetTextColor(ZVColor::Grey(colour.luminosity < 128 ? 255 : 0));
  DrawOutline(surface, x, y, text, std::max(1, ScaleK(1)), false, clip);
  surface.SetTextColor(colour);
  surface.DrawText(x, y, text, clip);
}

bool MapWindow::OverlapsLabels(const PixelRect& rc) {
  if (rc.top < 0 || rc.top > ScreenSizeY || rc.left > ScreenSizeX || rc.right < 0) return false;
  PixelRect box = rc;
  if (box.bottom > ScreenSizeY) box.bottom = ScreenSizeY;
  const auto [top, bottom] = BandsOf(box);
  return OverlapsBand(box, top) || (bottom != top && OverlapsBand(box, bottom));
}

bool MapWindow::checkLabelBlock(PixelRect* rc) {
  if (rc->top < 0 || rc->top > ScreenSizeY || rc->left > ScreenSizeX || rc->right < 0) return false;
  if (rc->bottom > ScreenSizeY) rc->bottom = ScreenSizeY;
  const auto [top, bottom] = BandsOf(*rc);
  if (InKeptClear(*rc)) return false;
  if (FrameDeclutterMode() == 0) return true;
  if (nLabelBlocks > ZVMaxLabels) return false;

  if (OverlapsBand(*rc, top)) return false;
  if (bottom != top && OverlapsBand(*rc, bottom)) return false;
  if (nVLabelBlocks[top] >= LABEL_BAND_CAPACITY) return false;
  if (bottom != top && nVLabelBlocks[bottom] >= LABEL_BAND_CAPACITY) return false;
  StoreInBand(*rc, top);
  if (bottom != top) StoreInBand(*rc, bottom);
  return true;
}

void MapWindow::ResetLabelDeclutter() {
  nLabelBlocks = 0;
  std::fill(std::begin(nVLabelBlocks), std::end(nVLabelBlocks), 0);
}

void MapWindow::KeepLabelsOff(const PixelRect& rc) {
  if (keptClear.size() >= MAX_KEPT_CLEAR) return;
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  keptClear.push_back(rc);
}

void MapWindow::ForgetKeptClear() {
  keptClear.clear();
  scaleLinesOff.clear();
  pictures.clear();
}

MapWindow::KeptClearNotes MapWindow::TakeKeptClear() {
  KeptClearNotes notes{std::move(keptClear), std::move(scaleLinesOff)};
  keptClear.clear();
  scaleLinesOff.clear();
  return notes;
}

void MapWindow::PutBackKeptClear(KeptClearNotes notes) {
  keptClear = std::move(notes.rects);
  scaleLinesOff = std::move(notes.scaleLines);
}

void MapWindow::KeepLabelsOffPicture(const PixelRect& rc) {
  if (pictures.size() >= MAX_KEPT_CLEAR) return;
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  pictures.push_back(rc);
}

void MapWindow::KeepScaleLinesOff(const PixelRect& rc) {
  if (scaleLinesOff.size() >= MAX_KEPT_CLEAR) return;
  scaleLinesOff.push_back(rc);
}

const std::vector<PixelRect>& MapWindow::ScaleLinesKeptOff() { return scaleLinesOff; }

void MapWindow::KeepOverlaysClear(ZVSurface& surface, const PixelRect& rc, bool overlay, bool scale) {
  if (overlay) KeepZevlookClear(surface, rc);
  if (scale) KeepMapScaleClear(surface, rc);
}

const std::vector<PixelRect>& MapWindow::KeptClear() { return keptClear; }

bool MapWindow::InKeptClear(const PixelRect& box) {
  const auto meets = [&](const PixelRect& r) {
    return box.left < r.right && r.left < box.right && box.top < r.bottom && r.top < box.bottom;
  };
  return std::any_of(keptClear.begin(), keptClear.end(), meets) || std::any_of(pictures.begin(), pictures.end(), meets);
}

void MapWindow::SaturateLabelDeclutter() {
  for (int b = 0; b < LABEL_BANDS; ++b) nVLabelBlocks[b] = 15;
}

void MapWindow::FreeSlot() {
  slot.clear();
  slot.shrink_to_fit();
  DoInit[MDI_CHECKLABELBLOCK] = true;
}
