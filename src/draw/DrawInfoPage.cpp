// MapWindow::DrawInfoPage and WriteInfo: the info pages, a grid of labelled
// values with a header, a subtitle, the clock, and on three pages an
// instrument or the target view.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/DataOptions.h"
#include "draw/InfoBoxes.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/PageData.h"
#include "draw/PageSupport.h"
#include "draw/UiHooks.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenSizeClass.h"

// Lays out and draws one info page at a time on a grid of 17 columns and 17 rows. DrawInfoPage
// chooses the page, writes the header line, draws an instrument where the page has one, and turns
// table entries into texts that Keep puts in a pending list. WriteRows then empties that list,
// because a row's font can be chosen only once all its values are known. Grid, pending list and
// subtitle room are shared file-level state, so two draws must not overlap, and Grid must have run
// before a column or row is used.
int InfoPageTopLineSeparator = 0;

namespace {

// ZVFormatValue is given its three text buffers without a size, so the buffers passed to it are
// all declared with this length.
constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

// Pixel x of the grid columns: 0 and 16 are the margins, 4, 8 and 12 the quarters, the rest
// halvings between them. Layout tables hold indices into this array, not pixels.
short qcolumn[17];
// Pixel y of the grid rows. Band b uses row 3b-1 for titles, 3b for values and 3b+1 for units, so
// band 4 ends at row 13.
short qrow[17];
// Added to the y of units only. It keeps its value between frames and changes only when UnitOffset
// runs.
short unitrowoffset = 0;
// This flag and the next remember what the HSI subtitle showed last, so that successive draws can
// alternate the texts.
bool showVFRlanding = false;
bool showQFU = false;

short Mid(short a, short b) { return static_cast<short>(a + (b - a) / 2); }

// Fills both arrays from the page rectangle. With rc from 0 to 480 and a margin of 3, a quarter is
// 474 / 4 = 118, giving columns 3, 121, 239, 357 and 477; the last is taken from the right edge,
// so the division's remainder of 2 widens the last quarter.
void Grid(const PixelRect& rc) {
  const int s3 = IBLSCALE(3);
  qcolumn[0] = static_cast<short>(rc.left + s3);
  qcolumn[16] = static_cast<short>(rc.right - s3);
  const int Q = (rc.right - 2 * s3 - rc.left) / 4;
  qcolumn[4] = static_cast<short>(qcolumn[0] + Q);
  qcolumn[8] = static_cast<short>(qcolumn[0] + 2 * Q);
  qcolumn[12] = static_cast<short>(qcolumn[0] + 3 * Q);
  for (int base = 0; base < 16; base += 4) {
    qcolumn[base + 2] = Mid(qcolumn[base], qcolumn[base + 4]);
    qcolumn[base + 1] = Mid(qcolumn[base], qcolumn[base + 2]);
    qcolumn[base + 3] = Mid(qcolumn[base + 2], qcolumn[base + 4]);
  }

  // Rows before the band offsets are added. The halving has to be finished on these plain values,
  // otherwise the offsets would be averaged into neighbouring rows.
  short b[17];
  b[0] = static_cast<short>(rc.top + IBLSCALE(1));
  b[16] = static_cast<short>(rc.bottom - BottomSize - IBLSCALE(2));
  const int h = (b[16] - b[0]) / 4;
  b[4] = static_cast<short>(b[0] + h);
  b[8] = static_cast<short>(b[0] + 2 * h);
  b[12] = static_cast<short>(b[0] + 3 * h);
  // Measured from rc.top and not from b[0], so row 2 is set apart from the loop below, which
  // starts at base 4 for that reason.
  b[2] = static_cast<short>(rc.top + h / 2);
  b[1] = Mid(b[0], b[2]);
  b[3] = Mid(b[2], b[4]);
  for (int base = 4; base < 16; base += 4) {
    b[base + 2] = Mid(b[base], b[base + 4]);
    b[base + 1] = Mid(b[base], b[base + 2]);
    b[base + 3] = Mid(b[base + 2], b[base + 4]);
  }
  // The offsets move whole bands: rows 5 to 7 are band 2, 8 to 10 band 3, 11 to 13 band 4. Title,
  // value and unit of a band shift together, so the distances inside it stay and only the space
  // between bands grows. Rows 14 to 16 are not shifted.
  for (int i = 0; i <= 16; ++i) {
    int offset = 0;
    if (i >= 5 && i <= 7) offset = IBLSCALE(6);
    if (i >= 8 && i <= 10) offset = IBLSCALE(12);
    if (i >= 11 && i <= 13) offset = IBLSCALE(18);
    qrow[i] = static_cast<short>(b[i] + offset);
  }
  // Publishes the y of the line under the header; it is as current as the last Grid run.
  InfoPageTopLineSeparator = qrow[2];
}

// Listed screen sizes have a fixed offset and return at once. Other sizes take a base value by
// geometry and orientation, scaled by Screen0Ratio; with an unlisted geometry too, the offset
// keeps its former value, 0 at the start.
void UnitOffset() {
  switch (ScreenSize) {
    case ss240x320: unitrowoffset = -5; return;
    case ss272x480: unitrowoffset = -14; return;
    case ss480x640: unitrowoffset = -8; return;
    case ss480x800: unitrowoffset = -19; return;
    case ss320x240:
    case ss480x234: unitrowoffset = 3; return;
    case ss400x240: unitrowoffset = 7; return;
    case ss480x272:
    case ss640x480: unitrowoffset = 5; return;
    case ss800x480: unitrowoffset = 10; return;
    default: break;
  }
  int v;
  switch (ScreenGeometry) {
    case 3: v = ScreenLandscape ? 10 : -19; break;
    case 4: v = ScreenLandscape ? 5 : -14; break;
    case 2: v = ScreenLandscape ? 5 : -8; break;
    default: return;
  }
  unitrowoffset = static_cast<short>(v * Screen0Ratio);
}

// align says what x means: 0 the text starts there, 1 it ends there, 2 it is centred there. colour
// is a number that Lum turns into a colour.
void Write(ZVSurface& surface, const char* text, int x, int y, short align, int colour) {
  MapWindow::ZVWriteText(surface, text, x, y, false, align, Lum(colour), false, nullptr);
}

// One cell of a layout table: -1 an empty cell.
struct Cell {
  short id;
  bool own;
  // Column indices of the value's and the title's right ends. They differ where a value may reach
  // further right than its title, as with 9 and 8.
  short vcol, tcol;
  // Must be 1 to 5 for the three row indices derived from it to stay within qrow; the tables use 1
  // to 4.
  short band;
};

// One cell's texts and places, kept until its row is complete: the row's
// font is chosen from all its values.
struct CellText {
  // Governs the unit only: value and title are written even when it is false.
  bool show = false;
  char value[N] = "", unit[N] = "", title[N] = "";
  short vc = 0, tc = 0, r1 = 0, r2 = 0, r3 = 0;
};

// The fullest pages keep 16 cells, which leaves room for 8 more. Keep silently drops what exceeds
// the limit.
constexpr size_t kMostCells = 24;
CellText pending[kMostCells];
size_t npending = 0;

// Copies the texts, so callers may pass local buffers that are gone by the time WriteRows runs. A
// null unit counts as empty.
void Keep(bool show, const char* value, const char* unit, const char* title, short vc, short tc, short r1, short r2,
          short r3) {
  if (npending >= kMostCells) return;
  CellText& c = pending[npending++];
  c.show = show;
  CopyTruncateString(c.value, N, value);
  CopyTruncateString(c.unit, N, unit != nullptr ? unit : "");
  CopyTruncateString(c.title, N, title);
  c.vc = vc;
  c.tc = tc;
  c.r1 = r1;
  c.r2 = r2;
  c.r3 = r3;
}

// Cells drawn with showunit from the formatter (unitless: showunit false and
// the unit emptied).
void DrawCell(ZVSurface&, const Cell& c, bool unit = true, bool forceUnit = false) {
  char value[N] = "", u[N] = "", title[N] = "";
  bool show = false;
  // A negative id skips the formatter and leaves all three texts empty; the cell is still kept.
  if (c.id >= 0) show = MapWindow::ZVFormatValue(c.id, c.own, value, u, title);
  // Overrides the formatter's answer, so the unit is shown even when ZVFormatValue returned false.
  // Together with unit false it has no visible effect, as the unit is emptied next.
  if (forceUnit) show = true;
  if (!unit) u[0] = '\0';
  Keep(show, value, u, title, qcolumn[c.vcol], qcolumn[c.tcol], qrow[3 * c.band], qrow[3 * c.band + 1],
       qrow[3 * c.band - 1]);
}

bool WithUnit(const CellText& c) { return c.show && !HideUnits && c.unit[0] != '\0'; }

// Leaves the unit font selected when there is a unit to measure, so a caller must select its own
// font again before measuring or writing a value.
int UnitWidth(ZVSurface& surface, const CellText& c) {
  if (!WithUnit(c)) return 0;
  surface.SelectObject(ZVXPanelUnitFont);
  return surface.GetTextWidth(c.unit);
}

// The blank kept between a value (with its unit) and the value left of it.
int ValueGap() { return IBLSCALE(6); }

// The first of the big, medium and small fonts in which every value of the
// row, with its unit, ends at its column and starts a gap right of the
// column of the value before it (of the left margin for the first): a row
// keeps one font, so that its values read as equals and none runs into its
// neighbour. With none, the small font.
const ZVFont& RowFont(ZVSurface& surface, CellText* const* row, size_t n, int left) {
  const ZVFont* fonts[] = {&ZVXPanelBigFont, &ZVXPanelMediumFont, &ZVXPanelSmallFont};
  for (const ZVFont* f : fonts) {
    bool fits = true;
    // The leftmost x at which the next value may start. This works only because the caller has
    // sorted the row by value column.
    int edge = left;
    for (size_t i = 0; i < n && fits; ++i) {
      const int unitWidth = UnitWidth(surface, *row[i]);
      surface.SelectObject(*f);
      const int start = row[i]->vc - unitWidth - surface.GetTextWidth(row[i]->value);
      // Example: the value before ends at 121 and the gap is 6, so edge is 127. A value ending at
      // 239 with a unit 20 wide starts at 124 if it is 95 wide, which rejects the font, and at 139
      // if it is 80 wide, which passes. An empty value fits anywhere.
      fits = row[i]->value[0] == '\0' || start >= edge;
      edge = row[i]->vc + ValueGap();
    }
    if (fits) return *f;
  }
  return ZVXPanelSmallFont;
}

// One cell in the row's font: the value and its unit end together at the
// column, so that the unit runs neither into the next column's value nor
// off the screen; a smaller font stands on the big font's line.
void WriteCell(ZVSurface& surface, const CellText& c, const ZVFont& font) {
  const bool withUnit = WithUnit(c);
  const int valueEnd = c.vc - UnitWidth(surface, c);
  surface.SelectObject(ZVXPanelBigFont);
  const int big = surface.GetTextHeight("0");
  surface.SelectObject(font);
  // Lowers a smaller font by three quarters of the height difference, to bring it near the big
  // font's baseline. With heights 40 and 28 the value moves down 12 * 3 / 4 = 9 pixels.
  const int y = c.r1 + (big - surface.GetTextHeight("0")) * 3 / 4;
  Write(surface, c.value, valueEnd, y, 1, 255);
  if (withUnit) {
    surface.SelectObject(ZVXPanelUnitFont);
    Write(surface, c.unit, valueEnd, c.r2 + unitrowoffset, 0, 255);
  }
  surface.SelectObject(ZVXPanelSmallFont);
  Write(surface, c.title, c.tc, c.r3, 1, 255);
}

// Writes the kept cells row by row (the cells of one value line), each row
// in its own font, and forgets them.
void WriteRows(ZVSurface& surface) {
  // Done here and not in DrawInfoPage, so that a lone WriteInfo call also has its unit offset set.
  // The flag has to be raised again after a change of screen size or orientation.
  if (DoInit[MDI_WRITEINFO]) {
    UnitOffset();
    DoInit[MDI_WRITEINFO] = false;
  }
  // Cells of one row need not be neighbours in the list: the instrument pages queue the left
  // column from top to bottom before the right one. Marking taken cells keeps them from being
  // written twice.
  bool done[kMostCells] = {};
  for (size_t i = 0; i < npending; ++i) {
    if (done[i]) continue;
    CellText* row[kMostCells];
    size_t n = 0;
    for (size_t j = i; j < npending; ++j)
      if (!done[j] && pending[j].r1 == pending[i].r1) {
        row[n++] = &pending[j];
        done[j] = true;
      }
    // RowFont compares each value with the one before it, so the order has to be left to right
    // whatever the order of queueing.
    std::sort(row, row + n, [](const CellText* a, const CellText* b) { return a->vc < b->vc; });
    const ZVFont& font = RowFont(surface, row, n, qcolumn[0]);
    for (size_t k = 0; k < n; ++k) WriteCell(surface, *row[k], font);
  }
  npending = 0;
}

constexpr short E = -1;

// Entries are value id, the flag handed to the formatter, value column, title column and band. The
// tables list four cells a band, top band first. Page type 3 has no table, as its ids come from
// GetInfoboxType.
constexpr Cell kType0[] = {
    {11, true, 4, 4, 1}, {47, true, 9, 8, 1}, {72, false, 12, 12, 1}, {71, false, 16, 16, 1},
    {12, false, 4, 4, 2}, {3, true, 9, 8, 2}, {5, false, 12, 12, 2}, {4, false, 16, 16, 2},
    {0, false, 4, 4, 3}, {23, true, 9, 8, 3}, {6, false, 12, 12, 3}, {73, false, 16, 16, 3},
    {141, false, 5, 4, 4}, {7, false, 9, 9, 4}, {63, false, 13, 13, 4}, {10, true, 16, 16, 4}};
constexpr Cell kType1[] = {
    {11, true, 4, 4, 1}, {3, true, 8, 8, 1}, {12, false, 12, 12, 1}, {72, false, 16, 16, 1},
    {0, false, 4, 4, 2}, {6, false, 8, 8, 2}, {24, false, 12, 12, 2}, {73, false, 16, 16, 2},
    {22, false, 4, 4, 3}, {2, false, 8, 8, 3}, {21, false, 12, 12, 3}, {63, false, 16, 16, 3},
    {141, false, 5, 4, 4}, {254, false, 9, 9, 4}, {254, false, 13, 13, 4}, {254, false, 16, 16, 4}};
constexpr Cell kType2[] = {
    {11, true, 4, 4, 1}, {47, true, 9, 8, 1}, {72, false, 12, 12, 1}, {71, false, 16, 16, 1},
    {12, false, 4, 4, 2}, {3, true, 9, 8, 2}, {5, false, 12, 12, 2}, {4, false, 16, 16, 2},
    {15, false, 4, 4, 3}, {18, false, 8, 8, 3}, {74, false, 12, 12, 3}, {66, false, 16, 16, 3},
    {142, false, 4, 4, 4}, {143, false, 9, 9, 4}, {61, true, 13, 13, 4}, {10, true, 16, 16, 4}};
constexpr Cell kType4[] = {
    {90, true, 4, 4, 1}, {91, true, 8, 8, 1}, {92, false, 12, 12, 1}, {93, false, 16, 16, 1},
    {94, false, 4, 4, 2}, {95, true, 8, 8, 2}, {E, false, 12, 12, 2}, {96, false, 16, 16, 2},
    {97, false, 4, 4, 3}, {98, false, 8, 8, 3}, {99, true, 12, 12, 3}, {100, true, 16, 16, 3},
    {111, false, 4, 4, 4}, {112, false, 8, 8, 4}, {106, false, 12, 12, 4}, {E, false, 16, 16, 4}};
constexpr Cell kType7[] = {
    {146, true, 4, 4, 1}, {147, true, 9, 8, 1}, {155, false, 12, 12, 1}, {154, false, 16, 16, 1},
    {151, false, 4, 4, 2}, {148, true, 9, 8, 2}, {254, true, 12, 12, 2}, {254, false, 16, 16, 2},
    {150, false, 4, 4, 3}, {149, false, 8, 8, 3}, {152, false, 12, 12, 3}, {153, false, 16, 16, 3},
    {254, false, 4, 4, 4}, {156, false, 8, 8, 4}, {254, false, 13, 13, 4}, {254, true, 16, 16, 4}};

template <size_t K>
void DrawCells(ZVSurface& surface, const Cell (&cells)[K]) {
  for (const Cell& c : cells) DrawCell(surface, c);
}

// The room between the header and the right text of this frame's first row.
int subtitleLeft = 0, subtitleRight = 0;

// The subtitle stands between the header and the right text (their rows
// meet it), centred on the page where it fits, else moved or cut to the room
// there is.
void WriteSubtitle(ZVSurface& surface, char* text, int colour) {
  // Measures in the font selected by the caller, and shortens the caller's buffer in place. The
  // inner loop steps back over UTF-8 continuation bytes, so a two-byte character such as C3 A9
  // goes as a whole. If the room is zero or negative, nothing is left and nothing is drawn.
  while (text[0] != '\0' && surface.GetTextWidth(text) > subtitleRight - subtitleLeft) {
    char* end = text + strlen(text);
    do --end;
    while (end > text && (static_cast<unsigned char>(*end) & 0xC0) == 0x80);
    *end = '\0';
  }
  if (text[0] == '\0') return;
  const int w = surface.GetTextWidth(text);
  int x = qcolumn[8];
  // Example: room 100 to 300, page centre 239, width 160. The text would end at 319, so x becomes
  // 300 - 80 = 220 and it starts at 140. As the width is no more than the room by now, the second
  // shift cannot push the text past the left limit.
  if (x - w / 2 < subtitleLeft) x = subtitleLeft + w / 2;
  if (x + (w - w / 2) > subtitleRight) x = subtitleRight - (w - w / 2);
  Write(surface, text, x, qrow[1], 2, colour);
}

// The active task point's waypoint name, or token 912 (under LockTaskData).
void TaskPointName(char* text, size_t size) {
  LockTaskData();
  if (ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].Index >= 0)
    CopyTruncateString(text, size, WayPointList[Task[ActiveTaskPoint].Index].Name);
  else
    CopyTruncateString(text, size, MsgToken(912));
  UnlockTaskData();
}

