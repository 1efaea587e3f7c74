/*
 * Runs the on-screen menu buttons and turns label texts with macros into what they show.
 * CreateButtonLabels places the windows in a grid, SetLabelText expands a text and shows or hides
 * its button, and a press followed by a release sends the button's number to InputEvents.
 * ExpandMacros takes one snapshot of the flight data, then lets an accelerator replace the whole
 * label or works through the named macros and the custom menu slots. A greyed flag is handed along
 * by reference and ends up as _EnableMenu being false: the button stays visible with a dashed
 * frame but does nothing.
 */
#include "ui/ButtonLabel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/MenuGrid.h"
#include "draw/Multimap.h"
#include "lib/UTF8.h"
#include "logger/ReplayLogger.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/Kobo.h"
#include "platform/os/Rotate.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "ui/CustomKeys.h"
#include "ui/InputEvents.h"
#include "ui/WindowControl.h"

namespace {

MenuButton MenuButtons[ButtonLabel::NUMBUTTONLABELS];

// Buttons count from 1, so button 1 is element 0. A number out of range gives null, which the
// callers here test or pass on.
MenuButton* ButtonAt(int button) {
  if (button < 1 || button > ButtonLabel::NUMBUTTONLABELS) return nullptr;
  return &MenuButtons[button - 1];
}

struct Cell {
  int row, col;
};

// By button 1 to 16: landscape 5 x 5, portrait 7 x 4.
constexpr Cell kLandscape[16] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3},
                                 {4, 4}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};
// Button 5 sits at row 4, column 0 in landscape and at row 1, column 3 here. Buttons 10 to 16 have
// the same cells in both tables.
constexpr Cell kPortrait[16] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
                                {5, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};

}  // namespace

bool MenuButton::OnPaint(ZVSurface& surface, const PixelRect& rc) {
  WndTextLabel::OnPaint(surface, rc);
  Canvas* canvas = surface.GetCanvas();
  if (_EnableMenu || canvas == nullptr || _Text.empty()) return true;
  // The solid frame gives way to a dashed one, two scaled pixels wide.
  const int w = int(canvas->GetWidth()), h = int(canvas->GetHeight());
  // The shift drops the fraction of the scale: 2560 gives 2 and so 4 pixels, while anything below
  // 2048 gives the minimum of 2.
  const unsigned width = unsigned(std::max(2, 2 * (ScreenScale::screen_scale_int >> 10)));
  // White goes over the solid frame first, or it would show through the gaps between the dashes.
  canvas->DrawOutlineRectangle(0, 0, w, h, Color(255, Color::OPAQUE));
  canvas->DrawOutlineRectangle(0, 0, w, h, Pen(Pen::DASH, uint8_t(width), Color(0, Color::OPAQUE)));
  return true;
}

bool MenuButton::OnLButtonDown(const RasterPoint&) {
  _LButtonDown = true;
  return true;
}

bool MenuButton::OnLButtonDblClick(const RasterPoint&) {
  // The second press of a double click arms the button as well, so two quick taps run the event
  // twice.
  _LButtonDown = true;
  return true;
}

bool MenuButton::OnLButtonUp(const RasterPoint&) {
  // Cleared first: the event may end the program, which destroys this
  // button's window (the object lives on).
  const bool run = _EnableMenu && _LButtonDown;
  // Clears the other buttons too. If a press on one button ends on another, nothing runs, and the
  // first is not left armed for a later stray release.
  for (MenuButton& b : MenuButtons) b._LButtonDown = false;
  if (run) InputEvents::processButton(int(_MenuId));
  return true;
}

PixelRect GetButtonPosition(unsigned button, const PixelRect& rc) {
  // Also keeps the index within the 16 cells of either table.
  if (button < 1 || button > 16) return PixelRect{};
  const bool landscape = ScreenLandscape;
  const Cell cell = landscape ? kLandscape[button - 1] : kPortrait[button - 1];
  return MenuGridCell(MenuGridOf(rc, landscape), cell.row, cell.col);
}

