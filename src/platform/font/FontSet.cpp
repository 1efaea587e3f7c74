/*
 * Builds the program's fonts in two passes and releases them again. In each pass the screen
 * selects a row rule, the rule selects one of two base rows and a percentage, and every entry
 * becomes a specification string that is parsed into a request. The resize settings then change
 * requests, found by the position of the font in its table. Only after that does InitializeOneFont
 * apply the scale of ScreenSize 0 and create the font. The second pass also sizes two fonts from
 * the screen width and ends by measuring the new bottom bar fonts to set BottomSize.
 */
#include "platform/font/FontSet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "platform/font/FontLimits.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextCache.h"

ZVFont TitleWindowFont, CDIWindowFont, ZVXGenericVar03Font, MapWindowFont, MapWindowBoldFont,
    MapWaypointFont, MapWaypointBoldFont, MapTopologyFont, MapScaleFont, Custom1Font;
ZVFont ZVXTitleFont, ZVXMapFont, ZVXGenericVar01Font, ZVXGenericVar02Font, ZVXTargetFont, ZVXBigFont,
    ZVXMediumFont, ZVXSmallFont, ZVXInfoNormalFont, ZVXInfoNearestFont, ZVXInfoSmallFont,
    ZVXPanelBigFont, ZVXPanelMediumFont, ZVXPanelSmallFont, ZVXPanelUnitFont, ZVXBottomBarTitleFont,
    ZVXBottomBarValueFont, ZVXBottomBarUnitFont, ZVXInfoBigFont, ZVXInfoBigItalicFont,
    ZVXInfoBig2LFont, ZVXInfoBigItalic2LFont, ZVXOverlayBigFont, ZVXOverlayMcModeFont,
    ZVXOverlayMediumFont, ZVXOverlayGatesFont, ZVXOverlaySmallFont, ZVXVisualTopFont,
    ZVXVisualBotFont;

