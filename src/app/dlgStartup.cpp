// The start-up dialog over the dialog engine's forms frmFlySim, frmDual and
// frmStartup; the run-mode logic, the checks and the time-out are its own.
#include "app/dlgStartup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "comm/Sound.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "app/InstallCheck.h"
#include "core/Language.h"
#include "app/MainWindow.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/Version.h"
#include "app/Shutdown.h"
#include "draw/Bitmaps.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "platform/event/EventQueue.h"
#include "platform/Kobo.h"
#include "platform/font/FontSet.h"
#include "platform/os/SystemInfo.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"
#include "core/MessageBox.h"
#include "dialogs/dlgChecklist.h"
#include "ui/dlgTools.h"

bool RestartToNickel = true;
// Set and taken back by ApplyProfileChoice; CalcTakeFullResetAsked hands it to the task engine
// once and clears it.
bool FullResetAsked = false;
int NumDialogInvocations = 0;

namespace {

// The form on screen, owned by dlgStartupShowModal and null outside it. The layout and picker
// helpers reach their controls through it.
WndForm* wf = nullptr;

// The scale is a fixed-point factor with ten fraction bits: 1024 leaves a value as it is, 1536
// turns 40 into 60.
int Scaled(int v) { return (v * ScreenScale::screen_scale_int) >> 10; }

void Slide() { ZVSound("ZV_SLIDE.WAV"); }

// The mrOK ends ShowModal. The handlers set RUN_MODE before they call this, because
// dlgStartupShowModal decides by RUN_MODE once the form has closed.
void CloseParent(WndButton* button) {
  if (button == nullptr) return;
  if (WndForm* form = button->GetParentWndForm()) form->SetModalResult(mrOK);
}

void OnFLYClicked(WndButton* b) {
  PortMonitorMessages = 0;
  RUN_MODE = RUN_FLY;
  CloseParent(b);
}
void OnSIMClicked(WndButton* b) {
  RUN_MODE = RUN_SIM;
  CloseParent(b);
}
void OnDUALPROFILEClicked(WndButton* b) {
  RUN_MODE = RUN_DUALPROF;
  Slide();
  CloseParent(b);
}
// Differs from OnNickelClick only in RestartToNickel and the sound: both ask for RUN_EXIT and so
// lead to the same yes-or-no question in dlgStartupShowModal.
void OnEXITClicked(WndButton* b) {
  RestartToNickel = false;
  RUN_MODE = RUN_EXIT;
  CloseParent(b);
}
void OnNickelClick(WndButton* b) {
  RUN_MODE = RUN_EXIT;
  RestartToNickel = true;
  Slide();
  CloseParent(b);
}
void OnPROFILEClicked(WndButton* b) {
  RUN_MODE = RUN_PROFILE;
  Slide();
  CloseParent(b);
}
void OnAIRCRAFTClicked(WndButton* b) {
  RUN_MODE = RUN_AIRCRAFT;
  Slide();
  CloseParent(b);
}
void OnPILOTClicked(WndButton* b) {
  RUN_MODE = RUN_PILOT;
  Slide();
  CloseParent(b);
}
void OnDEVICEClicked(WndButton* b) {
  RUN_MODE = RUN_DEVICE;
  Slide();
  CloseParent(b);
}
// From the profile screen this leads back to the start screen. On a picker screen RUN_MODE stays
// as it is, which dlgStartupShowModal takes as consent to apply the picked file.
void OnCloseClicked(WndButton* b) {
  Slide();
  if (RUN_MODE == RUN_DUALPROF) RUN_MODE = RUN_WELCOME;
  CloseParent(b);
}

// The test for mrNone keeps a button already pressed: once a handler has set a result, a late
// timer call must not turn that choice into flying.
void OnNoActionTimeoutNotify(WndForm* form) {
  // Only the first form of a run flies by itself.
  if (NumDialogInvocations < 2 && form != nullptr && form->GetModalResult() == mrNone) {
    RUN_MODE = RUN_FLY;
    form->SetModalResult(mrOK);
  }
}

// The splash pictures, loaded on the first paint of a call and released at
// its end.
ZVBitmap StartBitmap, ProfileBitmap;
bool startTried = false, profileTried = false;  // a missing picture is looked for once

// A size outside 0 to 3, or a font that is not defined yet, falls back to MapWindowFont.
const ZVFont& SplashFont(int size) {
  const ZVFont* font = &MapWindowFont;
  switch (size) {
  case 0: font = &TitleWindowFont; break;
  case 1: font = &ZVXMapFont; break;
  case 2: font = &ZVXMediumFont; break;
  case 3: font = &ZVXBigFont; break;
  default: break;
  }
  return font->IsDefined() ? *font : MapWindowFont;
}

// One text row of the splash, centred on the screen and on row `line` of the
// font's height (row 1 at the top), outlined or plain.
void RawWrite(ZVSurface& surface, const char* text, int line, int fontSize, const ZVColor& colour, bool outlined) {
  surface.SelectObject(SplashFont(fontSize));
  surface.SetBackgroundTransparent();
  PixelSize size{0, 0};
  surface.GetTextSize(text, &size);
  // Rows are counted in the height of the row's own font, so the same number lies lower with a
  // larger font. Row 3 with a text height of 20 gives 2 * 20 + 10 = 50.
  const int y = (line - 1) * size.cy + size.cy / 2;
  MapWindow::ZVWriteText(surface, text, ScreenSizeX / 2, y, outlined, 2, colour, false, nullptr);
}

// The version row of the start screen by screen size and geometry.
int VersionRow() {
  // The two screen sizes are tested before the orientation, so their rows win over those by
  // geometry.
  if (ScreenSize == ss240x320) return 19;
  if (ScreenSize == ss480x272) return ScreenSizeX == 854 ? 14 : 12;
  if (ScreenLandscape) return (ScreenGeometry == 2 || ScreenGeometry == 3) ? 12 : 11;
  switch (ScreenGeometry) {
  case 2: return 18;
  case 3: return 20;
  case 4: return 22;
  default: return 21;
  }
}

// The file's name without folder and extension.
std::string BaseName(const char* path) {
  std::string name = path;
  // The folder is cut first, so a dot in a folder name is not mistaken for the extension:
  // "a.b/Ka6.plr" becomes "Ka6". A name that only begins with a dot, such as ".prf", is kept
  // whole.
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// RUN_MODE at the time of painting chooses the content: the start picture with the version row for
// RUN_WELCOME, otherwise the profile picture with the data of the loaded profiles. During shutdown
// nothing is drawn.
void OnSplashPaint(WindowControl* sender, ZVSurface& surface) {
  if (RUN_MODE == RUN_SHUTDOWN || sender == nullptr) return;
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  const bool start = RUN_MODE == RUN_WELCOME;
  ZVBitmap& picture = start ? StartBitmap : ProfileBitmap;
  bool& tried = start ? startTried : profileTried;
  if (!tried) {
    picture = LoadSplash(start ? "ZVSTART" : "ZVPROFILE");
    tried = true;
  }
  if (picture) DrawSplash(surface, rc, picture);

  const ZVColor grey = ZVColor::Grey(254);
  char line[300];
  if (start) {
    if (FullResetAsked) std::snprintf(line, sizeof line, "*** %s ***", MsgToken(1757));
    else std::snprintf(line, sizeof line, "Version %s (%s)", BuildVersion(), BuildDate());
    const int row = VersionRow();
    RawWrite(surface, line, row, 1, grey, false);
    if (IsKoboOTGKernel()) RawWrite(surface, "- USB host kernel -", row + 1, 1, grey, false);
    return;
  }
  std::snprintf(line, sizeof line, "%s v%s - %s", "ZEVARO", BuildVersion(), MsgToken(2054));
  RawWrite(surface, line, 1, 1, grey, true);
  if (ScreenLandscape && ScreenSize != ss320x240) RawWrite(surface, "_______________________", 2, 2, grey, false);
  // Memory is divided by 1024 twice and storage once, so the first is taken as bytes and the
  // second as kilobytes; both are printed as M.
  const unsigned ram = CheckFreeRam() / (1024 * 1024);
  const unsigned storage = FindFreeSpace(ZVGetLocalPath()) / 1024;
  std::snprintf(line, sizeof line, "free ram %.1uM  storage %.1uM", ram, storage);
  RawWrite(surface, line, 3, 0, grey, true);
  // A pending reset takes the place of the pilot, aircraft, polar and profile rows.
  if (FullResetAsked) {
    RawWrite(surface, MsgToken(1757), 5, 2, grey, true);
    RawWrite(surface, MsgToken(1759), 6, 2, grey, true);
    return;
  }
  RawWrite(surface, PilotName_Config, 4, 2, grey, true);
  RawWrite(surface, AircraftRego_Config, 5, 2, grey, true);
  RawWrite(surface, AircraftType_Config, 6, 2, grey, true);
  std::snprintf(line, sizeof line, "%s %s", MsgToken(528), BaseName(szPolarFile).c_str());
  RawWrite(surface, line, 7, 2, grey, true);
  std::snprintf(line, sizeof line, "%s: %s", MsgToken(1746), BaseName(startProfileFile).c_str());
  RawWrite(surface, line, 11, 1, grey, false);
}

// Binds handlers to the names used in the form descriptions, so a renamed handler needs the same
// name there. OnNickelClick is absent because LayOut passes it straight to the button it creates.
const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnSplashPaint),       ClickNotifyCallbackEntry(OnPILOTClicked),
    ClickNotifyCallbackEntry(OnDEVICEClicked), ClickNotifyCallbackEntry(OnAIRCRAFTClicked),
    ClickNotifyCallbackEntry(OnPROFILEClicked), ClickNotifyCallbackEntry(OnEXITClicked),
    ClickNotifyCallbackEntry(OnDUALPROFILEClicked), ClickNotifyCallbackEntry(OnFLYClicked),
    ClickNotifyCallbackEntry(OnSIMClicked),    ClickNotifyCallbackEntry(OnCloseClicked),
    EndCallBackEntry()};

