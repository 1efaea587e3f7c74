/*
 * Builds and releases the pens and brushes that the drawing code shares as globals.
 * ZVObjects_Create walks two brush tables, then derives pen widths from the screen scale and
 * airspace colours from the profile, and calls SnailTrail_Create for the trail. The scale, the
 * screen size, the palette, the profile's colour indexes and taskcolor must therefore be set
 * before it runs. Some map entries are only pointers to named pens and brushes, so these globals
 * must outlive their use.
 */
#include "draw/Pens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "platform/font/FontLimits.h"
#include "platform/screen/ScreenScale.h"

// Each of these has an entry in named_brushes, which both creates and releases it. A brush added
// here without one would never be set.
ZVBrush ZVBrush_Petrol, ZVBrush_LightGreen, ZVBrush_DarkGreen, ZVBrush_Ndark, ZVBrush_Nlight,
    ZVBrush_Mdark, ZVBrush_Mlight, ZVBrush_Red, ZVBrush_Yellow, ZVBrush_LightYellow, ZVBrush_Green,
    ZVBrush_DarkYellow2, ZVBrush_Lake, ZVBrush_Indigo, ZVBrush_LightGrey, ZVBrush_DarkGrey,
    ZVBrush_LcdGreen, ZVBrush_LcdDarkGreen, ZVBrush_Grey, ZVBrush_Emerald, ZVBrush_DarkSlate,
    ZVBrush_LightCyan, ZVBrush_RifleGrey, ZVBrush_Higlighted, ZVBrush_FormBackGround, ZVBrush_Orange,
    ZVBrush_Blue;
ZVBrush ZVBrush_Vario_neg4, ZVBrush_Vario_neg3, ZVBrush_Vario_neg2, ZVBrush_Vario_neg1, ZVBrush_Vario_0,
    ZVBrush_Vario_pos1, ZVBrush_Vario_pos2, ZVBrush_Vario_pos3, ZVBrush_Vario_pos4;

// N0 takes its width from ScreenThinSize; N1 to N5 are 1 to 5 units of the screen scale.
ZVPen ZVPen_Black_N0, ZVPen_Black_N1, ZVPen_Black_N2, ZVPen_Black_N3, ZVPen_Black_N4, ZVPen_Black_N5;
ZVPen ZVPen_White_N0, ZVPen_White_N1, ZVPen_White_N2, ZVPen_White_N3, ZVPen_White_N4, ZVPen_White_N5;
ZVPen ZVPen_Petrol_C2, ZVPen_Green_N1, ZVPen_Red_N1, ZVPen_Blue_N1, ZVPen_Grey_N0, ZVPen_Grey_N1,
    ZVPen_Grey_N2, ZVPen_GABRG;

// Points at one of the black pens and owns nothing; null until ZVObjects_Create has run.
const ZVPen* MapWindow::hpAircraft = nullptr;
ZVPen MapWindow::hAirspacePens[MapWindow::AIRSPACECLASSCOUNT];
ZVPen MapWindow::hBigAirspacePens[MapWindow::AIRSPACECLASSCOUNT];
ZVPen MapWindow::hAirspaceBorderPen;
ZVBrush MapWindow::hAirspaceBrushes[MapWindow::NUMAIRSPACECOLORS];
ZVBrush MapWindow::hAboveTerrainBrush;
// Indexed by BgMapColor. The entries are null until ZVObjects_Create fills them, and
// RenderMapWindowBg paints white for a null one.
const ZVBrush* MapWindow::hInvBackgroundBrush[10] = {};
ZVPen MapWindow::hpStartFinishThick, MapWindow::hpStartFinishThin, MapWindow::hpWindThick,
    MapWindow::hpThermalBand, MapWindow::hpThermalBandGlider, MapWindow::hpFinalGlideBelow,
    MapWindow::hpFinalGlideAbove, MapWindow::hpTerrainLine, MapWindow::hpTerrainLineBg;
ZVPen MapWindow::hSnailPens[MapWindow::NUMSNAILCOLORS];