namespace {

MainWindowFontHandler main_window_font_handler = nullptr;

// One font of a row: points at 62 dpi, weight, italic.
struct FontEntry {
  unsigned height;
  unsigned weight;
  bool italic;
};

// The counts size the pointer tables, the base rows and the request arrays alike. A new font needs
// its count raised and an entry at the same position in each table; a missing pointer would be
// null and be dereferenced by the loops that create and release the fonts.
constexpr unsigned kFirstCount = 10;
constexpr unsigned kSecondCount = 29;

ZVFont* const first_fonts[kFirstCount] = {
    &TitleWindowFont, &CDIWindowFont,   &ZVXGenericVar03Font, &MapWindowFont, &MapWindowBoldFont,
    &MapWaypointFont, &MapWaypointBoldFont, &MapTopologyFont, &MapScaleFont,  &Custom1Font};

ZVFont* const second_fonts[kSecondCount] = {
    &ZVXTitleFont,         &ZVXMapFont,           &ZVXGenericVar01Font,   &ZVXGenericVar02Font,
    &ZVXTargetFont,        &ZVXBigFont,           &ZVXMediumFont,         &ZVXSmallFont,
    &ZVXInfoNormalFont,    &ZVXInfoNearestFont,   &ZVXInfoSmallFont,      &ZVXPanelBigFont,
    &ZVXPanelMediumFont,   &ZVXPanelSmallFont,    &ZVXPanelUnitFont,      &ZVXBottomBarTitleFont,
    &ZVXBottomBarValueFont, &ZVXBottomBarUnitFont, &ZVXInfoBigFont,        &ZVXInfoBigItalicFont,
    &ZVXInfoBig2LFont,     &ZVXInfoBigItalic2LFont, &ZVXOverlayBigFont,   &ZVXOverlayMcModeFont,
    &ZVXOverlayMediumFont, &ZVXOverlayGatesFont,  &ZVXOverlaySmallFont,   &ZVXVisualTopFont,
    &ZVXVisualBotFont};

// The two hand-tuned rows: 600 x 800 and 480 x 640 (portrait). The other
// screens take one of them in proportion to their size, which keeps which
// fonts share a size and which are bold or italic.
constexpr FontEntry first_row6[kFirstCount] = {
    {28, 400, false}, {33, 800, false}, {29, 100, false}, {40, 400, false}, {36, 400, false},
    {32, 400, false}, {28, 800, false}, {26, 400, true},  {28, 800, false}, {25, 400, false}};
constexpr FontEntry first_row4[kFirstCount] = {
    {22, 400, false}, {26, 800, false}, {23, 100, true},  {32, 400, false}, {28, 500, false},
    {32, 400, false}, {28, 500, false}, {23, 100, true},  {32, 400, false}, {20, 400, false}};
// The visual-glide fonts (the last two) get their size from the screen width.
constexpr FontEntry second_row6[kSecondCount] = {
    {30, 400, false}, {30, 400, false}, {24, 400, false}, {22, 100, false}, {57, 800, false},
    {75, 800, false}, {40, 400, false}, {15, 100, false}, {37, 100, false}, {37, 100, false},
    {20, 400, false}, {58, 800, false}, {42, 400, false}, {28, 400, false}, {20, 100, false},
    {24, 400, false}, {62, 800, false}, {22, 100, false}, {43, 600, false}, {43, 600, true},
    {43, 600, false}, {43, 600, true},  {75, 800, false}, {30, 400, false}, {57, 800, false},
    {40, 400, false}, {15, 100, false}, {1, 400, false},  {1, 400, false}};
// Weight 600 has a second effect: on screen 4 the entry {32, 600, false} ends as a request of
// height 1032, because ApplyFontSize marks demi-bold in the height.
constexpr FontEntry second_row4[kSecondCount] = {
    {24, 400, false}, {24, 400, false}, {22, 400, false}, {18, 100, false}, {46, 800, false},
    {60, 800, false}, {32, 600, false}, {12, 100, false}, {30, 100, false}, {30, 100, false},
    {16, 400, false}, {44, 800, false}, {34, 400, false}, {24, 400, false}, {16, 100, false},
    {22, 400, false}, {46, 600, false}, {18, 100, false}, {34, 400, false}, {34, 400, true},
    {34, 400, false}, {34, 400, true},  {60, 800, false}, {24, 400, false}, {46, 800, false},
    {32, 600, false}, {12, 100, false}, {1, 400, false},  {1, 400, false}};

// A row: the base row it takes and the percentage of its heights.
struct RowRule {
  int screen_size;
  bool base4;
  unsigned percent;
};
// Sizes without an entry, such as 2 and 7, fall to the defaults below. On screen 5 a height of 28
// becomes (28 * 80 + 50) / 100 = 22.
constexpr RowRule row_rules[] = {
    {1, false, 40},   // 240 x 320
    {3, false, 45},   // 272 x 480
    {4, true, 100},   // 480 x 640
    {5, false, 80},   // 480 x 800
    {6, false, 100},  // 600 x 800
    {8, false, 40},   // 320 x 240
    {9, false, 40},   // 400 x 240
    {10, false, 39},  // 480 x 234
    {11, false, 45},  // 480 x 272
    {12, true, 100},  // 640 x 480
    {13, false, 80},  // 800 x 480
    {14, false, 100}, // 800 x 600
};
constexpr RowRule default_portrait{6, false, 100};
constexpr RowRule default_landscape{13, false, 80};

// The row of the screen, or null when it has none.
const RowRule* FindRow(int screen_size) {
  for (const RowRule& r : row_rules)
    if (r.screen_size == screen_size) return &r;
  return nullptr;
}

// ScreenSize 0 takes the row of a listed screen of its shape.
const RowRule* ChooseRow(const char* tag) {
  int row = ScreenSize;
  if (ScreenSize == 0) {
    // No rule has size -1, so a geometry without a case ends at the default of its orientation.
    // The row chosen here is only a base: ApplyFontSize later multiplies its heights by
    // Screen0Ratio.
    row = -1;
    if (ScreenLandscape) {
      switch (ScreenGeometry) {
        case 2: row = 12; break;
        case 3: row = 13; break;
        case 4: row = 11; break;
        case 5: row = 10; break;
      }
    } else {
      switch (ScreenGeometry) {
        case 2: row = 4; break;
        case 3: row = 5; break;
        case 4: row = 3; break;
      }
    }
  }
  // Both this and the defaults are constants of static lifetime, so the result is never null and
  // the passes dereference it unchecked.
  if (const RowRule* r = FindRow(row)) return r;
  StartupStore(". >> (%s) Unknown unsupported screen geometry or resolution\r\n", tag);
  return ScreenLandscape ? &default_landscape : &default_portrait;
}

// Rounds to the nearest point: 37 at 45 percent gives (1665 + 50) / 100 = 17. A height of 1 at 40
// percent would give 0, hence the floor of 1. The string must keep its 14 fields, or the parser
// leaves the request empty.
void EntrySpec(const FontEntry& e, unsigned percent, char* out, size_t size) {
  unsigned h = (e.height * percent + 50) / 100;
  if (h < 1) h = 1;
  std::snprintf(out, size, "%u,0,0,0,%u,%d,0,0,0,0,0,3,2,Tahoma", h, e.weight, e.italic ? 1 : 0);
}

void ParseRow(const RowRule& rule, const FontEntry* row4, const FontEntry* row6, unsigned count,
              tagLOGFONT* requests) {
  const FontEntry* base = rule.base4 ? row4 : row6;
  char spec[128];
  for (unsigned i = 0; i < count; ++i) {
    EntrySpec(base[i], rule.percent, spec, sizeof spec);
    propGetFontSettingsFromString(spec, &requests[i]);
  }
}

int IndexOf(ZVFont* const* fonts, unsigned count, const ZVFont& font) {
  for (unsigned i = 0; i < count; ++i)
    if (fonts[i] == &font) return int(i);
  return -1;
}

void Resize(ZVFont* const* fonts, unsigned count, tagLOGFONT* requests, const ZVFont& font,
            short change) {
  // Fonts are matched by address; one that is not in this table is skipped silently.
  const int i = IndexOf(fonts, count, font);
  if (i >= 0) ApplyCustomResize(&requests[i], change);
}

unsigned TextHeight(const ZVFont& font, const char* text) {
  // An undefined font counts as height 0, so it adds nothing to BottomSize.
  if (!font.IsDefined()) return 0;
  VirtualCanvas canvas(PixelSize{1, 1});
  canvas.Select(font);
  return unsigned(canvas.CalcTextSize(text).cy);
}

}  // namespace