// A null control is accepted, so a form that lacks one of the buttons is still laid out.
void Place(WindowControl* control, int left, int top, int width, int height) {
  if (control == nullptr) return;
  control->SetLeft(left);
  control->SetTop(top);
  control->SetWidth(width);
  control->SetHeight(height);
}

WindowControl* Find(const char* name) { return wf != nullptr ? wf->FindByName(name) : nullptr; }

// The buttons laid out for the real screen.
void LayOut(unsigned char mode) {
  const int W = ScreenSizeX, H = ScreenSizeY;
  const int bb = Scaled(2);
  // Widths for two or three buttons in a row with a gap on both sides of each. With W = 480 and bb
  // = 2, W2 is 237 and W3 is 157; three buttons and four gaps then fill 479 of the 480 pixels.
  const int W2 = (W - 3 * bb) / 2, W3 = (W - 4 * bb) / 3;
  // Portrait screens have two button rows at the bottom. At scale 1 and a height of 640 they start
  // at 550 and 595, each 40 high, so 5 pixels stay free between them and below.
  const int base = H - Scaled(90);
  const int h40 = Scaled(40), r2 = base + Scaled(45);
  if (mode == RUN_WELCOME) {
    // Unlike the other buttons this one is made in code, with a provisional place and size that
    // both branches below replace.
    auto* nickel = new WndButton(wf->GetClientArea(), "cmdNICKEL", "KOBO", 0, 0, 10, 10, OnNickelClick);
    if (WindowControl* exit = Find("cmdEXIT")) exit->SetCaption(MsgToken(1901));
    if (ScreenLandscape) {
      const int w = (W - 6) / 5;
      const char* order[] = {"cmdFLY", "cmdNICKEL", "cmdDUALPROFILE", "cmdEXIT", "cmdSIM"};
      for (int i = 0; i < 5; ++i) {
        WindowControl* c = i == 1 ? nickel : Find(order[i]);
        if (c == nullptr) continue;
        // The created button has no useful top or height to keep, so it gets fixed ones; the
        // others keep theirs and change only left edge and width.
        if (i == 1) Place(c, w + 1, Scaled(205), w, Scaled(30));
        else Place(c, i * (w + 1), c->GetTop(), w, c->GetHeight());
      }
    } else {
      Place(nickel, bb - 1, base, W3, h40);
      Place(Find("cmdDUALPROFILE"), 2 * bb + W3 - 1, base, W3, h40);
      Place(Find("cmdEXIT"), 3 * bb + 2 * W3 - 1, base, W3, h40);
      Place(Find("cmdFLY"), bb - 1, r2, W2, h40);
      Place(Find("cmdSIM"), 2 * bb + W2 - 1, r2, W2, h40);
    }
  } else if (mode == RUN_DUALPROF) {
    if (ScreenLandscape) {
      // Five buttons and six gaps: with W = 800 and bb = 2 each is 157 wide, the first starts at
      // 1, the second at 160 and the last ends at 794.
      const int w = (W - 6 * bb) / 5;
      const char* order[] = {"cmdAIRCRAFT", "cmdPROFILE", "cmdDEVICE", "cmdPILOT", "cmdCLOSE"};
      for (int i = 0; i < 5; ++i)
        if (WindowControl* c = Find(order[i])) Place(c, (i + 1) * bb + i * w - 1, c->GetTop(), w, c->GetHeight());
    } else {
      Place(Find("cmdAIRCRAFT"), bb - 1, base, W2, h40);
      Place(Find("cmdPROFILE"), 2 * bb + W2 - 1, base, W2, h40);
      Place(Find("cmdDEVICE"), bb - 1, r2, W3, h40);
      Place(Find("cmdPILOT"), 2 * bb + W3 - 1, r2, W3, h40);
      Place(Find("cmdCLOSE"), 3 * bb + 2 * W3 - 1, r2, W3, h40);
    }
  } else {
    WindowControl* close = Find("cmdClose");
    WindowControl* picker = Find("prpProfile");
    if (ScreenLandscape) {
      // Picker, gap and button take 256 + 4 + 60 = 320 and are centred, then moved 2 to the left.
      // At scale 1 on a width of 800 the picker starts at 238 and the button at 498.
      const int left = (W - Scaled(256) - Scaled(4) - Scaled(60)) / 2 - Scaled(2);
      // The argument is worked out before Place can test for null, so a missing control has to be
      // caught here as well.
      Place(picker, left, picker ? picker->GetTop() : 0, Scaled(256), Scaled(30));
      Place(close, left + Scaled(256) + Scaled(4), close ? close->GetTop() : 0, Scaled(60), Scaled(26));
    } else {
      const int top = H - Scaled(65);
      Place(close, Scaled(2), top, W - Scaled(6), Scaled(26));
      Place(picker, 0, top + Scaled(35), Scaled(236), Scaled(25));
    }
  }
  wf->SetWidth(W);
  wf->SetHeight(H);
  if (WindowControl* frame = Find("frmSplash")) Place(frame, 0, 0, W, H);
}