namespace {

struct NamedBrush {
  ZVBrush* brush;
  uint8_t luminosity;
};

const NamedBrush named_brushes[] = {
    {&ZVBrush_Petrol, 0},        {&ZVBrush_LightGreen, 255},    {&ZVBrush_DarkGreen, 69},
    {&ZVBrush_Ndark, 15},        {&ZVBrush_Nlight, 255},        {&ZVBrush_Mdark, 0},
    {&ZVBrush_Mlight, 217},      {&ZVBrush_Red, 54},            {&ZVBrush_Yellow, 237},
    {&ZVBrush_LightYellow, 255}, {&ZVBrush_Green, 182},         {&ZVBrush_DarkYellow2, 208},
    {&ZVBrush_Lake, 150},        {&ZVBrush_Indigo, 25},         {&ZVBrush_LightGrey, 204},
    {&ZVBrush_DarkGrey, 100},    {&ZVBrush_LcdGreen, 215},      {&ZVBrush_LcdDarkGreen, 152},
    {&ZVBrush_Grey, 153},        {&ZVBrush_Emerald, 108},       {&ZVBrush_DarkSlate, 109},
    {&ZVBrush_LightCyan, 242},   {&ZVBrush_RifleGrey, 49},      {&ZVBrush_Higlighted, 153},
    {&ZVBrush_FormBackGround, 255}, {&ZVBrush_Orange, 153},     {&ZVBrush_Blue, 18},
};

// A brush whose grey is a base luminosity passed through ChangeBrightness with the factor.
struct VarioBrush {
  ZVBrush* brush;
  uint8_t base;
  double factor;
};

// The bases are the greys of ZVBrush_Blue (18), ZVBrush_Yellow (237) and ZVBrush_Green (182). The
// factor sets the steps apart: it grows towards zero on the negative side and away from zero on
// the positive side.
const VarioBrush vario_brushes[] = {
    {&ZVBrush_Vario_neg4, 18, 0.4},  {&ZVBrush_Vario_neg3, 18, 0.6},  {&ZVBrush_Vario_neg2, 18, 0.8},
    {&ZVBrush_Vario_neg1, 18, 1.0},  {&ZVBrush_Vario_0, 237, 0.8},    {&ZVBrush_Vario_pos1, 182, 0.6},
    {&ZVBrush_Vario_pos2, 182, 0.7}, {&ZVBrush_Vario_pos3, 182, 0.8}, {&ZVBrush_Vario_pos4, 182, 1.0},
};

// The ScreenSize codes that get heavier aircraft and GABRG pens in ZVObjects_Create.
bool SmallScreen() {
  switch (ScreenSize) {
    case 1: case 2: case 3: case 8: case 9: case 11: return true;
    default: return false;
  }
}

// An airspace colour index from the profile, held to the palette.
const ZVColor& AirspaceColour(int k) {
  // A profile value of -1 gives the first colour, and one past the end gives the last. Only the
  // value is held: k itself must be below AIRSPACECLASSCOUNT.
  const int index = std::clamp(MapWindow::iAirspaceColour[k], 0, MapWindow::NUMAIRSPACECOLORS - 1);
  return MapWindow::Colours[index];
}

ZVColor Grey(uint8_t luminosity) { return ZVColor::Grey(luminosity); }

}  // namespace

short ApplySnailResize(short size, short change) {
  change = ClampResizeSetting(change);
  if (change == 10) return size;
  // Whole steps only, cut towards zero: size 8 at a setting of 13 gives 8 * 3 / 8 = 3, so 11, and
  // at 7 it gives 5. A small size may not change at all: 3 at a setting of 9 gives 0.375, cut to
  // 0.
  const int step = int(std::trunc(double(size) * std::abs(change - 10) / 8.0));
  const short result = short(change > 10 ? size + step : size - step);
  return result < 1 ? short(1) : result;
}