// Storing the handler does not call it: one installed after Init_Fonts_1 hears nothing until that
// pass runs again.
void SetMainWindowFontHandler(MainWindowFontHandler handler) { main_window_font_handler = handler; }

int GetFontRenderer() {
  switch (FontRenderer) {
    case 1: return 4;
    case 2: return 0;
    case 3: return 3;
    default: return 6;
  }
}

void ApplyClearType(tagLOGFONT* request) {
  if (request != nullptr) request->lfQuality = uint8_t(GetFontRenderer());
}

void ApplyFontSize(tagLOGFONT* request) {
  if (request == nullptr) return;
  if (ScreenSize == 0) {
    const double h = std::trunc(double(request->lfHeight) * Screen0Ratio);
    // The limit is tested while the value is still a double, because converting one beyond the
    // unsigned range is undefined. With a ratio of 1.5, height 25 gives 37.5 and is cut to 37;
    // anything below 1 becomes 0.
    request->lfHeight = h < 1 ? 0 : ClampFontPoints(h > kMaxFontPoints ? kMaxFontPoints : unsigned(h));
  }
  // The demi-bold mark must come last: scaling or clamping a height of 1043 would destroy it. A
  // second call on the same request would add another 1000.
  if (request->lfWeight == 600) request->lfHeight += 1000;
}