// Returns 0 when there is no valid active task point, which a caller cannot tell from a runway
// direction of 0. The index is checked and used under one lock, so the task cannot change in
// between for code that takes the same lock.
int TaskPointRunway() {
  LockTaskData();
  int dir = 0;
  if (ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].Index >= 0)
    dir = WayPointList[Task[ActiveTaskPoint].Index].RunwayDir;
  UnlockTaskData();
  return dir;
}

// Distances, speeds and heights carry their unit; the times stand alone.
void HSICells(ZVSurface& surface, const MapWindow::HSIreturnStruct& hsi) {
  const bool wide = ScreenSize == ss480x272 || ScreenSize == ss800x480;
  if (ScreenLandscape) {
    DrawCell(surface, {42, true, 4, 4, 1}, false, true);
    {
      char value[N] = "", u[N] = "", title[N] = "";
      bool show = MapWindow::ZVFormatValue(11, true, value, u, title);
      // Kept by hand because it stands one grid row below band 2 (value row 7 instead of 6), which
      // no band number can express. The cell for id 18 below uses the same rows, so both are
      // fonted as one row.
      Keep(show, value, u, title, qcolumn[3], qcolumn[3], qrow[7], qrow[8], qrow[6]);
    }
    DrawCell(surface, {46, true, 4, 4, 4}, false, true);
    // On the two wide sizes some right-hand values end one column earlier; ids 41 and 45 stay at
    // column 16.
    const short col = wide ? 15 : 16;
    if (hsi.approach) {
      DrawCell(surface, {32, true, col, col, 1});
      DrawCell(surface, {1, true, col, col, 4});
    } else {
      DrawCell(surface, {41, true, 16, 16, 1}, false, true);
      char value[N] = "", u[N] = "", title[N] = "";
      bool show = MapWindow::ZVFormatValue(18, true, value, u, title);
      Keep(show, value, u, title, qcolumn[col], qcolumn[col], qrow[7], qrow[8], qrow[6]);
      DrawCell(surface, {45, true, 16, 16, 4}, false, true);
    }
  } else {
    DrawCell(surface, {42, true, 4, 4, 1}, false, true);
    DrawCell(surface, {11, true, 3, 3, 2});
    DrawCell(surface, {46, true, 4, 4, 4}, false, true);
    if (hsi.approach) {
      DrawCell(surface, {32, true, 16, 16, 1});
      DrawCell(surface, {1, true, 16, 16, 4});
    } else {
      DrawCell(surface, {41, true, 16, 16, 1}, false, true);
      DrawCell(surface, {18, true, 16, 16, 2});
      DrawCell(surface, {45, true, 16, 16, 4}, false, true);
    }
  }
}

