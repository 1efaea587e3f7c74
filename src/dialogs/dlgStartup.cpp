// The start-up dialog. Until the dialog engine's forms exist the three
// screens are drawn here as rows of touch buttons over the main window; the
// run-mode logic, the checks and the time-out are the dialog's own.
#include "dialogs/dlgStartup.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "comm/Sound.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/InstallCheck.h"
#include "core/Language.h"
#include "core/MainWindow.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/Shutdown.h"
#include "draw/Bitmaps.h"
#include "lib/UTF8.h"
#include "platform/event/EventLoop.h"
#include "platform/event/EventQueue.h"
#include "platform/event/Timer.h"
#include "platform/font/FontSet.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "ui/MessageBox.h"

// Shows one start-up screen per call, picked by RUN_MODE, after the installation checks have
// passed. A button's action writes the new RUN_MODE and closes the screen; dlgStartupShowModal
// then applies a profile choice or asks about leaving, and turns the resulting mode into its
// return value. 0 means fly or simulate, -1 means leave, and 1 means another screen is due, so the
// caller is expected to call again. The screens refer to objects local to that call and do not
// outlive it.
bool RestartToNickel = true;
// Set by a profile reset and cleared when a profile file is loaded; while set, the screens show
// message 1757 in place of the version.
bool FullResetAsked = false;
// Counted up before a screen runs, so it is 1 during the first one; OnTimer starts the flight only
// while it is below 2.
int NumDialogInvocations = 0;

namespace {

// Results must differ from 0, which stands for a screen still running or one ended by quit.
constexpr int kModalClosed = 2;
constexpr int kModalCancel = 3;

// A button's area in main window pixels with what a tap on it does; selected only changes the
// fill, from 255 to the darker 160.
struct StartButton {
  PixelRect rect;
  std::string label;
  std::function<void()> action;
  bool selected = false;
};

// Fixed-point scaling where 1024 stands for a factor of one: with a scale of 1536, 45 becomes
// 69120 >> 10 = 67, the fraction dropped.
int Scaled(int v) { return (v * ScreenScale::screen_scale_int) >> 10; }

// One screen of the dialog: buttons over the whole main window, run in a
// nested loop until a button, Esc, the time-out or quit ends it.
class StartScreen final : public Window, private Timer {
public:
  // An action may change the buttons' fields but must not add or remove buttons: OnMouseUp runs it
  // from inside this vector, and a reallocation would destroy the function being executed.
  std::vector<StartButton> buttons;
  // ShowModal does not set this back to 0, so a screen object serves for one run.
  int modal_result = 0;
  // Has to be set before ShowModal, which reads it once to start the timer.
  bool timeout_to_fly = false;

  // Runs the nested loop and returns modal_result. It returns 0 when the loop ends without a
  // choice, or when there is no event queue and the loop is skipped; the caller tells a quit apart
  // by asking the queue.
  int ShowModal() {
    WindowStyle style;
    Create(&MainWindow, PixelRect{0, 0, MainWindow.GetWidth(), MainWindow.GetHeight()}, style);
    if (timeout_to_fly) Schedule(10000);
    MainWindow.Invalidate();
    if (event_queue != nullptr) {
      EventLoop loop(*event_queue, MainWindow);
      Event event;
      while (modal_result == 0 && loop.Get(event)) loop.Dispatch(event);
    }
    // The time-out ends with the form, never under a later question.
    Timer::Cancel();
    Destroy();
    MainWindow.Invalidate();
    return modal_result;
  }

  void Close() { modal_result = kModalClosed; }

private:
  void OnTimer() override {
    // Cancelled first so that it fires once; a result already present wins over the time-out.
    Timer::Cancel();
    if (modal_result != 0) return;
    if (NumDialogInvocations < 2) {
      RUN_MODE = RUN_FLY;
      Close();
    }
  }

  bool OnMouseUp(int x, int y) override {
    for (StartButton& b : buttons) {
      // The right and bottom edges are outside, so two buttons sharing an edge cannot both claim a
      // tap. Taps beside the buttons are consumed too.
      if (x >= b.rect.left && x < b.rect.right && y >= b.rect.top && y < b.rect.bottom) {
        if (b.action) b.action();
        Invalidate();
        return true;
      }
    }
    return true;
  }
  bool OnMouseDown(int, int) override { return true; }
  bool OnKeyDown(unsigned key) override {
    // RUN_MODE is left alone here; dlgStartupShowModal turns kModalCancel into RUN_EXIT.
    if (key == 1 || key == 27) modal_result = kModalCancel;  // Esc
    return true;
  }