// Touches nothing but hSnailPens, so it can also run alone to apply a new SnailScale.
void SnailTrail_Create() {
  auto width = [](double x) {
    // Scales by the pixel ratio and rounds before the user's resize: at a ratio of 2, 2.65 becomes
    // 5.3 and then 5. The clamp to 255 keeps the value within a short.
    const long w = std::lround(double(ScreenPixelRatio) * x);
    return unsigned(ApplySnailResize(short(std::clamp(w, 0L, 255L)), SnailScale));
  };
  const unsigned w8 = width(8), w36 = width(3.6), w265 = width(2.65), w6 = width(6);
  // The index is the trail colour, and 15 is the last one written, so NUMSNAILCOLORS must be at
  // least 16.
  ZVPen* p = MapWindow::hSnailPens;
  for (int i = 0; i <= 4; ++i) p[i].Create(Pen::DASH, w8, Grey(153));
  p[5].Create(Pen::DASH, w36, Grey(153));
  p[6].Create(Pen::DASH, w36, Grey(153));
  p[7].Create(Pen::SOLID, w265, Grey(255));
  p[8].Create(Pen::SOLID, w36, Grey(0));
  p[9].Create(Pen::SOLID, w36, Grey(54));
  p[10].Create(Pen::SOLID, w8, Grey(54));
  p[11].Create(Pen::SOLID, w8, Grey(54));
  for (int i = 12; i <= 14; ++i) p[i].Create(Pen::SOLID, w8, Grey(0));
  p[15].Create(Pen::SOLID, w6, Grey(0));
}

void SnailTrail_Delete() {}