void ButtonLabel::CreateButtonLabels(const PixelRect& rect) {
  ContainerWindow* main = FormsMainWindow();
  for (int i = 1; i <= NUMBUTTONLABELS; ++i) {
    MenuButton& b = MenuButtons[i - 1];
    // Lets this be called again for a new screen rectangle. NeedsDestroy rather than IsDefined,
    // because a button created 0 pixels wide is still among its parent's children.
    if (b.NeedsDestroy()) b.Destroy();
    b._EnableMenu = false;
    b._LButtonDown = false;
    b.Create(main, GetButtonPosition(unsigned(i), rect));
    if (b.IsDefined()) {
      b._TextColor = ZVColor::Grey(0);
      b._BkColor = ZVColor::Grey(255);
      b._BkBrush = ZVBrush{ZVColor::Grey(255)};
      // The number OnLButtonUp hands to InputEvents, counted from 1.
      b._MenuId = unsigned(i);
    }
  }
}

void ButtonLabel::SetFont(const ZVFont* font) {
  for (MenuButton& b : MenuButtons) b.SetFont(font);
}

void ButtonLabel::Destroy() {
  // The objects are static and stay; CreateButtonLabels can give them windows again.
  for (MenuButton& b : MenuButtons) {
    b._EnableMenu = false;
    b._LButtonDown = false;
    if (b.NeedsDestroy()) b.Destroy();
  }
}

MenuButton* ButtonLabel::Button(int button) { return ButtonAt(button); }

bool ButtonLabel::IsVisible(int button) {
  const MenuButton* b = ButtonAt(button);
  return b != nullptr && b->IsDefined() && b->IsVisible();
}

bool ButtonLabel::IsEnabled(int button) {
  const MenuButton* b = ButtonAt(button);
  // Tells whether a tap would run, not whether the window is enabled: a greyed button is visible
  // and has an enabled window, yet answers false.
  return b != nullptr && b->_EnableMenu;
}

void ButtonLabel::SetLabelText(int button, const char* text) {
  MenuButton* b = ButtonAt(button);
  if (b == nullptr) return;
  auto hide = [b] {
    b->_EnableMenu = false;
    b->Hide();
    b->SetEnabled(false);
  };
  // A leading space hides the button just as an empty text does, before any macro is looked at.
  if (text == nullptr || text[0] == '\0' || text[0] == ' ') return hide();
  char expanded[100];
  const bool greyed = ExpandMacros(text, expanded, sizeof(expanded));
  b->_TextColor = ZVColor::Grey(0);
  b->_EnableMenu = !greyed;
  // Tested again because macros can expand to nothing: "$(OnlyInSim)" on its own leaves an empty
  // text, and the button is hidden.
  if (expanded[0] == '\0' || expanded[0] == ' ') return hide();
  // The translation is looked up after expansion, so it is the expanded text that has to match.
  b->SetWndText(ZVGetText(expanded));
  b->BringToTop();
  b->Show();
  // Applies to greyed buttons too. WindowList::FindAt passes over disabled windows, so a tap would
  // otherwise go to whatever lies behind; this way the button takes it and ignores it.
  b->SetEnabled(true);
  b->Invalidate();
}

// ---- label macros