// The inUse member points at the global path buffer itself, not at a copy: ApplyProfileChoice
// writes the new path through it, up to MAX_PATH characters.
struct ProfileKind {
  const char* pattern;
  char* inUse;
};

ProfileKind KindOf(unsigned char mode) {
  switch (mode) {
  case RUN_PROFILE: return {"*.prf", startProfileFile};
  case RUN_AIRCRAFT: return {"*.acf", startAircraftFile};
  case RUN_PILOT: return {"*.plt", startPilotFile};
  default: return {"*.dvc", startDeviceFile};
  }
}

// The file in use as the picker names it: relative to _Configuration.
std::string InUseName(const char* inUse) {
  // The reset marker is no path and is passed through. A path below the folder loses the folder
  // part, so ".../_Configuration/Club.prf" becomes "Club.prf"; any other path comes back whole.
  // The added slash keeps a sibling such as "_ConfigurationOld" from matching.
  if (std::strcmp(inUse, "PROFILE_RESET") == 0) return inUse;
  char folder[MAX_PATH];
  if (!LocalPath(folder, "_Configuration", "")) return inUse;
  std::string f = folder;
  if (!f.empty() && f.back() != '/') f += '/';
  if (std::strncmp(inUse, f.c_str(), f.size()) == 0) return inUse + f.size();
  return inUse;
}