  void OnPaint(Canvas& canvas) override {
    canvas.Clear(Color(0, Color::OPAQUE));
    // Without a defined font the buttons are still drawn and can be tapped, only their labels and
    // the heading are left out.
    const Font* font = MapWindowFont.IsDefined() ? &MapWindowFont : nullptr;
    if (font) canvas.Select(*font);
    canvas.SetBackgroundTransparent();
    if (font) {
      char line[300];
      std::snprintf(line, sizeof line, "%s", FullResetAsked ? MsgToken(1757) : ZEVARO_Version);
      PixelRect r{0, Scaled(40), int(canvas.GetWidth()), Scaled(80)};
      canvas.SetTextColor(Color(254, Color::OPAQUE));
      canvas.DrawFormattedText(&r, line, 0x1 | 0x4);
    }
    for (const StartButton& b : buttons) {
      canvas.DrawFilledRectangle(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom,
                                 Color(b.selected ? 160 : 255, Color::OPAQUE));
      canvas.DrawOutlineRectangle(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom, Color(0, Color::OPAQUE));
      if (font) {
        PixelRect r = b.rect;
        canvas.SetTextColor(Color(0, Color::OPAQUE));
        canvas.DrawFormattedText(&r, b.label.c_str(), 0x1 | 0x4);
      }
    }
  }
};

void Slide() { ZVSound("ZV_SLIDE.WAV"); }

// Buttons on rows: each row is a list of (label, action), laid out across
// the screen above its bottom edge.
void LayRows(StartScreen& screen, const std::vector<std::vector<std::pair<std::string, std::function<void()>>>>& rows) {
  const int s45 = Scaled(45), s40 = Scaled(40), b = 2 * Scaled(1);
  const int width = MainWindow.GetWidth();
  // Anchors the rows at the bottom. At scale one and a height of 600, two rows start at 510 and
  // 555, and a third would move the first up to 465. The cast to int matters: with a single row
  // the unsigned subtraction would wrap.
  int top = MainWindow.GetHeight() - Scaled(90) - s45 * (int(rows.size()) - 2);
  for (const auto& row : rows) {
    const int n = int(row.size());
    // n buttons have n + 1 gaps. At scale one, a width of 600 and three buttons give (600 - 8) / 3
    // = 197, with left edges at 1, 200 and 399. The max keeps an empty row from dividing by zero.
    const int w = (width - (n + 1) * b) / std::max(n, 1);
    for (int i = 0; i < n; ++i) {
      const int left = (i + 1) * b + i * w - 1;
      screen.buttons.push_back(StartButton{PixelRect{left, top, left + w, top + s40}, row[i].first, row[i].second});
    }
    top += s45;
  }
}

void BuildStartScreen(StartScreen& screen) {
  // Each action holds its own copy of this closure, since the local one is gone when the function
  // returns; the screen itself is held by reference and must outlive the buttons. The two leaving
  // buttons both set RUN_EXIT and differ in RestartToNickel.
  auto close = [&screen] { screen.Close(); };
  LayRows(screen, {{{"KOBO", [close] { RUN_MODE = RUN_EXIT; RestartToNickel = true; Slide(); close(); }},
                    {MsgToken(516), [close] { RUN_MODE = RUN_DUALPROF; Slide(); close(); }},
                    {MsgToken(1901), [close] { RestartToNickel = false; RUN_MODE = RUN_EXIT; close(); }}},
                   {{MsgToken(281), [close] { PortMonitorMessages = 0; RUN_MODE = RUN_FLY; close(); }},
                    {MsgToken(569), [close] { RUN_MODE = RUN_SIM; close(); }}}});
}

void BuildDualScreen(StartScreen& screen) {
  // Makes the action for one mode; the mode is captured by value because the parameter ends with
  // this call.
  auto go = [&screen](unsigned char mode) {
    return [&screen, mode] { RUN_MODE = mode; Slide(); screen.Close(); };
  };
  LayRows(screen, {{{MsgToken(1745), go(RUN_AIRCRAFT)}, {MsgToken(1746), go(RUN_PROFILE)}},
                   {{MsgToken(1818), go(RUN_DEVICE)},
                    {MsgToken(1756), go(RUN_PILOT)},
                    {MsgToken(156), [&screen] { Slide(); if (RUN_MODE == RUN_DUALPROF) RUN_MODE = RUN_WELCOME; screen.Close(); }}}});
}

// inUse points at the global path buffer itself, MAX_PATH long, so writing through it changes the
// file in use.
struct ProfileKind {
  const char* pattern;
  char* inUse;
};

// The default branch takes RUN_DEVICE and every mode not named above it.
ProfileKind KindOf(unsigned char mode) {
  switch (mode) {
  case RUN_PROFILE: return {".prf", startProfileFile};
  case RUN_AIRCRAFT: return {".acf", startAircraftFile};
  case RUN_PILOT: return {".plt", startPilotFile};
  default: return {".dvc", startDeviceFile};
  }
}

// Only the name is lowered, so ext must be given in lower case: "CLUB.PRF" matches ".prf". The
// length test keeps the subtraction in substr from wrapping.
bool HasExtension(const std::string& name, const char* ext) {
  if (name.size() < std::strlen(ext)) return false;
  std::string tail = name.substr(name.size() - std::strlen(ext));
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ext;
}

// The profile files of the kind, relative to _Configuration, sorted.
std::vector<std::string> ProfileFiles(const char* ext) {
  std::vector<std::string> files;
  char folder[MAX_PATH];
  if (!LocalPath(folder, "_Configuration", "")) return files;
  std::error_code ec;
  namespace fs = std::filesystem;
  // The error_code overloads report through ec instead of throwing; a folder that cannot be opened
  // gives an empty list, and a failed step ends the walk with what was found so far.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = fs::relative(it->path(), folder, ec).string();
    if (!ec && HasExtension(rel, ext)) files.push_back(rel);
  }
  // Directory iteration has no defined order, so the list is sorted to keep rows in the same
  // place.
  std::sort(files.begin(), files.end());
  return files;
}