// Has a side effect: each call advances the alternation, so the texts change at the rate the page
// is drawn. The room for the subtitle must already have been set for this frame.
void HSISubtitle(ZVSurface& surface, const MapWindow::HSIreturnStruct& hsi) {
  char name[N], text[N];
  TaskPointName(name, sizeof(name));
  char qfu[N];
  snprintf(qfu, sizeof(qfu), "QFU: %d%s", TaskPointRunway(), MsgToken(2179));
  // When landing, calls alternate between the VFR text and the runway text, or the waypoint name
  // if the QFU is not in use. Starting with showVFRlanding false, the first call writes "VFR ...",
  // the second the other text, the third "VFR ..." again.
  if (hsi.landing) {
    const bool was = showVFRlanding;
    showVFRlanding = !showVFRlanding;
    if (!was) {
      showQFU = false;
      snprintf(text, sizeof(text), "VFR %s", MsgToken(931));
    } else {
      showQFU = hsi.usingQFU;
      CopyTruncateString(text, sizeof(text), hsi.usingQFU ? qfu : name);
    }
  } else {
    showVFRlanding = false;
    // Runway text and name take turns, the runway first after a reset. The landing branch also
    // updates showQFU, so if the runway was the last text there, the name follows here.
    if (hsi.usingQFU) {
      showQFU = !showQFU;
      CopyTruncateString(text, sizeof(text), showQFU ? qfu : name);
    } else {
      showQFU = false;
      CopyTruncateString(text, sizeof(text), name);
    }
  }
  surface.SelectObject(ZVXPanelMediumFont);
  WriteSubtitle(surface, text, 255);
}

}  // namespace