// The casts are unchecked: the form's "prpProfile" must be a property whose data field is a file
// reader.
DataFieldFileReader* Picker() {
  auto* property = static_cast<WndProperty*>(Find("prpProfile"));
  return property != nullptr ? static_cast<DataFieldFileReader*>(property->GetDataField()) : nullptr;
}

// The list is filled before Lookup so that the file in use can be found in it. The reset entry is
// offered for the system profile alone, and is selected again while startProfileFile holds the
// marker.
void FillPicker(unsigned char mode) {
  DataFieldFileReader* dfe = Picker();
  if (dfe == nullptr) return;
  const ProfileKind kind = KindOf(mode);
  dfe->ScanDirectoryTop("_Configuration", kind.pattern);
  if (mode == RUN_PROFILE) dfe->addFile(MsgToken(1741), "PROFILE_RESET");
  dfe->Lookup(InUseName(kind.inUse).c_str());
  static_cast<WndProperty*>(Find("prpProfile"))->RefreshDisplay();
}

void ApplyProfileChoice(unsigned char mode) {
  DataFieldFileReader* dfe = Picker();
  if (dfe == nullptr) return;
  const char* chosen = dfe->GetPathFile();
  if (chosen == nullptr || chosen[0] == '\0') return;
  ProfileKind kind = KindOf(mode);
  const std::string selected = InUseName(chosen);
  // Both names are brought to the same relative form first. Picking the file already in use ends
  // here, without a reload that would overwrite the values in memory.
  if (selected == InUseName(kind.inUse)) return;
  if (selected == "PROFILE_RESET") {
    CopyTruncateString(startProfileFile, MAX_PATH, "PROFILE_RESET");
    MessageBoxX(MsgToken(1758), MsgToken(1757), mbOk);
    FullResetAsked = true;
    ZVProfileResetDefault();
  } else {
    char path[MAX_PATH];
    // A name that gives no path is refused before anything has changed, so the file in use and its
    // settings stay.
    if (!SafeLocalPath(path, "_Configuration", selected.c_str())) return;
    CopyTruncateString(kind.inUse, MAX_PATH, path);
    ZVProfileLoad(path);
    // Choosing a real system profile withdraws a reset asked for earlier; an aircraft, pilot or
    // device file leaves it pending.
    if (mode == RUN_PROFILE) FullResetAsked = false;
  }
  // Runs after a reset as well as after a load, since both replace the settings.
  ZVProfileInitRuntime();
}