namespace {

// What the macros read of the flight records, copied under the lock.
struct FlightView {
  bool flying = false;
  bool flarm = false;
  bool baro = false;
  bool terrainValid = false;
  bool finalGlide = false;
  bool autoMc = false;
  double speed = 0;
  double altitude = 0;
};

// Copying keeps the lock short: texts are formatted after it is released, and the values all come
// from one locked read.
FlightView CopyFlight() {
  FlightView v;
  LockFlightData();
  v.flying = CALCULATED_INFO.Flying;
  v.flarm = GPS_INFO.FLARM_Available;
  v.baro = GPS_INFO.BaroAltitudeAvailable;
  v.terrainValid = CALCULATED_INFO.TerrainValid;
  v.finalGlide = CALCULATED_INFO.FinalGlide;
  v.autoMc = CALCULATED_INFO.AutoMacCready;
  v.speed = GPS_INFO.Speed;
  v.altitude = GPS_INFO.Altitude;
  UnlockFlightData();
  return v;
}

std::string Tok(unsigned n) { return MsgToken(n); }
std::string Lines(unsigned a, unsigned b) { return Tok(a) + "\n" + Tok(b); }
std::string Lines(unsigned a, const std::string& b) { return Tok(a) + "\n" + b; }
// Gives message numbers, not text; Lines looks them up.
unsigned OnOff(bool on) { return on ? 491 : 894; }

std::string Format(const char* format, const std::string& word) {
  char buf[128];
  snprintf(buf, sizeof(buf), format, word.c_str());
  return buf;
}

std::string Choice(const char* kind, unsigned token, bool active) {
  char format[32];
  // Formats in two passes: "%%s" survives the first as "%s" for the word. Choice("Mc", 2077, true)
  // builds "Mc\n_%s_", and the underscores mark the active choice. kind must not contain a percent
  // sign.
  snprintf(format, sizeof(format), active ? "%s\n_%%s_" : "%s\n%%s", kind);
  return Format(format, Tok(token));
}

bool OnMap() { return MapSpaceMode == MSM_MAP; }
bool AnyPan() { return MapWindow::mode.AnyPan(); }
bool SimMode() { return RUN_MODE == RUN_SIM; }

// Accelerator n: the whole label; false when the label stays as written.
bool Accelerator(int n, const FlightView& f, std::string& text, bool& greyed) {
  switch (n) {
    case 0:
      if (!LockMode(0)) {
        // An empty text makes SetLabelText hide the button, whereas greyed leaves it on show.
        text.clear();
        break;
      }
      text = Tok(LockMode(1) ? 965 : 966);
      if (!LockMode(3)) greyed = true;
      break;
    case 1: text = Tok(2004) + Tok(AnyPan() ? 491 : 894); break;
    case 2: text = Lines(2082, AnyPan() ? 491 : 894); break;
    case 3:
      text = Tok(2023);
      greyed = true;
      break;
    case 4: {
      char buf[32];
      snprintf(buf, sizeof(buf), "%2.1lf", MACCREADY * LIFTMODIFY);
      text = Lines(2078, std::string(buf));
      break;
    }
    case 5: {
      unsigned word = 1201;
      if (f.autoMc) {
        switch (AutoMcMode) {
          case 0: word = 1681; break;
          case 1: word = 1682; break;
          // Mode 2 borrows the word of the mode in effect: 1681 as in mode 0 on final glide,
          // otherwise 1682 as in mode 1.
          case 2: word = f.finalGlide ? 1681 : 1682; break;
          case 3: word = 1683; break;
          default: word = 1202; break;
        }
      }
      char buf[128];
      snprintf(buf, sizeof(buf), "Mc %s\n%2.1lf", MsgToken(word), MACCREADY * LIFTMODIFY);
      text = buf;
      break;
    }
    case 6:
      // With point 3 active, a valid point 5 gives 802. If point 4 is the last the word is 801,
      // and without a point 4 the button is also greyed.
      text = Tok(ValidTaskPoint(ActiveTaskPoint + 2) ? 802 : 801);
      if (!ValidTaskPoint(ActiveTaskPoint + 1)) greyed = true;
      break;
    case 7:
      // Tested before the multiple starts, so from point 1 the label is the same with or without
      // them. At point 0 the button cycles the starts if there are several, and is greyed if not.
      if (ActiveTaskPoint == 1) {
        text = Tok(804);
        if (!ValidTaskPoint(0)) greyed = true;
      } else if (EnableMultipleStartPoints) {
        text = ActiveTaskPoint == 0 ? "StartPnt\nCycle" : Tok(803);
        if (!ValidTaskPoint(0)) greyed = true;
      } else {
        text = Tok(803);
        if (ActiveTaskPoint <= 0) greyed = true;
      }
      break;
    case 8:
    case 39:
      text = Tok(n == 8 ? 2019 : 1850);
      // Needs a valid point 1 besides the active one, so a task of a single point greys the
      // button.
      if (!ValidTaskPoint(ActiveTaskPoint) || !ValidTaskPoint(1)) greyed = true;
      break;
    case 9:
      text = Tok(2037);
      if (f.terrainValid && IsMultimapTerrain() && ZVVarioBar == 0) greyed = true;
      break;
    case 10:
      text = Lines(2045, f.baro && EnableNavBaroAltitude ? 1174 : 1068);
      if (!f.baro) greyed = true;
      break;
    case 11: text = SimMode() ? Tok(2074) : std::string(); break;
    case 12: return false;
    case 13: text = Lines(2115, OnOff(UseTotalEnergy)); break;
    case 14: text = Lines(2080, OnOff(Shading != 0)); break;
    case 15: text = Lines(2055, OnOff(EnableSoundModes)); break;
    case 16:
      text = Tok(2306) + "\n";
      if (!RadioPara.Enabled) greyed = true;
      break;
    case 17: {
      const bool t = IsMultimapOverlaysText();
      const bool g = IsMultimapOverlaysGauges();
      unsigned word;
      if (!HaveGauges()) word = t ? 491 : 2234;
      else if (t && g) word = 2234;
      else if (t) word = 2235;
      else if (g) word = 898;
      else word = 899;
      text = Lines(2079, word);
      break;
    }
    case 18:
      text = Lines(2065, OnOff(Orbiter != 0));
      if (EnableThermalLocator == 0) greyed = true;
      break;
    case 19: text = Lines(2029, OnOff(IsMultimapAirspace())); break;
    case 20: text = Lines(2009, MapWindow::zoom.AutoZoom() ? 418 : 897); break;
    case 21: text = Lines(2027, OnOff(IsMultimapTopology())); break;
    case 22: text = Lines(2028, OnOff(IsMultimapTerrain())); break;
    case 23:
    case 24:
    case 25:
    case 26: {
      static constexpr unsigned kToken[4] = {2031, 2032, 2034, 2033};
      // Runs parallel to kToken, both indexed by n - 23: accelerator 24 takes token 2032 and is
      // marked active when the forced mode is 1.
      static constexpr unsigned kForced[4] = {2, 1, 0, 4};
      text = Choice("DspMode", kToken[n - 23], MapWindow::mode.UserForcedMode() == kForced[n - 23]);
      if (!OnMap()) greyed = true;
      break;
    }
    case 27: text = Choice("Auto", 2117, f.autoMc && AutoMcMode == 2); break;
    case 28: text = Choice("Auto", 2033, AutoMcMode == 0); break;
    case 29: text = Choice("Auto", 2075, AutoMcMode == 1); break;
    case 30: text = Choice("Auto", 2076, AutoMcMode == 3); break;
    case 31: text = Choice("Mc", 2077, !f.autoMc); break;
    case 32: {
      static constexpr unsigned kMode[5] = {184, 897, 139, 359, 75};
      // The range test guards the table; a mode outside 0 to 4 gets word 76.
      text = Lines(2029, AltitudeMode >= 0 && AltitudeMode < 5 ? kMode[AltitudeMode] : 76);
      break;
    }
    case 33: {
      static constexpr unsigned kTrail[4] = {612, 312, 410, 491};
      text = Lines(2035, TrailActive >= 0 && TrailActive < 4 ? kTrail[TrailActive] : 612);
      if (!OnMap()) greyed = true;
      break;
    }
    case 34: {
      static constexpr unsigned kLabels[4] = {1203, 1204, 898, 899};
      const short m = GetMultimap_Labels();
      text = Lines(2026, m >= 0 && m < 4 ? kLabels[m] : 1203);
      break;
    }
    case 35: text = SimMode() ? Tok(2133) : std::string(); break;
    case 36:
      text = Tok(Flags_DrawTask ? (Flags_DrawFAI ? 2238 : 2239) : (Flags_DrawFAI ? 2240 : 2241));
      break;
    case 37: text = Tok(SonarWarning ? 2243 : 2242); break;
    case 38:
      text = Tok(2081);
      if (!OnMap()) greyed = true;
      break;
    // The word is the opposite of the present state: with the wifi on it reads Off.
    case 40: text = IsKoboWifiOn() ? "Wifi\nOff" : "Wifi\nOn"; break;
    // Two digits can give 41 to 99 as well; those show their number on the button, so a wrong
    // label can be spotted.
    default: {
      char buf[32];
      snprintf(buf, sizeof(buf), "INVALID\n%d", n);
      text = buf;
      break;
    }
  }
  return true;
}

bool ReplaceAll(std::string& text, const char* macro, const std::string& by) {
  const size_t len = strlen(macro);
  bool found = false;
  // The search resumes behind the inserted text, so a replacement that contained the macro itself
  // could not loop for ever.
  for (size_t pos = text.find(macro); pos != std::string::npos; pos = text.find(macro, pos + by.size())) {
    text.replace(pos, len, by);
    found = true;
  }
  return found;
}

std::string AdvanceArmedWord(bool& greyed, bool& known) {
  known = true;
  const bool nextValid = ValidTaskPoint(ActiveTaskPoint + 1);
  // From point 1 on there must be a next point. In mode 2 at point 3 without a point 4, the result
  // is token 8, greyed.
  auto fromPoint1 = [&]() -> std::string {
    if (nextValid) return Tok(AdvanceArmed ? 161 : 678);
    greyed = true;
    return Tok(8);
  };
  switch (AutoAdvance) {
    case 0: greyed = true; return Tok(892);
    case 1: greyed = true; return Tok(893);
    case 2:
      if (ActiveTaskPoint >= 1) return fromPoint1();
      return Tok(AdvanceArmed ? 161 : 571);
    // Mode 3 has an arming word at points 0 and 1 and is greyed beyond them; mode 4 is greyed at
    // point 0 instead.
    case 3:
      if (ActiveTaskPoint <= 0) return Tok(AdvanceArmed ? 161 : 571);
      if (ActiveTaskPoint == 1) return Tok(AdvanceArmed ? 161 : 539);
      greyed = true;
      return Tok(893);
    case 4:
      if (ActiveTaskPoint < 1) {
        greyed = true;
        return Tok(893);
      }
      return fromPoint1();
    // An unknown mode leaves the macro standing in the label.
    default: known = false; return std::string();
  }
}

std::string SpeedText(double ms) {
  char buf[64];
  snprintf(buf, sizeof(buf), "%.0f%s", ms * SPEEDMODIFY, Units::GetHorizontalSpeedName());
  return buf;
}

// The named macros in their order; answers how many were found.
int NamedMacros(std::string& text, const FlightView& f, int allowed, bool& greyed) {
  int found = 0;
  // Spends one unit of the allowance on a macro, however often it occurs. The order of the calls
  // below decides, not the order in the label: with an allowance of 1,
  // "$(CheckTask)$(CheckFlying)" loses CheckFlying and keeps "$(CheckTask)" as text. Greying is
  // added but not taken back.
  auto tried = [&](const char* macro, const std::string& by, bool grey) {
    if (found >= allowed || text.find(macro) == std::string::npos) return;
    ReplaceAll(text, macro, by);
    if (grey) greyed = true;
    ++found;
  };
  // Kept apart from tried because the word and its greying are worked out together. It uses up the
  // allowance even when the mode is unknown.
  if (text.find("$(AdvanceArmed)") != std::string::npos && found < allowed) {
    bool grey = false, known = false;
    const std::string word = AdvanceArmedWord(grey, known);
    if (known) ReplaceAll(text, "$(AdvanceArmed)", word);
    if (grey) greyed = true;
    ++found;
  }
  // The check macros leave no text behind; their effect is the greying.
  tried("$(CheckFlying)", "", !f.flying);
  tried("$(NotInReplay)", "", ReplayLogger::IsEnabled());
  tried("$(CheckWaypointFile)", "", !ValidWayPoint(19));
  tried("$(CheckSettingsLockout)", "", LockSettingsInFlight && f.flying);
  tried("$(CheckTask)", "", !ValidTaskPoint(ActiveTaskPoint));
  // Arguments are evaluated before tried can decline, so this outer test avoids asking the
  // airspace manager for labels without the macro. The value macros below do the same with their
  // formatting.
  if (found < allowed && text.find("$(CheckAirspace)") != std::string::npos)
    tried("$(CheckAirspace)", "", !CAirspaceManager::Instance().ValidAirspaces());
  tried("$(CheckFLARM)", "", !f.flarm);
  tried("$(OnlyInSim)", "", !SimMode());
  tried("$(OnlyInFly)", "", SimMode());
  if (found < allowed && text.find("$(WCSpeed)") != std::string::npos) tried("$(WCSpeed)", SpeedText(WindCalcSpeed), false);
  if (found < allowed && text.find("$(GS)") != std::string::npos) tried("$(GS)", SpeedText(f.speed), false);
  if (found < allowed && text.find("$(HGPS)") != std::string::npos) {
    char buf[64];
    snprintf(buf, sizeof(buf), "%.0f%s", f.altitude * ALTITUDEMODIFY, Units::GetAltitudeName());
    tried("$(HGPS)", buf, false);
  }
  if (found < allowed && text.find("$(TURN)") != std::string::npos) {
    char buf[32];
    snprintf(buf, sizeof(buf), "%.0f", SimTurn);
    tried("$(TURN)", buf, false);
  }
  if (found < allowed && text.find("$(NETTO)") != std::string::npos) {
    char buf[32];
    snprintf(buf, sizeof(buf), "%.1f", SimNettoVario);
    tried("$(NETTO)", buf, false);
  }
  tried("$(LoggerActive)", Tok(LoggerActive ? 670 : 657), false);
  tried("$(NoSmart)", "", DisplayOrientation == 5);
  tried("$(FinalForceToggleActionName)", Tok(ForceFinalGlide ? 896 : 895), AutoForceFinalGlide);
  if (found < allowed && text.find("$(PCONLY)") != std::string::npos) {
    // Empties the whole label, not just the macro, so the button is hidden and the later macros
    // find nothing.
    text.clear();
    greyed = true;
    ++found;
  }
  tried("$(NOTPC)", "", false);
  tried("$(ONLYMAP)", "", !OnMap());
  if (found < allowed && text.find("$(SCREENROTATE)") != std::string::npos) {
    if (CanRotateScreen()) {
      ReplaceAll(text, "$(SCREENROTATE)", "");
    } else {
      text.clear();
      greyed = true;
    }
    ++found;
  }
  return found;
}

void CustomMenuLabel(std::string& text, bool& greyed) {
  const size_t pos = text.find("$(MM");
  if (pos == std::string::npos) return;
  // The character behind "$(MM" picks the slot; a label that ends there yields a null character
  // and fails the digit test.
  const char d = pos + 4 < text.size() ? text[pos + 4] : '\0';
  // Indexed by the digit, with 0 standing for the tenth slot: "$(MM0)" reads CustomMenu10 and
  // "$(MM1)" reads CustomMenu1.
  static unsigned short* const kSlots[10] = {&CustomMenu10, &CustomMenu1, &CustomMenu2, &CustomMenu3,
                                             &CustomMenu4,  &CustomMenu5, &CustomMenu6, &CustomMenu7,
                                             &CustomMenu8,  &CustomMenu9};
  if (d < '0' || d > '9') {
    text.clear();
    greyed = true;
    return;
  }
  const unsigned action = *kSlots[d - '0'];
  // Action 0 hides the button, and the upper bound keeps a bad setting from indexing past the
  // labels.
  if (action == 0 || action >= unsigned(ckTOP)) {
    text.clear();
    greyed = true;
    return;
  }
  // Replaces the whole label, including any text around the macro.
  text = MsgToken(CustomKeyLabel[action]);
}

bool Finish(const std::string& text, char* out, size_t size, bool greyed) {
  CopyTruncateString(out, size, text.c_str());
  return greyed;
}

}  // namespace