// One cell alone: a row of its own.
void MapWindow::WriteInfo(ZVSurface& surface, bool* showunit, char* value, char* unit, char* title,
                          short* columnvalue, short* columntitle, short* row1, short* row2, short* row3) {
  // Discards cells still waiting, so this must not be called between the queueing and the writing
  // of a page. The left margin for the font choice is that of the last Grid run.
  npending = 0;
  Keep(*showunit, value, unit, title, *columnvalue, *columntitle, *row1, *row2, *row3);
  WriteRows(surface);
}

void MapWindow::DrawInfoPage(ZVSurface& surface, const PixelRect& rc, bool forceinit) {
  if (forceinit) DoInit[MDI_DRAWINFOPAGE] = true;
  npending = 0;
  // The grid is computed only when the flag is set. A changed rc or BottomSize has no effect on
  // the layout until someone raises the flag or passes forceinit.
  if (DoInit[MDI_DRAWINFOPAGE]) {
    Grid(rc);
    DoInit[MDI_DRAWINFOPAGE] = false;
  }

  int type = MapSpaceMode == PAGE_TARGET_INFO ? 7 : MapSpaceMode == PAGE_TARGET_TRAFFIC ? 8 : DrawModeType();
  // Limits type to -1 or 0 to 8, which the nine-entry header arrays below rely on; -1 leads to the
  // error page.
  if (type < 0 || type > 8) type = -1;

  bool target = false;
  FLARM_TRAFFIC slot;
  if (type == 7 || type == 8) {
    if (ZVTargetIndex >= 0 && ZVTargetIndex < FLARM_MAX_TRAFFIC && DrawInfo.FLARM_Traffic[ZVTargetIndex].ID >= 1) {
      target = true;
      // Later code reads slot only where target is true; without a valid index and an ID of at
      // least 1 it holds no aircraft.
      slot = DrawInfo.FLARM_Traffic[ZVTargetIndex];
      DoTarget(&DrawInfo, &DerivedDrawInfo);
    }
  }
  ZVevent = 0;

  static const unsigned headerToken[9] = {906, 905, 907, 908, 957, 909, 1860, 910, 911};
  // Indexed by page type. Types 7 and 8 do not continue the count but have numbers 2 and 3: type 4
  // with a mode index of 2 gives "2.5" and its title.
  static const int headerNumber[9] = {1, 2, 3, 4, 5, 6, 7, 2, 3};
  char header[N];
  if (type < 0)
    CopyTruncateString(header, sizeof(header), "error");
  else
    snprintf(header, sizeof(header), "%d.%d %s", DrawModeIndex(), headerNumber[type], MsgToken(headerToken[type]));

  int subtitleColour = 255;
  char text[N] = "";
  // Type 4 has no subtitle. Type 6 leaves the text empty as well, because HSISubtitle writes it
  // once DrawHSI has returned its state.
  switch (type) {
    case -1: CopyTruncateString(text, sizeof(text), "error"); break;
    case 0:
    case 1:
    case 2:
    case 3: TaskPointName(text, sizeof(text)); break;
    case 5: CopyTruncateString(text, sizeof(text), MsgToken(913)); break;
    case 7:
    case 8:
      if (!target) {
        CopyTruncateString(text, sizeof(text), MsgToken(914));
      } else {
        // A name of a single character counts as no name, and the ID is shown in hexadecimal
        // without leading zeros, so 0xABC gives "abc".
        if (LengthUTF8(slot.Name) == 1)
          snprintf(text, sizeof(text), "%0lx", static_cast<unsigned long>(slot.ID));
        else
          CopyTruncateString(text, sizeof(text), slot.Name);
        subtitleColour = slot.Status == PAGE_STATUS_GHOST ? 251 : slot.Status == PAGE_STATUS_ZOMBIE ? 207 : 255;
      }
      break;
    default: break;
  }

  char right[N] = "";
  int rightColour = 255;
  if ((type == 7 || type == 8) && target) {
    if (slot.Status == PAGE_STATUS_LIVE) {
      CopyTruncateString(right, sizeof(right), "LIVE");
    } else {
      char age[32];
      const double a = DrawInfo.Time - slot.Time_Fix;
      // Converting a double outside the int range is undefined, so a negative, huge or NaN age
      // becomes 0 seconds. A fix at 3600 seen at 3605 gives 5.
      const int seconds = a > 0 && a < 2e9 ? static_cast<int>(a) : 0;
      Units::TimeToTextDown(age, seconds);
      const char* fmt = slot.Status == PAGE_STATUS_GHOST ? "ghost %s\"" : slot.Status == PAGE_STATUS_ZOMBIE ? "zombie %s\"" : "??? %s\"";
      snprintf(right, sizeof(right), fmt, age);
    }
    rightColour = subtitleColour;
  } else {
    char unit[N] = "", title[N] = "";
    ZVFormatValue(VID_CLOCK, false, right, unit, title);
  }

  surface.SelectObject(ZVXPanelMediumFont);
  Write(surface, header, qcolumn[0], qrow[0], 0, 255);
  Write(surface, right, qcolumn[16], qrow[0], 1, rightColour);
  const int gap = IBLSCALE(6);
  // Widths are taken while the medium font of the header line is still selected. With a margin of
  // 3, a header 90 wide and a gap of 6 the room starts at 99; with the right margin at 477 and a
  // clock 50 wide it ends at 421.
  subtitleLeft = qcolumn[0] + surface.GetTextWidth(header) + gap;
  subtitleRight = qcolumn[16] - (right[0] != '\0' ? surface.GetTextWidth(right) + gap : 0);
  WriteSubtitle(surface, text, subtitleColour);

  const ZVColor line = Appearance.InverseInfoBox ? Lum(255) : Lum(0);
  VDrawLine(surface, rc, qcolumn[0], qrow[2], qcolumn[16], qrow[2], line);
  // Row 8 is the title row of band 3, so this line parts the upper two bands from the lower two.
  // Types 5, 6 and 8 go without it, since their instrument or target view takes the middle of the
  // page.
  if (type <= 4 || type == 7) VDrawLine(surface, rc, qcolumn[0], qrow[8], qcolumn[16], qrow[8], line);

  switch (type) {
    case -1:
      // Borrows the places of the first table but replaces each id with 255, so the error page has
      // the usual 16 positions.
      for (const Cell& c : kType0) DrawCell(surface, {255, c.own, c.vcol, c.tcol, c.band});
      break;
    case 0: DrawCells(surface, kType0); break;
    case 1: DrawCells(surface, kType1); break;
    case 2: DrawCells(surface, kType2); break;
    case 3:
      for (int n = 1; n <= 16; ++n) {
        // Turns box numbers 1 to 16 into places, four a band: box 6 gives column 4 * (5 % 4 + 1) =
        // 8 and band 5 / 4 + 1 = 2.
        const short col = static_cast<short>(4 * ((n - 1) % 4 + 1));
        DrawCell(surface, {static_cast<short>(GetInfoboxType(n)), false, col, col, static_cast<short>((n - 1) / 4 + 1)});
      }
      break;
    case 4: DrawCells(surface, kType4); break;
    case 5: {
      // The instrument is drawn at once while the cells below are only queued, so their texts end
      // up on top of it.
      DrawTRI(surface, rc);
      DrawCell(surface, {127, true, 4, 4, 1}, true, true);
      const bool landscape = ScreenLandscape;
      DrawCell(surface, {32, true, 3, 3, 2}, landscape, true);
      DrawCell(surface, {37, true, 3, 3, 3}, true, true);
      DrawCell(surface, {83, true, 4, 4, 4}, true, true);
      // In portrait these four and the indicated airspeed go without unit.
      DrawCell(surface, {23, true, 14, 14, 1}, landscape, true);
      DrawCell(surface, {6, true, static_cast<short>(landscape ? 14 : 16), static_cast<short>(landscape ? 14 : 16), 2},
               landscape, true);
      DrawCell(surface, {0, true, static_cast<short>(landscape ? 15 : 16), static_cast<short>(landscape ? 15 : 16), 3},
               landscape, true);
      DrawCell(surface, {24, true, static_cast<short>(landscape ? 14 : 16), static_cast<short>(landscape ? 14 : 16), 4},
               landscape, true);
      surface.SelectObject(ZVXPanelSmallFont);
      // Written directly and not through the pending list, so it takes no part in the choice of a
      // row's font.
      ZVWriteText(surface, MsgToken(915), qcolumn[8], qrow[12], true, 2, Lum(172), false, nullptr);
      break;
    }
    case 6: {
      // Has to come first: the returned state decides both the subtitle and which cells are
      // queued.
      const HSIreturnStruct hsi = DrawHSI(surface, rc);
      HSISubtitle(surface, hsi);
      HSICells(surface, hsi);
      break;
    }
    case 7: DrawCells(surface, kType7); break;
    case 8: {
      // The view is given columns 3 and 13 as its sides. The left-hand values end at column 3 and
      // so stay beside it.
      DrawTarget(surface, rc, qrow[3], qrow[15], qcolumn[3], qcolumn[13]);
      static constexpr Cell kType8[] = {{146, true, 3, 3, 1},   {156, true, 3, 3, 2},   {153, true, 3, 3, 3},
                                        {155, true, 3, 3, 4},   {151, true, 16, 16, 1}, {254, true, 16, 16, 2},
                                        {254, true, 16, 16, 3}, {154, true, 16, 16, 4}};
      for (const Cell& c : kType8) DrawCell(surface, c, false);
      break;
    }
    default: break;
  }
  // The single place where a page's queued cells reach the surface; a new page type only has to
  // queue its cells before this point.
  WriteRows(surface);
}
