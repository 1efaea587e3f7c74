// The vario bar at the left screen edge: bricks lit up or down from a centre
// band by the climb, the netto climb or the speed to fly, with the MacCready
// setting marked.
#include <algorithm>
#include <cmath>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "platform/screen/ScreenScale.h"

// Reduces the chosen quantity to one signed number on the scale of this table, counts the steps it
// reaches and fills that many bricks outwards from the centre band. The table must ascend, because
// both lookups stop at the first step not reached. VarioBarValue also yields the value to mark,
// which ZVDrawVario places by the same table. Layout, brushes and pen live in statics and are
// rebuilt only while DoInit[MDI_DRAWVARIO] is set, so a change of size, style or colours shows
// after that flag is raised again.
const double positive_vario_step[VARIO_BRICKS] = {0.05, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75,
                                                  2.0,  2.5,  3.0, 3.5,  4.5, 5.0,  6.0, 7.0};

namespace {

// The strongest reading so far in each direction, the full scale of the g display. The start
// values are not zero, so the divisions by them hold from the first reading.
double maxPositiveG = 0.1, maxNegativeG = -0.1;

}  // namespace

// Sets mark on every path. The g branch comes first and overrides the choice in ZVVarioVal;
// circling shows the plain vario whatever that choice is.
double VarioBarValue(double& mark) {
  const NMEA_INFO& info = MapWindow::DrawInfo;
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  const double vario = info.VarioAvailable ? info.Vario : d.Vario;
  if (AircraftCategory == 2 && info.Speed > 0) {
    mark = 0;
    const double g = info.AccelZ;
    if (g > 0) {
      if (g > maxPositiveG) {
        maxPositiveG = g;
        StartupStore("..... NEW MAXPOSITIVE G=%f\n", g);
      }
      // The record reading maps to 6: with a maximum of 0.5, a g of 0.25 gives 3.0 and lights 11
      // bricks. As a new record is stored first, the result cannot pass 6.
      return g / maxPositiveG * 6;
    }
    if (g < maxNegativeG) {
      maxNegativeG = g;
      StartupStore("..... NEW MAXNEGATIVE G=%f\n", g);
    }
    // Both operands are negative or g is zero, so the quotient is not negative and the factor -6
    // turns the bar downwards.
    return g / maxNegativeG * -6;
  }
  if (MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING) || ZVVarioVal == 0) {
    mark = MACCREADY;
    return vario;
  }
  if (ZVVarioVal == 1) {
    // vario - netto is the glider's own sink, so the mark moves down by it: vario 1, netto 2 and
    // MacCready 1.5 give 0.5.
    mark = vario - d.NettoVario + MACCREADY;
    return d.NettoVario;
  }
  mark = 0;
  const double ias = info.AirspeedAvailable && info.VarioAvailable ? info.IndicatedAirspeed
                                                                    : d.IndicatedAirspeedEstimated;
  const double diff = d.VOpt - ias;
  // Too fast lights upwards, too slow downwards. The ends equal 20 / 3.3333, so the bar does not
  // jump at the limit; 10 too fast gives 3.00003, just enough for the 3.0 step.
  if (diff < -20) return 6.00006;
  if (diff > 20) return -6.00006;
  return -diff / 3.3333;
}

// Gives a count without its side: 0.6 and -0.6 both return 3. The caller has to test the sign
// again to pick the half.
int VarioBricksLit(double v) {
  int n = 0;
  if (v >= 0) {
    while (n < VARIO_BRICKS && v >= positive_vario_step[n]) ++n;
  } else {
    while (n < VARIO_BRICKS && v <= -positive_vario_step[n]) ++n;
  }
  return n;
}

// Index of the first step above the mark: 1.0 gives 5, a negative mark 0. A mark at or above the
// last step returns VARIO_BRICKS, which is no valid index.
int VarioMcBrick(double mark) {
  int i = 0;
  while (i < VARIO_BRICKS && positive_vario_step[i] <= mark) ++i;
  return i;
}