// The four picker screens share one form; FillPicker gives it the files of its kind.
unsigned FormId(unsigned char mode) {
  if (mode == RUN_WELCOME) return ScreenLandscape ? IDR_XML_FLYSIM_L : IDR_XML_FLYSIM_P;
  if (mode == RUN_DUALPROF) return ScreenLandscape ? IDR_XML_DUALPROFILE_L : IDR_XML_DUALPROFILE;
  return ScreenLandscape ? IDR_XML_STARTUP_L : IDR_XML_STARTUP;
}

// One installation check and its messages. A null log writes no log line, otherwise its %s
// receives the line end; a null caption2 leaves out the second box, which shows the path
// concerned.
struct CheckRow {
  bool (*check)();
  const char* log;
  const char* text1;
  const char* caption1;
  int pathKind;  // 0 local root, 1 system _System, 2 local _Language, 3 eng_msg, 4 menu, 5 bitmaps, 6 polars, 7 none
  const char* caption2;
};

// The order matters because the first failure ends the checks: a folder is tested before the file
// in it, so a missing language folder is reported as such and not as a missing ENG_MSG.TXT.
const CheckRow kChecks[] = {
    {CheckRootDir, nullptr, "NO ZEVARO DIRECTORY\nCheck Installation!", "FATAL ERROR 000", 0, "NO ZEVARO DIRECTORY"},
    {CheckDataDir, nullptr, "NO SYSTEM DIRECTORY\nCheck Installation!", "FATAL ERROR 001", 1, "NO SYSTEM DIRECTORY"},
    {CheckLanguageDir, "... CHECK LANGUAGE DIRECTORY FAILED!%s", "LANGUAGE DIRECTORY CHECK FAIL\nCheck Language Install",
     "FATAL ERROR 002", 2, "NO LANGUAGE DIRECTORY"},
    {CheckLanguageEngMsg, "... CHECK LANGUAGE ENG_MSG FAILED!%s", "ENG_MSG.TXT MISSING in LANGUAGE\nCheck Language Install",
     "FATAL ERROR 012", 3, "MISSING FILE!"},
    {CheckSystemDefaultMenu, "... CHECK SYSTEM DEFAULT_MENU.TXT FAILED!%s",
     "DEFAULT_MENU.TXT MISSING in SYSTEM\nCheck System Install", "FATAL ERROR 022", 4, "MISSING FILE!"},
    {CheckSystemBitmaps, "... CHECK SYSTEM _BITMAPSH FAILED!%s", "_BITMAPSH MISSING in SYSTEM Bitmaps\nCheck System Install",
     "FATAL ERROR 032", 5, "MISSING FILE!"},
    {CheckPolarsDir, "... CHECK POLARS DIRECTORY FAILED!%s", "NO POLARS DIRECTORY\nCheck Install", "FATAL ERROR 003", 6,
     "NO POLARS DIRECTORY"},
    {CheckFilesystemWritable, nullptr, "ZEVARO CANNOT WRITE IN MEMORY CARD!\nCARD IS LOCKED, OR DAMAGED, OR FULL.",
     "CRITICAL PROBLEM", 7, nullptr},
};