void ApplyCustomResize(tagLOGFONT* request, short change) {
  if (request == nullptr) return;
  change = ClampResizeSetting(change);
  if (change == 10) return;
  // Height 32 at setting 13 gives a step of 32 * 3 / 16 = 6 and so 38; setting 7 gives 26. The
  // setting is at most 10 away from the middle, so the step stays below the height and the
  // subtraction cannot wrap. Small heights may not move: 15 at setting 11 has a step of 0.
  const unsigned step = request->lfHeight * unsigned(std::abs(change - 10)) / 16;
  const unsigned h = change > 10 ? request->lfHeight + step : request->lfHeight - step;
  request->lfHeight = ClampFontPoints(h);
}

void propGetFontSettingsFromString(const char* spec, tagLOGFONT* out) {
  if (spec == nullptr || out == nullptr) return;
  char buffer[128];
  CopyTruncateString(buffer, sizeof buffer, spec);
  tagLOGFONT request;
  unsigned field = 0;
  char* save = nullptr;
  // strtok_r writes into its input, hence the copy. It also treats adjacent commas as one, so an
  // empty field is not counted and shifts those after it; a zero has to be written out. Fields
  // beyond the fourteenth are ignored.
  for (char* token = strtok_r(buffer, ",", &save); token != nullptr && field < 14;
       token = strtok_r(nullptr, ",", &save), ++field) {
    const long v = std::strtol(token, nullptr, 10);
    switch (field) {
      case 0: request.lfHeight = unsigned(v); break;
      case 1: request.lfWidth = unsigned(v); break;
      case 2: request.lfEscapement = uint8_t(v); break;
      case 3: request.lfOrientation = uint8_t(v); break;
      case 4: request.lfWeight = uint16_t(v); break;
      case 5: request.lfItalic = uint8_t(v) != 0; break;
      case 6: request.lfUnderline = uint8_t(v) != 0; break;
      case 7: request.lfStrikeOut = uint8_t(v) != 0; break;
      case 8: request.lfCharSet = uint8_t(v); break;
      case 9: request.lfOutPrecision = uint8_t(v); break;
      case 10: request.lfClipPrecision = uint8_t(v); break;
      // The text of this field is ignored; the quality comes from the FontRenderer setting.
      case 11: request.lfQuality = uint8_t(GetFontRenderer()); break;
      case 12: request.lfPitchAndFamily = uint8_t(v); break;
      case 13: CopyTruncateString(request.lfFaceName, sizeof request.lfFaceName, token); break;
    }
  }
  if (field == 14) *out = request;
}

// The request is taken by value, so the scaling and the demi-bold mark stay out of the caller's
// record and it can be passed again. The cache is flushed before the old font is released.
void InitializeOneFont(ZVFont& font, tagLOGFONT request) {
  TextCache::Flush();
  font.Release();
  ApplyClearType(&request);
  ApplyFontSize(&request);
  font.Create(&request);
}

void Init_Fonts_1() {
  tagLOGFONT requests[kFirstCount] = {};
  ParseRow(*ChooseRow("Fonts"), first_row4, first_row6, kFirstCount, requests);
  Resize(first_fonts, kFirstCount, requests, MapWaypointFont, FontMapWaypoint);
  Resize(first_fonts, kFirstCount, requests, MapWaypointBoldFont, FontMapWaypoint);
  Resize(first_fonts, kFirstCount, requests, MapTopologyFont, FontMapTopology);
  // This font follows the same setting as ZVXOverlayMediumFont of the second pass, so a change of
  // FontOverlayMedium takes both passes to show everywhere.
  Resize(first_fonts, kFirstCount, requests, MapScaleFont, FontOverlayMedium);
  Resize(first_fonts, kFirstCount, requests, Custom1Font, FontCustom1);
  for (unsigned i = 0; i < kFirstCount; ++i) InitializeOneFont(*first_fonts[i], requests[i]);
  if (MapWindowFont.IsDefined() && main_window_font_handler != nullptr)
    main_window_font_handler(MapWindowFont);
}