std::string RelativeToConfiguration(const char* path) {
  char folder[MAX_PATH];
  if (!LocalPath(folder, "_Configuration", "")) return path;
  std::string f = folder;
  // The closing slash makes the prefix match a whole folder name: "_Configuration/club/a.prf"
  // under the local path becomes "club/a.prf", while a file in a folder merely starting with the
  // same letters keeps its full path.
  if (!f.empty() && f.back() != '/') f += '/';
  if (std::strncmp(path, f.c_str(), f.size()) == 0) return path + f.size();
  return path;
}

// One row per file, plus a Close button. A tap only records the entry in selected and moves the
// highlight; nothing is loaded until dlgStartupShowModal calls ApplyProfileChoice. The actions
// keep references to screen and selected, so both must live until the screen has ended.
void BuildProfileScreen(StartScreen& screen, std::string& selected) {
  const ProfileKind kind = KindOf(RUN_MODE);
  std::vector<std::string> entries = ProfileFiles(kind.pattern);
  if (RUN_MODE == RUN_PROFILE) entries.push_back("PROFILE_RESET");
  // The reset marker is no path, so it is compared and kept as it stands; starting from the file
  // in use means that closing without a tap changes nothing.
  selected = std::strcmp(kind.inUse, "PROFILE_RESET") == 0 ? std::string("PROFILE_RESET")
                                                           : RelativeToConfiguration(kind.inUse);
  const int rowHeight = Scaled(30), width = MainWindow.GetWidth();
  int top = Scaled(100);
  const size_t first = screen.buttons.size();
  for (const std::string& entry : entries) {
    // The list ends at least Scaled(70) above the bottom, clear of the Close button, which begins
    // Scaled(65) above it.
    if (top + rowHeight > MainWindow.GetHeight() - Scaled(70)) break;
    const std::string label = entry == "PROFILE_RESET" ? MsgToken(1741) : entry;
    const size_t index = screen.buttons.size();
    screen.buttons.push_back(StartButton{PixelRect{Scaled(2), top, width - Scaled(2), top + rowHeight}, label,
                                         [&screen, &selected, entry, index, first] {
                                           selected = entry;
                                           // The loop also passes the Close button, added later,
                                           // but its index never equals a row's.
                                           for (size_t i = first; i < screen.buttons.size(); ++i)
                                             screen.buttons[i].selected = i == index;
                                         },
                                         entry == selected});
    top += rowHeight + Scaled(4);
  }
  const int closeTop = MainWindow.GetHeight() - Scaled(65);
  screen.buttons.push_back(StartButton{PixelRect{Scaled(2), closeTop, width - Scaled(4), closeTop + Scaled(40)},
                                       MsgToken(48), [&screen] { Slide(); screen.Close(); }});
}

void ApplyProfileChoice(unsigned char mode, const std::string& selected) {
  ProfileKind kind = KindOf(mode);
  if (selected.empty()) return;
  const bool reset = selected == "PROFILE_RESET";
  const std::string current = std::strcmp(kind.inUse, "PROFILE_RESET") == 0 ? std::string("PROFILE_RESET")
                                                                             : RelativeToConfiguration(kind.inUse);
  // Both sides are in the form BuildProfileScreen uses, relative to _Configuration or the marker,
  // so an unchanged choice is recognised and not loaded again.
  if (selected == current) return;
  if (reset) {
    // Only the RUN_PROFILE list offers the marker, so this is the same buffer as kind.inUse.
    CopyTruncateString(startProfileFile, MAX_PATH, "PROFILE_RESET");
    MessageBoxX(MsgToken(1758), MsgToken(1757), mbOk);
    FullResetAsked = true;
    ZVProfileResetDefault();
  } else {
    char path[MAX_PATH];
    // When no path can be formed, return before the file in use is overwritten.
    if (!SafeLocalPath(path, "_Configuration", selected.c_str())) return;
    CopyTruncateString(kind.inUse, MAX_PATH, path);
    ZVProfileLoad(path);
    if (mode == RUN_PROFILE) FullResetAsked = false;
  }
  // Runs after a reset as well as after a load, so the runtime follows whichever values were just
  // set.
  ZVProfileInitRuntime();
}

