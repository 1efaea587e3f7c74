// MapWindow::DrawBottomBar: the strip of up to ten labelled values along the
// bottom of the screen, one of ten stripes of values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/Device.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/DataOptions.h"
#include "draw/FlightMode.h"
#include "draw/InfoBoxes.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/PageSupport.h"
#include "draw/Pens.h"
#include "draw/ValueFormatter.h"
#include "lib/UTF8.h"
#include "platform/font/FontSet.h"
#include "platform/os/SystemInfo.h"

namespace {

// Layout measures the fonts and the icons, divides the width into slots and fixes the row heights,
// whenever the DoInit flag asks for it. DrawBottomBar then paints the background, settles which
// stripe to show and walks the fields, giving each a slot and having StripeField or Format fill
// one shared Field with value, unit and title. FieldEnd keeps both the slot division and the
// single values clear of the icons. The results of Layout and the stripe remembered during
// circling outlive a frame in the variables below, so the flag must be set before the first
// drawing and whenever the fonts or the geometry change.
constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

// True while the circling stripe has replaced the chosen one; OldBottomMode then holds the stripe
// to go back to.
bool wascircling = false;
short OldBottomMode = 0;
// Row 1 is the lower row on the screen and row 2 the one above it. Landscape uses row 1 alone;
// portrait starts in row 2 and continues in row 1.
short yRow1Title, yRow1Value, yRow1Unit, yRow2Title, yRow2Value, yRow2Unit;
int bbsplitter = 1;
// Slot widths in pixels: splitoffset for the row that starts with field 1, splitoffset2 for the
// portrait row below it. They can differ because different icons may stand beside each row.
int splitoffset = 1, splitoffset2 = 1;
// The icons drawn over the bar's right end (battery, logger, page), as
// big as they are on this screen.
PixelRect iconBoxes[3];

// One value ready to draw. Text in value is drawn even when valid is false, which is how the
// dashes get on the screen, but the unit is then left out.
struct Field {
  char value[N];
  char unit[N];
  char title[N];
  bool valid;
};

// The texts are emptied first because DrawBottomBar reuses one Field for the whole loop: a text
// that ZVFormatValue leaves alone must not show the previous field's content.
bool Format(Field& f, int id, bool own) {
  f.value[0] = f.unit[0] = f.title[0] = '\0';
  f.valid = MapWindow::ZVFormatValue(static_cast<short>(id), own, f.value, f.unit, f.title);
  return f.valid;
}

// The value id comes from the configured infoboxes of the given flight mode, and the title is cut
// to 7 characters to fit the narrow slot.
void Custom(Field& f, int field, unsigned flyMode) {
  Format(f, static_cast<int>(GetInfoboxIndex(field, flyMode)), true);
  CropString(f.title, 7);
}

// A duration counted from seconds. The unit "h" is set only when TimeToTextDown returns true;
// otherwise it stays empty and DrawBottomBar reserves no room for it.
void Car(Field& f, unsigned token, int seconds) {
  CopyTruncateString(f.title, N, MsgToken(token));
  f.unit[0] = '\0';
  if (MapWindow::DerivedDrawInfo.Flying) {
    f.valid = true;
    if (Units::TimeToTextDown(f.value, seconds)) CopyTruncateString(f.unit, N, "h");
  } else {
    f.valid = false;
    CopyTruncateString(f.value, N, "--:--");
  }
}

// The satellite count, with the port of the active receiver in the title. The simulator returns
// early with a fixed text, as its state depends on neither.
void GpsState(Field& f) {
  f.unit[0] = '\0';
  if (RUN_MODE == RUN_SIM) {
    CopyTruncateString(f.title, N, MsgToken(1199));
    CopyTruncateString(f.value, N, "SIM");
    f.valid = true;
    return;
  }
  const int sats = MapWindow::DrawInfo.SatellitesUsed;
  // Counts outside 1 to 30 are taken as no usable figure: 0 and 31 both give dashes.
  f.valid = sats >= 1 && sats <= 30;
  if (f.valid)
    snprintf(f.value, N, "%d", sats);
  else
    CopyTruncateString(f.value, N, "---");
  // This title stays if no device is marked active; the loop overwrites it at the first one that
  // is.
  snprintf(f.title, N, "%s:?", MsgToken(1199));
  for (const DeviceDescriptor_t& d : DeviceList)
    if (d.nmeaParser.activeGPS) {
      // The port number becomes a letter, 0 giving A and 2 giving C. The clamp keeps it within A
      // to Z, so 30 gives Z.
      snprintf(f.title, N, "  (%s:%c)", MsgToken(1199), 'A' + std::clamp(d.PortNumber, 0, 25));
      break;
    }
}

// The value is a word, not a number: it names which altitude is in use for navigation, and dashes
// stand in when no barometric altitude is available.
void BaroSource(Field& f) {
  CopyTruncateString(f.title, N, MsgToken(1068));
  f.unit[0] = '\0';
  f.valid = MapWindow::DrawInfo.BaroAltitudeAvailable;
  if (!f.valid)
    CopyTruncateString(f.value, N, "---");
  else
    CopyTruncateString(f.value, N, MsgToken(EnableNavBaroAltitude ? 894 : 491));
}

// Field k (1 to 8) of the stripe.
void StripeField(Field& f, int stripe, int k) {
  const bool car = AircraftCategory == 2;
  // Negative counters count as zero, so that the sum of both can be used as a divisor once it is
  // at least 1.
  const int moving = std::max(0, Trip_Moving_Time), steady = std::max(0, Trip_Steady_Time);
  using MM = MapWindow::Mode;
  // The tables below are read at k - 1, so k must stay within 1 to 8. DrawBottomBar fills fields 9
  // and 10 itself, the same for every stripe.
  switch (stripe) {
    case 0: return Custom(f, k, MM::MODE_FLY_CIRCLING);
    case 7: return Custom(f, k, MM::MODE_FLY_CRUISE);
    case 8: return Custom(f, k, MM::MODE_FLY_FINAL_GLIDE);
    case 9:
      Format(f, static_cast<int>(GetInfoboxType(k)), k != 2);
      CropString(f.title, 7);
      return;
    case 1: {
      static const int ids[8] = {VID_LAST_THERMAL_AVERAGE, VID_GROUND_SPEED,        VID_ALTITUDE,
                                 VID_TRACK,                VID_HEAD_WIND,           VID_GLIDE_RATIO_CURRENT,
                                 VID_GLIDE_RATIO_AVERAGE,  VID_GLIDE_RATIO_CRUISE};
      if (car && k == 1) {
        Format(f, VID_ODOMETER, true);
        return;
      }
      if (car && k == 5) {
        CopyTruncateString(f.title, N, MsgToken(2091));
        CopyTruncateString(f.unit, N, Units::GetHorizontalSpeedName());
        const int trip = moving + steady;
        // Guards the division: with no trip time yet the field shows dashes. An odometer of 36000
        // over 1800 seconds gives 20, times SPEEDMODIFY.
        f.valid = trip >= 1;
        if (f.valid)
          snprintf(f.value, N, "%.1f", MapWindow::DerivedDrawInfo.Odometer * SPEEDMODIFY / trip);
        else
          CopyTruncateString(f.value, N, "---");
        return;
      }
      // For a car the last three fields of this stripe all show the local time in place of the
      // glide ratios.
      if (car && k >= 6) {
        Format(f, VID_TIME_LOCAL, false);
        return;
      }
      Format(f, ids[k - 1], true);
      return;
    }
    case 2: {
      const bool feet = AltitudeUnit_Config == 1;
      // Not static like the table of stripe 1: the fifth and sixth entries change places with the
      // altitude unit setting, which may change between calls.
      const int ids[8] = {VID_ALTITUDE_GPS,  VID_ALTITUDE_BARO, VID_ALTITUDE_QFE,
                          VID_HEIGHT_AGL,    feet ? VID_ALTITUDE_ALT_UNIT : VID_FLIGHT_LEVEL,
                          feet ? VID_FLIGHT_LEVEL : VID_ALTITUDE_ALT_UNIT, VID_TERRAIN_ELEVATION,
                          VID_HEIGHT_AGL_ALT_UNIT};
      Format(f, ids[k - 1], true);
      return;
    }
    case 3: {
      if (car) {
        switch (k) {
          case 1: return Car(f, 1809, moving);
          case 2: return Car(f, 1810, steady);
          case 3: return Car(f, 1811, moving + steady);
          case 4:
            CopyTruncateString(f.title, N, "AvgSpd");
            CopyTruncateString(f.unit, N, Units::GetHorizontalSpeedName());
            snprintf(f.value, N, "%.1f", Rotary_Speed * SPEEDMODIFY);
            f.valid = true;
            return;
          case 5:
            CopyTruncateString(f.title, N, "AvgDist");
            CopyTruncateString(f.unit, N, Units::GetDistanceName());
            // A distance of 100000 or more is shown as 0.00.
            snprintf(f.value, N, "%.2f", Rotary_Distance >= 100000 ? 0.0 : Rotary_Distance * DISTANCEMODIFY);
            f.valid = true;
            return;
          case 6:
          case 7: Format(f, VID_ALTITUDE_MAX, true); return;
          default: Format(f, VID_HEIGHT_GAIN_MAX, true); return;
        }
      }
      // Built on each call because the second entry depends on what UseContestEngine returns at
      // that moment.
      const int ids[8] = {VID_CLIMB_AVERAGE_TOTAL, UseContestEngine() ? VID_CONTEST_CLASSIC_DISTANCE : VID_ODOMETER,
                          VID_FLIGHT_TIME,         VID_HOME_DISTANCE,
                          VID_ALTITUDE_MAX,        VID_ODOMETER,
                          VID_PERCENT_CLIMB,       VID_HEIGHT_GAIN_MAX};
      Format(f, ids[k - 1], true);
      return;
    }
    case 4: {
      if (k == 5) {
        CopyTruncateString(f.title, N, MsgToken(1200));
        const double start = MapWindow::DerivedDrawInfo.TaskStartAltitude;
        f.valid = start > 0;
        if (f.valid) {
          // The limit is applied before the cast, since converting a double beyond the range of
          // int is undefined.
          snprintf(f.value, N, "%d", static_cast<int>(std::min(start * ALTITUDEMODIFY, 1e9)));
          CopyTruncateString(f.unit, N, Units::GetAltitudeName());
        } else {
          CopyTruncateString(f.value, N, "---");
          f.unit[0] = '\0';
        }
        return;
      }
      // The 0 in fifth place only keeps the positions aligned; k == 5 has returned above and does
      // not read it.
      static const int ids[8] = {VID_FINAL_DISTANCE,        VID_FINAL_ALTITUDE_DIFF, VID_TASK_TIME_TO_GO,
                                 VID_TASK_DISTANCE_COVERED, 0,                       VID_TASK_SPEED_ACHIEVED,
                                 VID_FINAL_GLIDE_RATIO,     VID_TASK_SPEED};
      Format(f, ids[k - 1], true);
      return;
    }
    case 5: {
      static const int land[8] = {VID_BEST_ALTERNATE_GLIDE_RATIO, VID_BEST_ALTERNATE_ARRIVAL, VID_ALTERNATE1_GLIDE_RATIO,
                                  VID_ALTERNATE1_ARRIVAL,         VID_ALTERNATE2_GLIDE_RATIO, VID_ALTERNATE2_ARRIVAL,
                                  VID_HOME_ARRIVAL,               VID_HOME_RADIAL};
      // Portrait groups three ratios and then their three arrivals. With three slots a row, field
      // 4 falls in slot 0 of the second row, so each arrival stands under its own ratio.
      static const int port[8] = {VID_BEST_ALTERNATE_GLIDE_RATIO, VID_ALTERNATE1_GLIDE_RATIO, VID_ALTERNATE2_GLIDE_RATIO,
                                  VID_BEST_ALTERNATE_ARRIVAL,     VID_ALTERNATE1_ARRIVAL,     VID_ALTERNATE2_ARRIVAL,
                                  VID_HOME_ARRIVAL,               VID_HOME_RADIAL};
      Format(f, ScreenLandscape ? land[k - 1] : port[k - 1], true);
      const bool ratio = ScreenLandscape ? (k == 1 || k == 3 || k == 5) : (k >= 1 && k <= 3);
      if (ratio) CropString(f.title, 7);
      // In landscape each arrival follows its ratio, so the arrows refer to the title on the left;
      // in portrait the arrivals go without a title.
      if (ScreenLandscape && (k == 2 || k == 4 || k == 6)) CopyTruncateString(f.title, N, "<<<");
      if (!ScreenLandscape && k >= 4 && k <= 6) f.title[0] = '\0';
      return;
    }
    case 6:
      switch (k) {
        case 1: Format(f, VID_BATTERY, true); return;
        case 2: Format(f, VID_EXT_BATTERY1, true); return;
        case 3: return GpsState(f);
        case 4: return BaroSource(f);
        case 5: {
          CopyTruncateString(f.title, N, "CPU");
          const int load = CpuSummary();
          // A load outside 0 to 100 counts as no reading.
          f.valid = load >= 0 && load <= 100;
          if (f.valid) {
            snprintf(f.value, N, "%d", load);
            CopyTruncateString(f.unit, N, "%");
          } else {
            CopyTruncateString(f.value, N, "---");
            f.unit[0] = '\0';
          }
          return;
        }
        case 6: Format(f, VID_LOGGER_STATUS, true); return;
        case 7: Format(f, VID_EXT_BATTERY2, true); return;
        default: Format(f, VID_EXT_BATTERY_BANK, true); return;
      }
    default:
      // No such stripe: the formatter's entry of no value.
      Format(f, 255, true);
      return;
  }
}

// Where a field between top and bottom must end: left of the icons beside
// it, and within its slot.
int FieldEnd(int top, int bottom, int slotRight) {
  // A box counts only if it has a width and overlaps the height from top to bottom, so an icon
  // beside one row does not shorten the other. The leftmost such icon decides.
  int end = slotRight;
  for (const PixelRect& b : iconBoxes)
    if (b.right > b.left && b.top < bottom && top < b.bottom) end = std::min(end, b.left - IBLSCALE(2));
  return end;
}

void Layout(ZVSurface& surface, const PixelRect& rc) {
  wascircling = false;
  OldBottomMode = 0;
  surface.SelectObject(ZVXBottomBarTitleFont);
  const int ht = surface.GetTextHeight("M");
  surface.SelectObject(ZVXBottomBarUnitFont);
  const int wu = surface.GetTextWidth("m");
  surface.SelectObject(ZVXBottomBarValueFont);
  PixelSize v{};
  surface.GetTextSize("12345", &v);
  const int hv = v.cy, wv = v.cx;
  // Rows are measured up from the bottom edge. With a value height of 20 the lower row is centred
  // 10 pixels above it and the upper one 40; the gap holds the lower row's titles.
  yRow1Value = yRow1Unit = static_cast<short>(rc.bottom - hv / 2);
  yRow1Title = static_cast<short>(yRow1Value - hv / 2 - ht / 2 + IBLSCALE(2));
  yRow2Value = yRow2Unit = static_cast<short>(rc.bottom - 2 * hv);
  yRow2Title = static_cast<short>(yRow2Value - hv / 2 - ht / 2 + IBLSCALE(2));
  const int width = rc.right - rc.left - IBLSCALE(26);
  // A slot has room for five digits and, unless units are hidden, one wide letter. A width of 454
  // with slots of 90 gives 5.04, rounded to 5 slots.
  const int slot = std::max(1, IBLSCALE(2) + wv + (HideUnits ? 0 : wu));
  // At least one slot: the slot width divides by it.
  bbsplitter = std::clamp(static_cast<int>(std::lround(static_cast<double>(width) / slot)), 1, 10);
  // Each row's slots end left of the icons beside that row (the battery and
  // logger beside the upper one in portrait, the page icon below them).
  const FlightModeLayout icons =
      LayoutFlightModeIcons(rc, BottomSize, hMM0.GetSize(), hLogger.GetSize(), hBattery12.GetSize());
  auto box = [](const RasterPoint& p, const PixelSize& s) { return PixelRect{p.x, p.y, p.x + s.cx, p.y + s.cy}; };
  iconBoxes[0] = box(icons.batteryPoint, icons.batteryNewSize);
  iconBoxes[1] = box(icons.loggerPoint, icons.loggerNewSize);
  iconBoxes[2] = box(icons.mmPoint, icons.mmNewSize);
  // The usable width of the row centred at y. It is measured again for each row, so a row without
  // icons keeps the full width.
  auto rowWidth = [&](int y) { return std::min(width, FieldEnd(y - hv / 2, y + hv / 2, rc.right) - rc.left); };
  splitoffset = std::max(1, rowWidth(ScreenLandscape ? yRow1Value : yRow2Value) / bbsplitter);
  splitoffset2 = std::max(1, rowWidth(yRow1Value) / bbsplitter);
  // A stripe that is switched off gives way to the first enabled one from 1 to 9; if none is
  // enabled, BottomMode stays as it is. The range test comes first because BottomMode indexes
  // ConfBB.
  if (BottomMode >= 0 && BottomMode <= 9 && !ConfBB[BottomMode]) {
    for (short m = 1; m <= 9; ++m)
      if (ConfBB[m]) {
        BottomMode = m;
        break;
      }
  }
  DoInit[MDI_DRAWBOTTOMBAR] = false;
}

}  // namespace