bool ExpandMacros(const char* in, char* out, size_t size) {
  // The result says whether the label is greyed, not whether expansion worked; without an output
  // buffer it is false.
  if (out == nullptr || size == 0) return false;
  std::string text = in != nullptr ? in : "";
  // Plain labels skip the flight data lock. A label whose sole macro is written "&(" also leaves
  // here unexpanded.
  if (text.find("$(") == std::string::npos) return Finish(text, out, size, false);
  const FlightView flight = CopyFlight();
  bool greyed = false;

  // An accelerator needs two digits; anything else after "$(AC" is a
  // damaged label, shown as such.
  if (const size_t ac = text.find("$(AC"); ac != std::string::npos) {
    const char d1 = ac + 4 < text.size() ? text[ac + 4] : '\0';
    const char d2 = ac + 5 < text.size() ? text[ac + 5] : '\0';
    const bool digits = d1 >= '0' && d1 <= '9' && d2 >= '0' && d2 <= '9';
    // "$(AC07)" gives 7. "$(AC7)" has a bracket where the second digit belongs, so it gives -1 and
    // shows INVALID.
    const int n = digits ? (d1 - '0') * 10 + (d2 - '0') : -1;
    if (n < 0) return Finish("INVALID", out, size, false);
    std::string accelerated;
    // Text around the accelerator is dropped. Accelerator 12 answers false, and its label is
    // passed on as written.
    if (Accelerator(n, flight, accelerated, greyed)) return Finish(accelerated, out, size, greyed);
    return Finish(text, out, size, false);
  }

  int allowed = 1;
  if (const size_t amp = text.find("&("); amp != std::string::npos) {
    // The first "&(" becomes an ordinary macro and raises the allowance to two:
    // "&(CheckFlying)$(CheckTask)Arm" ends as "Arm", greyed if either check fails. A further "&("
    // stays as text.
    text[amp] = '$';
    allowed = 2;
  }
  NamedMacros(text, flight, allowed, greyed);
  // Runs after the named macros and outside their allowance, so a check macro can grey a custom
  // menu label.
  CustomMenuLabel(text, greyed);
  return Finish(text, out, size, greyed);
}