void Init_Fonts_2() {
  tagLOGFONT requests[kSecondCount] = {};
  ParseRow(*ChooseRow("ZVFonts"), second_row4, second_row6, kSecondCount, requests);

  // The visual-glide fonts follow the screen width.
  int c = ScreenSizeX / (ScreenLandscape ? 30 : 22);
  // ApplyFontSize will multiply by Screen0Ratio, so the width-based height is divided by it first
  // and comes out near its intended size. The test also keeps a zero ratio out of the division.
  if (ScreenSize == 0 && Screen0Ratio > 0) c = int(c / Screen0Ratio);
  tagLOGFONT& top = requests[IndexOf(second_fonts, kSecondCount, ZVXVisualTopFont)];
  tagLOGFONT& bottom = requests[IndexOf(second_fonts, kSecondCount, ZVXVisualBotFont)];
  propGetFontSettingsFromString("1,0,0,0,400,0,0,0,0,0,0,3,2,Tahoma", &top);
  propGetFontSettingsFromString("1,0,0,0,400,0,0,0,0,0,0,3,2,Tahoma", &bottom);
  // Landscape width 800 gives c = 26: both fonts get 26 and the top one turns demi-bold. Portrait
  // width 272 gives 12: bottom 12, top 13, both weight 400. Portrait width 200 gives 9, which is
  // replaced by the minimum of 10 and 11.
  if (c < 10) {
    bottom.lfHeight = 10;
    top.lfHeight = 11;
  } else {
    bottom.lfHeight = unsigned(c);
    if (c > 13) {
      top.lfHeight = unsigned(c);
      top.lfWeight = 600;
    } else {
      top.lfHeight = unsigned(c + 1);
    }
  }

  for (const ZVFont* f : {&ZVXBottomBarTitleFont, &ZVXBottomBarValueFont, &ZVXBottomBarUnitFont})
    Resize(second_fonts, kSecondCount, requests, *f, FontBottomBar);
  for (const ZVFont* f : {&ZVXInfoBigFont, &ZVXInfoBigItalicFont, &ZVXInfoBig2LFont, &ZVXInfoBigItalic2LFont})
    Resize(second_fonts, kSecondCount, requests, *f, FontInfopage1L);
  Resize(second_fonts, kSecondCount, requests, ZVXOverlayBigFont, FontOverlayBig);
  Resize(second_fonts, kSecondCount, requests, ZVXOverlayMcModeFont, FontOverlayBig);
  Resize(second_fonts, kSecondCount, requests, ZVXOverlayMediumFont, FontOverlayMedium);
  // These two come after the width-based heights are set, as the setting scales whatever height
  // the request holds.
  Resize(second_fonts, kSecondCount, requests, ZVXVisualTopFont, FontVisualGlide);
  Resize(second_fonts, kSecondCount, requests, ZVXVisualBotFont, FontVisualGlide);
  for (unsigned i = 0; i < kSecondCount; ++i) InitializeOneFont(*second_fonts[i], requests[i]);

  // Measuring needs the fonts created by the loop above. With t = 20, v = 50 and a scale term of
  // 1, BottomSize is 71 in landscape and 20 + 1 + 25 + 100 = 146 in portrait.
  const int t = int(TextHeight(ZVXBottomBarTitleFont, "M"));
  const int v = int(TextHeight(ZVXBottomBarValueFont, "5"));
  BottomSize = t + (ScreenScale::screen_scale_int >> 10) + (ScreenLandscape ? v : v / 2 + 2 * v);
}

void InitZVFonts() {
  Init_Fonts_1();
  Init_Fonts_2();
}

// Reaches only fonts listed in the two pointer tables, so a font left out of them would keep its
// face.
void DeInitZVFonts() {
  TextCache::Flush();
  for (ZVFont* f : first_fonts) f->Release();
  for (ZVFont* f : second_fonts) f->Release();
}