void MapWindow::DrawBottomBar(ZVSurface& surface, const PixelRect& rc) {
  if (DoInit[MDI_DRAWBOTTOMBAR]) Layout(surface, rc);
  surface.SetBackgroundTransparent();

  const PixelRect bar{0, rc.bottom - BottomSize, rc.right, rc.bottom};
  const ZVBrush& brush = Appearance.InverseInfoBox ? ZV_BLACK_BRUSH : ZVBrush_Nlight;
  int textColour = 0;
  // Outside the plain map, or above 99 percent, the bar is solid with a line on top. From 1 to 99
  // the percentage becomes an alpha value, 50 giving 127, and at 0 nothing is painted.
  if (MapSpaceMode != MSM_MAP || BarOpacity > 99) {
    surface.FillRect(&bar, &brush);
    VDrawLine(surface, rc, rc.left, bar.top, rc.right, bar.top, Appearance.InverseInfoBox ? Lum(255) : Lum(0));
    textColour = 255;
  } else if (BarOpacity >= 1) {
    const ZVBrush seeThrough(
        ZVColor::Grey(brush.color.luminosity, static_cast<uint8_t>(std::floor(BarOpacity * 2.55))));
    surface.FillRect(&bar, &seeThrough);
    textColour = BarOpacity > 25 ? 255 : 0;
  }

  // The stripe is saved and switched on the first circling frame only, so one picked by hand while
  // circling is not overridden. When circling ends, or the option is turned off, the saved stripe
  // returns.
  if (ConfBB0Auto && mode.Is(Mode::MODE_CIRCLING)) {
    if (!wascircling) {
      wascircling = true;
      OldBottomMode = BottomMode;
      BottomMode = 0;
    }
  } else if (wascircling) {
    BottomMode = OldBottomMode;
    wascircling = false;
  }

  const int stripe = BottomMode;
  int secondRowSlot = 0;
  Field f;
  for (int field = 1; field <= 10; ++field) {
    int slot;
    bool secondRow = false;
    // With 5 slots, fields 1 to 5 take slots 0 to 4. In portrait fields 6 to 10 then start again
    // at slot 0 of the second row; in landscape the loop ends.
    if (field <= 2 || bbsplitter > field - 1) {
      slot = field - 1;
    } else if (ScreenLandscape) {
      break;
    } else {
      if (secondRowSlot >= bbsplitter) break;
      slot = secondRowSlot++;
      secondRow = true;
    }
    if (field == 9)
      Format(f, VID_AIRSPEED_INDICATED, true);
    else if (field == 10)
      Format(f, VID_SPEED_MACCREADY, true);
    else
      StripeField(f, stripe, field);

    // The first row is the lower in landscape, the upper in portrait.
    const bool lower = ScreenLandscape || secondRow;
    const int yValue = lower ? yRow1Value : yRow2Value;
    const int yUnit = lower ? yRow1Unit : yRow2Unit;
    const int yTitle = lower ? yRow1Title : yRow2Title;
    const int offset = secondRow ? splitoffset2 : splitoffset;
    // The centre of the slot: with slots 100 wide, slot 2 is centred 250 pixels from the left
    // edge.
    const int x = rc.left + offset / 2 + slot * offset;

    // A value with its unit wider than the half slot right of its centre,
    // or reaching the icons beside it, moves left (not past its slot), so
    // that the unit stays readable.
    const bool withUnit = f.valid && !HideUnits && f.unit[0] != '\0';
    surface.SelectObject(ZVXBottomBarUnitFont);
    const int unitWidth = withUnit ? surface.GetTextWidth(f.unit) + IBLSCALE(1) : 0;
    surface.SelectObject(ZVXBottomBarValueFont);
    const int w = surface.GetTextWidth(f.value), hv = surface.GetTextHeight(f.value);
    const int end = FieldEnd(yValue - hv / 2, yValue + hv / 2, rc.left + (slot + 1) * offset);
    const int over = x + w / 2 + unitWidth - end;
    // Slot 2 of width 100 is centred at 250 and ends at 300. A value 60 wide with a unit of 30
    // would reach 310, so it moves to 240. With a unit of 50 it would need 220, but stops at 230,
    // where the value touches the left edge of its slot.
    const int vx = over > 0 ? std::max(rc.left + slot * offset + w / 2, x - over) : x;
    ZVWriteText(surface, f.value, vx, yValue, false, 2, Lum(f.valid ? textColour : 255), false, nullptr);
    if (withUnit) {
      surface.SelectObject(ZVXBottomBarUnitFont);
      const int h = surface.GetTextHeight(f.unit);
      ZVWriteText(surface, f.unit, vx + w / 2 + IBLSCALE(1), yUnit - h / 2, false, 0, Lum(textColour), false, nullptr);
    }
    surface.SelectObject(ZVXBottomBarTitleFont);
    ZVWriteText(surface, f.title, x + (field <= 4 ? IBLSCALE(7) : IBLSCALE(3)), yTitle, false, 2, Lum(textColour), false,
                nullptr);
  }
}