void MapWindow::ZVDrawVario(ZVSurface& surface, const PixelRect& rc) {
  static PixelRect bar, band;
  static PixelRect positive[VARIO_BRICKS], negative[VARIO_BRICKS];
  static const ZVBrush* positiveBrush[VARIO_BRICKS];
  static const ZVBrush* negativeBrush[VARIO_BRICKS];
  static ZVPen borderPen;
  static ZVBrush foreground;
  static int startup = 0;
  const int s = std::max(1, ScreenScale::screen_scale_int >> 10);
  if (DoInit[MDI_DRAWVARIO]) {
    DoInit[MDI_DRAWVARIO] = false;
    startup = 0;
    // Types 1 to 4 have a frame, and the gap keeps the bricks off it; other types use the full
    // width.
    const bool framed = ZVVarioBar >= 1 && ZVVarioBar <= 4;
    const int gap = framed ? s : 0;
    bar = {rc.left + gap, rc.top + gap, rc.left + gap + ZVVarioSize, rc.bottom - BottomSize - gap};
    const int mid = (bar.top + bar.bottom) / 2;
    band = {bar.left, mid - s, bar.right, mid + s};
    const int half = mid - s - bar.top;
    // The half less one gap per brick, shared out: a half of 200 with s = 1 gives (200 - 16) / 16
    // = 11. The minimum of 1 keeps bricks visible on a very low bar.
    const int brick = std::max(1, (half - VARIO_BRICKS * s) / VARIO_BRICKS);
    for (int k = 0; k < VARIO_BRICKS; ++k) {
      const int bottom = band.top - s - k * (brick + s);
      positive[k] = {bar.left + gap, bottom - brick, bar.right - gap, bottom};
      const int top = band.bottom + s + k * (brick + s);
      negative[k] = {bar.left + gap, top, bar.right - gap, top + brick};
    }
    const ZVColor fg = ZVColor::Grey(BgMapColor > 6 ? 255 : 0);
    borderPen.Create(Pen::SOLID, unsigned(s), fg);
    foreground.Create(fg);
    // Types 5 to 8 repeat the styles of 1 to 4 without a frame. A type of 0 gives -1 and ends in
    // the default case.
    const int style = (ZVVarioBar - 1) % 4;  // 0 coloured, 1 mono, 2 red/blue, 3 green/red
    static const ZVBrush* const up[4] = {&ZVBrush_Green, &ZVBrush_DarkYellow2, &ZVBrush_Orange, &ZVBrush_Red};
    static const ZVBrush* const down[3] = {&ZVBrush_Lake, &ZVBrush_Blue, &ZVBrush_Indigo};
    for (int k = 0; k < VARIO_BRICKS; ++k) {
      switch (style) {
        case 0:
          positiveBrush[k] = up[k / 4];
          // Four bricks share a colour; the list for down has only three, so the outermost four
          // take the foreground.
          negativeBrush[k] = k / 4 < 3 ? down[k / 4] : &foreground;
          break;
        case 2:
          positiveBrush[k] = &ZVBrush_Red;
          negativeBrush[k] = &ZVBrush_Blue;
          break;
        case 3:
          positiveBrush[k] = &ZVBrush_Green;
          negativeBrush[k] = &ZVBrush_Red;
          break;
        default:
          positiveBrush[k] = negativeBrush[k] = &foreground;
          break;
      }
    }
  }
  double mark = 0;
  const double v = VarioBarValue(mark);

  if (ZVVarioBar >= 1 && ZVVarioBar <= 4) {
    surface.SelectObject(borderPen);
    const ZVBrush* background = hInvBackgroundBrush[std::clamp(int(BgMapColor), 0, 9)];
    surface.SelectObject(background != nullptr ? *background : ZV_WHITE_BRUSH);
    surface.Rectangle(bar.left, bar.top, bar.right, bar.bottom);
  }
  surface.FillRect(&band, &foreground);
  // The first three frames after a rebuild light both halves in full, whatever the value.
  const bool all = startup < 3;
  if (all) ++startup;
  const int lit = all ? VARIO_BRICKS : VarioBricksLit(v);
  for (int k = 0; k < VARIO_BRICKS; ++k) {
    if ((all || v >= 0) && k < lit) surface.FillRect(&positive[k], positiveBrush[k]);
    if ((all || v < 0) && k < lit) surface.FillRect(&negative[k], negativeBrush[k]);
  }

  const int mc = VarioMcBrick(mark);
  // The mark is placed on the upper half only, and left out when it lies beyond the last brick.
  // The bitmap is scaled to the bar's width with its proportions kept: 20 by 10 on a width of 30
  // becomes 30 by 15.
  if (mc < VARIO_BRICKS && hMcVario) {
    const PixelSize size = hMcVario.GetSize();
    const int w = bar.right - bar.left;
    const int h = size.cx > 0 ? size.cy * w / size.cx : 0;
    const int centre = (positive[mc].top + positive[mc].bottom) / 2;
    if (w > 0 && h > 0) hMcVario.Draw(surface, bar.left, centre - h / 2, w, h);
  }
}