// Writes the path for the second box. The kinds that name a file return early with the name
// appended to the folder; the others share the copy at the end.
void SecondBoxText(int kind, char* out, size_t size) {
  char path[MAX_PATH] = "";
  switch (kind) {
  case 0: CopyTruncateString(out, size, ZVGetLocalPath()); return;
  case 1: SystemPath(path, "_System", ""); break;
  case 2: LocalPath(path, "_Language", ""); break;
  case 3: LocalPath(path, "_Language", ""); std::snprintf(out, size, "%s/ENG_MSG.TXT", path); return;
  case 4: SystemPath(path, "_System", ""); std::snprintf(out, size, "%s/DEFAULT_MENU.TXT", path); return;
  case 5: SystemPath(path, "_System/_Bitmaps", ""); std::snprintf(out, size, "%s/_BITMAPSH", path); return;
  case 6: LocalPath(path, "_Polars", ""); break;
  default: break;
  }
  CopyTruncateString(out, size, path);
}

}  // namespace

bool StartupInstallationChecks() {
  for (const CheckRow& row : kChecks) {
    // Hung on the polars row to fix its place: it appears once the language and system rows have
    // passed. Missing bitmaps are only a warning, and the checks go on.
    if (row.check == CheckPolarsDir && Bitmaps_Errors > 0) {
      char text[100];
      std::snprintf(text, sizeof text, "MISSING %d SYSTEM BITMAPS! CHECK INSTALLATION.", int(Bitmaps_Errors));
      MessageBoxX(text, "MISSING FILES!", mbOk, true);
    }
    if (row.check()) continue;
    if (row.log) StartupStore(row.log, "\r\n");
    MessageBoxX(row.text1, row.caption1, mbOk);
    if (row.caption2) {
      char text[MAX_PATH + 20];
      SecondBoxText(row.pathKind, text, sizeof text);
      MessageBoxX(text, row.caption2, mbOk, true);
    }
    // With this run mode dlgStartupShowModal still releases its form after the failure and then
    // returns -1.
    RUN_MODE = RUN_EXIT;
    BeforeShutdown();
    return false;
  }
  return true;
}