// One installation check and its messages. A null log skips the log entry and a null caption2
// skips the second box; the %s in log receives the line ending.
struct CheckRow {
  bool (*check)();
  const char* log;
  const char* text1;
  const char* caption1;
  int pathKind;  // 0 local root, 1 system _System, 2 local _Language, 3 eng_msg, 4 menu, 5 bitmaps, 6 polars, 7 none
  const char* caption2;
};

// Tested from top to bottom, and the first failure ends the run, so the root directory comes
// before the things kept in the directories below it.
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

void SecondBoxText(int kind, char* out, size_t size) {
  // Starts empty so that a kind without a path yields an empty text. Kinds naming a file format it
  // and return at once; the others fall through to the copy at the end.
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
    // Missing bitmaps are only reported, just before the polars row is tested; the checks then go
    // on.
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
    RUN_MODE = RUN_EXIT;
    BeforeShutdown();
    return false;
  }
  return true;
}

int dlgStartupShowModal() {
  // Kept because the buttons overwrite RUN_MODE, while the code after the screen still has to know
  // which screen it was.
  const unsigned char entryMode = RUN_MODE;
  if (entryMode == RUN_FLY || entryMode == RUN_SIM) return 0;
  // A run mode of no screen, or no window to show one on, is no choice to fly.
  if (entryMode > RUN_DEVICE || !MainWindow.IsDefined()) {
    // The checks go first, so a broken installation is reported by its own message rather than by
    // this one.
    if (!StartupInstallationChecks()) return -1;
    StartupStore("... start-up dialog cannot be shown (run mode %d)%s", int(entryMode), "\r\n");
    MessageBoxX("START-UP SCREEN CANNOT BE SHOWN", "FATAL ERROR", mbOk);
    RUN_MODE = RUN_EXIT;
    BeforeShutdown();
    return -1;
  }

  StartScreen screen;
  std::string selected;
  if (entryMode == RUN_WELCOME) BuildStartScreen(screen);
  else if (entryMode == RUN_DUALPROF) BuildDualScreen(screen);
  else BuildProfileScreen(screen, selected);

  bool checked = StartupInstallationChecks();
  if (checked) {
    screen.timeout_to_fly = true;
    // Must precede ShowModal, because the time-out handler reads the count while the screen runs.
    ++NumDialogInvocations;
    const int result = screen.ShowModal();
    // A result of 0 is required as well, so a button pressed before the quit arrived keeps its
    // effect.
    if (event_queue != nullptr && event_queue->IsQuit() && result == 0) {
      // A termination signal during start-up: nothing is loaded.
      RUN_MODE = RUN_SHUTDOWN;
    } else if (result == kModalCancel) {
      RUN_MODE = RUN_EXIT;
    }
    if (RUN_MODE != RUN_SHUTDOWN) {
      // Relies on the numeric order of the modes: the welcome and dual screens lie below
      // RUN_PROFILE, the file lists from there up to RUN_DEVICE.
      if (entryMode >= RUN_PROFILE) {
        // After Esc the run mode is 8 and the choice is dropped.
        if (RUN_MODE != RUN_EXIT) ApplyProfileChoice(entryMode, selected);
        // A file list leads back to the dual screen whether or not a choice was applied, and the
        // switch below then returns 1.
        RUN_MODE = RUN_DUALPROF;
      } else if (RUN_MODE == RUN_EXIT) {
        // Set before the question, so that a No leaves the welcome screen as the next one and the
        // call returns 1.
        RUN_MODE = RUN_WELCOME;
        Slide();
        if (MessageBoxX(MsgToken(198), "ZEVARO", mbYesNo) == IdYes) BeforeShutdown();
      }
    }
  }

  switch (RUN_MODE) {
  case RUN_FLY:
  case RUN_SIM:
    Slide();
    CheckInfoUpdated();  // the information page comes with the checklist dialog
    return 0;
  case RUN_EXIT:
  case RUN_SHUTDOWN:
    return -1;
  default:
    return 1;
  }
}