void ZVObjects_Create() {
  // Fixed point with 10 fraction bits: 1024 is a scale of 1, and a shift right by 10 gives whole
  // pixels.
  const int s = ScreenScale::screen_scale_int;
  for (const NamedBrush& b : named_brushes) b.brush->Create(Grey(b.luminosity));
  for (const VarioBrush& b : vario_brushes) b.brush->Create(Grey(b.base).ChangeBrightness(b.factor));

  // Below a scale of 1 a width of whole scaled pixels is 0, and a pen 0 wide
  // draws nothing: such pens are 1 pixel wide.
  const unsigned thin = unsigned(std::max(1, ScreenThinSize));
  const unsigned one = unsigned(std::max(1, s >> 10));
  // Multiplying before the shift keeps the fraction of the scale. At 1536, a scale of 1.5, the
  // widths are 1, 3, 4, 6 and 7, whereas 3 * (s >> 10) would give 3 instead of 4.
  const unsigned widths[5] = {one, unsigned(s >> 9), unsigned((3 * s) >> 10),
                              unsigned(s >> 8), unsigned((5 * s) >> 10)};
  ZVPen* black[6] = {&ZVPen_Black_N0, &ZVPen_Black_N1, &ZVPen_Black_N2,
                     &ZVPen_Black_N3, &ZVPen_Black_N4, &ZVPen_Black_N5};
  ZVPen* white[6] = {&ZVPen_White_N0, &ZVPen_White_N1, &ZVPen_White_N2,
                     &ZVPen_White_N3, &ZVPen_White_N4, &ZVPen_White_N5};
  black[0]->Create(Pen::SOLID, thin, Grey(0));
  white[0]->Create(Pen::SOLID, thin, Grey(255));
  // Shifted by one because N0 has the thin width set above: widths[0] goes to N1 and widths[4] to
  // N5.
  for (int i = 0; i < 5; ++i) {
    black[i + 1]->Create(Pen::SOLID, widths[i], Grey(0));
    white[i + 1]->Create(Pen::SOLID, widths[i], Grey(255));
  }
  ZVPen_Petrol_C2.Create(Pen::SOLID, unsigned((s >> 10) + 2), Grey(60));
  ZVPen_Green_N1.Create(Pen::SOLID, one, Grey(182));
  ZVPen_Red_N1.Create(Pen::SOLID, one, Grey(54));
  ZVPen_Blue_N1.Create(Pen::SOLID, one, Grey(18));
  ZVPen_Grey_N0.Create(Pen::SOLID, thin, Grey(153));
  ZVPen_Grey_N1.Create(Pen::SOLID, one, Grey(153));
  ZVPen_Grey_N2.Create(Pen::SOLID, unsigned(s >> 9), Grey(153));

  const bool small = SmallScreen();
  // Five units wide on a small screen, four elsewhere.
  MapWindow::hpAircraft = small ? &ZVPen_Black_N5 : &ZVPen_Black_N4;
  ZVPen_GABRG.Create(Pen::SOLID, unsigned(small ? (5 * s) >> 10 : (3 * s) >> 10), Grey(73));

  // Two pens for each airspace class from the same profile colour: a thin one, and one three units
  // wide with its brightness changed.
  for (int k = 0; k < MapWindow::AIRSPACECLASSCOUNT; ++k) {
    MapWindow::hAirspacePens[k].Create(Pen::SOLID, one, AirspaceColour(k));
    MapWindow::hBigAirspacePens[k].Create(Pen::SOLID, unsigned((3 * s) >> 10),
                                          AirspaceColour(k).ChangeBrightness(0.75));
  }
  MapWindow::hAirspaceBorderPen.Create(Pen::SOLID, unsigned((10 * s) >> 10), Grey(255));
  SnailTrail_Create();
  // One brush per palette colour, not per airspace class as with the pens above.
  for (int k = 0; k < MapWindow::NUMAIRSPACECOLORS; ++k)
    MapWindow::hAirspaceBrushes[k].Create(ZVColor::Grey(MapWindow::Colours[k].luminosity, 127));
  MapWindow::hAboveTerrainBrush.Create(Grey(153));
  MapWindow::InitAirSpaceSldBrushes(MapWindow::Colours);

  // The order is the meaning of BgMapColor, from white at 0 to black at 9. RenderMapWindowBg
  // treats indexes above 6 as a black screen, so moving an entry across that line also changes
  // BlackScreen.
  const ZVBrush* inverse[10] = {&ZV_WHITE_BRUSH,     &ZVBrush_LightGrey, &ZVBrush_LcdGreen,
                                &ZVBrush_LcdDarkGreen, &ZVBrush_Grey,    &ZVBrush_Lake,
                                &ZVBrush_Emerald,    &ZVBrush_DarkSlate, &ZVBrush_RifleGrey,
                                &ZV_BLACK_BRUSH};
  // Copies pointers, so a later Create on a named brush shows here without another copy.
  std::copy(std::begin(inverse), std::end(inverse), MapWindow::hInvBackgroundBrush);
  MapWindow::hpStartFinishThick.Create(Pen::SOLID, unsigned(s >> 8), taskcolor);
  MapWindow::hpStartFinishThin.Create(Pen::SOLID, unsigned(s >> 9), taskcolor);
  MapWindow::hpWindThick.Create(Pen::SOLID, unsigned(s >> 8), Grey(227));
  MapWindow::hpThermalBand.Create(Pen::SOLID, unsigned(s >> 9), Grey(78));
  MapWindow::hpThermalBandGlider.Create(Pen::SOLID, unsigned(s >> 9), Grey(3));
  MapWindow::hpFinalGlideBelow.Create(Pen::SOLID, one, Grey(180));
  MapWindow::hpFinalGlideAbove.Create(Pen::SOLID, one, Grey(228));
  MapWindow::hpTerrainLine.Create(Pen::DASH, 1, Grey(48));
  MapWindow::hpTerrainLineBg.Create(Pen::SOLID, unsigned(s >> 9), Grey(152));
}

// hInvBackgroundBrush and hpAircraft keep their pointers, so the map must not be drawn between
// this call and the next ZVObjects_Create.
void ZVObjects_Delete() {
  for (const NamedBrush& b : named_brushes) b.brush->Release();
  for (const VarioBrush& b : vario_brushes) b.brush->Release();
  SnailTrail_Delete();
  for (ZVPen& p : MapWindow::hAirspacePens) p.Release();
  for (ZVBrush& b : MapWindow::hAirSpaceSldBrushes) b.Release();
  for (ZVBrush& b : MapWindow::hAirspaceBrushes) b.Release();
  MapWindow::hAboveTerrainBrush.Release();
}