int dlgStartupShowModal() {
  // Kept because the button handlers overwrite RUN_MODE while the form is open; the steps after
  // ShowModal need both the screen shown and the choice made on it.
  const unsigned char entryMode = RUN_MODE;
  if (entryMode == RUN_FLY || entryMode == RUN_SIM) return 0;
  // A run mode of no screen, or a form that cannot be built, is no choice to
  // fly: start-up stops, after the installation checks.
  if (entryMode <= RUN_DEVICE) wf = dlgLoadFromXML(CallBackTable, FormId(entryMode));
  if (wf == nullptr) {
    if (!StartupInstallationChecks()) return -1;
    StartupStore("... start-up dialog cannot be shown (run mode %d)%s", int(entryMode), "\r\n");
    MessageBoxX("START-UP SCREEN CANNOT BE SHOWN", "FATAL ERROR", mbOk);
    RUN_MODE = RUN_EXIT;
    BeforeShutdown();
    return -1;
  }
  LayOut(entryMode);
  // Relies on the numeric order of the run modes: those from RUN_PROFILE up to RUN_DEVICE are the
  // picker screens.
  if (entryMode >= RUN_PROFILE) FillPicker(entryMode);
  StartupStore(". Start-up screen of run mode %d", int(entryMode));

  // The checks come before the timer is started, so time spent in their message boxes does not
  // count towards the time-out.
  if (StartupInstallationChecks()) {
    wf->SetTimerNotify(OnNoActionTimeoutNotify);
    wf->Timer::Schedule(10000);
    // Counted before the form is shown: the first form sees 1 and may time out, the second sees 2
    // and waits for the pilot.
    ++NumDialogInvocations;
    const int result = wf->ShowModal();
    // The time-out ends with the form, never under a later question.
    wf->SetTimerNotify(nullptr);
    wf->Timer::Cancel();
    if (event_queue != nullptr && event_queue->IsQuit()) {
      BeforeShutdown();  // a termination signal during start-up: nothing is loaded
    } else {
      if (result == mrCancel) RUN_MODE = RUN_EXIT;
      if (entryMode >= RUN_PROFILE) {
        // After Esc the run mode is 8 and the choice is dropped.
        if (RUN_MODE != RUN_EXIT) ApplyProfileChoice(entryMode);
        // Whether the choice was applied or dropped, a picker leads back to the profile screen, so
        // the result below is 1.
        RUN_MODE = RUN_DUALPROF;
      } else if (RUN_MODE == RUN_EXIT) {
        // Set before the question, so that a repaint behind it draws the start screen. After a No
        // it stays, and the caller shows the start screen again.
        RUN_MODE = RUN_WELCOME;
        Slide();
        if (MessageBoxX(MsgToken(198), "ZEVARO", mbYesNo) == IdYes) BeforeShutdown();
      }
    }
  }
  wf->Destroy();
  delete wf;
  // Find and Picker return null from here on, until the next call has loaded its form.
  wf = nullptr;
  StartBitmap.Release();
  ProfileBitmap.Release();
  // The pictures are gone, so the flags must be cleared too, or the next form would be painted
  // without one.
  startTried = profileTried = false;

  switch (RUN_MODE) {
  case RUN_FLY:
  case RUN_SIM:
    Slide();
    if (CheckInfoUpdated()) dlgChecklistShowModal(3);
    return 0;
  case RUN_EXIT:
  case RUN_SHUTDOWN:
    return -1;
  default:
    return 1;
  }
}
