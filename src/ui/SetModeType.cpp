/*
 * Keeps the current mode group and each group's current page, and moves between them. ModeTable
 * turns a group and a position into a map space; the steps change the position, and SelectMapSpace
 * then sets MapSpaceMode and the flags of the list pages. InitModeTable has to run before any
 * step, since the table holds no pages until then. The bottom bar steps apart from this, on
 * BottomMode and ConfBB.
 */
#include "ui/SetModeType.h"

#include <algorithm>
#include <atomic>

#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "platform/screen/TopCanvas.h"
#include "ui/InputEvents.h"
#include "ui/UpdateConf.h"
#include "ui/WindowControl.h"

short ModeIndex = 0;
short ModeType[MODE_GROUPS] = {0, 0, 0, 0, 0};
short ModeTable[MODE_GROUPS][MODE_PAGES];
short ModeTableTop[MODE_GROUPS];

namespace {

// Relaxed atomics keep each value whole for a reader on another thread, but set no order between
// ModeIndex and ModeType.
void Store(short& v, short value) { std::atomic_ref<short>(v).store(value, std::memory_order_relaxed); }
short Load(short& v) { return std::atomic_ref<short>(v).load(std::memory_order_relaxed); }

// Copied under the lock once per step, so a whole walk works with one answer.
bool FlarmAvailable() {
  LockFlightData();
  const bool flarm = GPS_INFO.FLARM_Available;
  UnlockFlightData();
  return flarm;
}

bool PageEnabled(int group, int index) { return ConfIP[group][index]; }

// A page the stepping passes over.
bool Skipped(int group, int index, bool flarm) {
  if (!PageEnabled(group, index)) return true;
  // The cases are map space values from the table, not positions. Value 0, the welcome page, is
  // passed over even when enabled.
  switch (ModeTable[group][index]) {
    case 15: return !UseContestEngine();
    case 0: return true;
    case 18: return !flarm;
    case 19: return Multimap1 == 0;
    case 20: return Multimap2 == 0;
    case 21: return Multimap3 == 0;
    case 22: return Multimap4 == 0;
    case -1: return true;
    default: return false;
  }
}

void SelectCurrent(int group) {
  // A negative entry marks a position without a page, and the screen then stays as it is.
  const short page = ModeTable[group][Load(ModeType[group])];
  if (page >= 0) SelectMapSpace(page);
}

// Walks the group in a ring from 0 to ModeTableTop. In group 0, forward from position 7 wraps to
// 0, which is skipped as the welcome page, and stops at 1 if that is enabled.
void StepModeType(bool forward) {
  const int g = std::clamp<int>(ModeIndex, 0, MODE_GROUPS - 1);
  const short start = Load(ModeType[g]);
  const bool flarm = FlarmAvailable();
  short index = start;
  for (;;) {
    if (forward) index = index >= ModeTableTop[g] ? 0 : short(index + 1);
    else index = index <= 0 ? ModeTableTop[g] : short(index - 1);
    Store(ModeType[g], index);
    // Coming back to the start ends the walk even if that page is itself skipped; without this
    // test a group with every page off would loop for ever.
    if (index == start || !Skipped(g, index, flarm)) break;
  }
  SelectCurrent(g);
  // Follows the walk because MultiMapSound picks its sound from the position stored there.
  if (g == 0) MultiMapSound();
  if (ModeTable[g][index] == MSM_MAP) {
    MapWindow::ForceVisibilityScan = true;
    MapWindow::RefreshMap();
  }
}

// Group 4 is entered only with FLARM, and group 0 is accepted whatever ConfMP says. Forward from 1
// with groups 2 and 3 off runs to 4, then to 0 if there is no FLARM. Backward from 0 starts at 4
// with FLARM, else at 3.
void StepGroup(bool forward, bool select) {
  const bool flarm = FlarmAvailable();
  int g;
  if (forward) {
    g = ModeIndex + 1;
    if (g > 4) {
      g = 0;
    } else {
      while (g <= 3 && !ConfMP[g]) ++g;
      if (g == 4 && !flarm) g = 0;
    }
  } else {
    g = ModeIndex - 1;
    if (g < 0) g = flarm ? 4 : 3;
    while (g > 0 && !ConfMP[g]) --g;
  }
  // Stored before the page check, because StepModeType works on the group in ModeIndex.
  Store(ModeIndex, short(g));
  // The page this group was left on may have been disabled since; the step looks for another in
  // the same direction.
  if (!PageEnabled(g, Load(ModeType[g]))) StepModeType(forward);
  if (select) SelectCurrent(g);
}

}  // namespace

// A group outside the table gives 0 instead of reading past the array.
short ScreenModeType() {
  const short group = Load(ModeIndex);
  return group >= 0 && group < MODE_GROUPS ? Load(ModeType[group]) : 0;
}

void InitModeTable() {
  // Positions the lists below do not fill stay at -1, which SetModeType and SelectCurrent take as
  // no page.
  for (auto& row : ModeTable) std::fill(std::begin(row), std::end(row), short(-1));
  static constexpr short kGroups[MODE_GROUPS][8] = {
      {0, 1, 19, 20, 21, 22, 18, 23}, {7, 6, 8, 9, 15, 10, 24, -1}, {3, 2, 11, 16, -1, -1, -1, -1},
      {4, 5, 17, -1, -1, -1, -1, -1}, {12, 13, 14, -1, -1, -1, -1, -1}};
  // The last used position, not the count: group 1 has seven pages, so 6.
  static constexpr short kTop[MODE_GROUPS] = {7, 6, 3, 2, 2};
  for (int g = 0; g < MODE_GROUPS; ++g) {
    for (int p = 0; p < 8; ++p) ModeTable[g][p] = kGroups[g][p];
    ModeTableTop[g] = kTop[g];
  }
  Store(ModeIndex, 0);
  for (short& t : ModeType) Store(t, 0);
  for (int i = 0; i < MAXSORTEDMODE; ++i) SortedMode[i] = 1;
  SortedMode[16] = 2;
  SortedMode[22] = 2;
  std::fill(std::begin(SortedTurnpointIndex), std::begin(SortedTurnpointIndex) + MAXNEAREST, -1);
  std::fill(std::begin(SortedLandableIndex), std::begin(SortedLandableIndex) + MAXNEAREST, -1);
  std::fill(std::begin(SortedAirportIndex), std::begin(SortedAirportIndex) + MAXNEAREST, -1);
  std::fill(std::begin(CommonIndex), std::begin(CommonIndex) + MAXCOMMON, -1);
  for (int i = 0; i < MSM_TOP; ++i) {
    SortBoxY[i] = 0;
    std::fill(std::begin(SortBoxX[i]), std::end(SortBoxX[i]), 0);
  }
  // Comes after the reset to 0, which would undo its choice.
  SetInitialModeTypes();
  // The program opens on the welcome page, group 0's first page, which hands
  // over to the map after the first seconds of fix or a tap; the screen and
  // the group's page agree, so every page step shows another page.
  MapSpaceMode = ModeTable[0][Load(ModeType[0])];
}

// Groups 0 and 4 are left alone, and a group with none of the tried pages enabled keeps its
// position. kLast is the last position tried, so 0 to 2 in group 2.
void SetInitialModeTypes() {
  static constexpr int kLast[4] = {0, 6, 2, 1};
  for (int g = 1; g <= 3; ++g) {
    for (int p = 0; p <= kLast[g]; ++p) {
      if (PageEnabled(g, p)) {
        Store(ModeType[g], short(p));
        break;
      }
    }
  }
}

void SelectMapSpace(short page) {
  // Cleared first, so a request for the list of the page before does not stay set.
  ZVForceDoNearest = false;
  ZVForceDoCommon = false;
  ZVForceDoRecent = false;
  if (page == 2 || page == 3 || page == 11) ZVForceDoNearest = true;
  if (page == 4) ZVForceDoCommon = true;
  if (page == 5) ZVForceDoRecent = true;
  PostSideviewEvent(9, RasterPoint{0, 0});
  const short leaving = MapSpaceMode;
  // The old value indexes the arrays below, so it is checked against their size.
  const bool leavingValid = leaving >= 0 && leaving < MSM_TOP;
  if (page == 22) {
    MapSpaceMode = 22;
    if (leavingValid) {
      if (leaving < MAXSORTEDMODE) SortedMode[leaving] = 2;
      SelectedPage[leaving] = 0;
      SelectedRaw[leaving] = 0;
    }
    ZVForceDoNearest = true;
  } else {
    // Pages 19 to 22 keep the multimap menu open; any other page puts the input mode back to
    // default.
    if (InputEvents::IsMultimapConfigShown && (page < 19 || page > 22)) InputEvents::setMode("default");
    MapSpaceMode = page;
    if (leavingValid) {
      SelectedPage[leaving] = 0;
      SelectedRaw[leaving] = 0;
    }
  }
  if (SingleWindow* main = FormsMainWindow(); main != nullptr && main->screen != nullptr)
    main->screen->RequestUnghost();
}

void UnselectMapSpace(short) {}

void SetModeType(short modeindex, short modetype) {
  if (modeindex < 0 || modeindex >= MODE_GROUPS || modetype < 0 || modetype >= MODE_PAGES) return;
  // Looked up only after the range check above, which keeps both indices inside the table.
  if (ModeTable[modeindex][modetype] < 0) return;
  Store(ModeIndex, modeindex);
  Store(ModeType[modeindex], modetype);
  SelectMapSpace(ModeTable[modeindex][modetype]);
}

void SetModeIndex(short modeindex) {
  if (modeindex < 0 || modeindex >= MODE_GROUPS) {
    DoStatusMessage("ERR-137 INVALID MODEINDEX");
    return;
  }
  Store(ModeIndex, modeindex);
  SelectCurrent(modeindex);
}

void NextModeType() { StepModeType(true); }
void PreviousModeType() { StepModeType(false); }
void NextModeIndex() { StepGroup(true, true); }
void PreviousModeIndex() { StepGroup(false, true); }
void InfoPageChange(bool forward) { StepGroup(forward, false); }

// Stripe 0 joins the ring when enabled, or while circling with ConfBB0Auto. Without it, forward
// from 9 goes on to 1 and backward from 1 goes to 9, passing over disabled stripes.
void BottomBarChange(bool forward) {
  const bool circling = MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING);
  const bool zeroOn = ConfBB[0] || (circling && ConfBB0Auto);
  // The search runs on a copy, so BottomMode never holds a passing value such as 10.
  int mode = BottomMode;
  // Stripe 1 is always on (UpdateConfBB), so the search ends; the bound
  // guards a table changed behind its back.
  for (int guard = 0; guard < 40; ++guard) {
    if (forward) {
      ++mode;
      if (mode > 9) {
        if (zeroOn) {
          mode = 0;
          break;
        }
        mode = 0;
        continue;
      }
      if (mode >= 1 && ConfBB[mode]) break;
    } else {
      --mode;
      if (mode <= 0) {
        if (zeroOn) {
          mode = 0;
          break;
        }
        // One above the last stripe, because the next pass subtracts first and so tests 9.
        mode = 10;
        continue;
      }
      if (ConfBB[mode]) break;
    }
  }
  BottomMode = short(mode);
}

void SoundModeIndex() {
  static constexpr const char* kSounds[MODE_GROUPS] = {"IDR_WAV_TONE7", "IDR_WAV_TONE1", "IDR_WAV_TONE2",
                                                       "IDR_WAV_TONE3", "IDR_WAV_TONE4"};
  if (ModeIndex >= 0 && ModeIndex < MODE_GROUPS) PlayResource(kSounds[ModeIndex]);
}

void BottomSounds() {
  switch (BottomMode) {
    case 1: PlayResource("IDR_WAV_BTONE7"); break;
    case 2:
    case 3: PlayResource("IDR_WAV_BTONE2"); break;
    case 4:
    case 5: PlayResource("IDR_WAV_BTONE4"); break;
    case 6:
    case 7: PlayResource("IDR_WAV_BTONE5"); break;
    case 8:
    case 9: PlayResource("IDR_WAV_BTONE6"); break;
    default: PlayResource("IDR_WAV_CLICK"); break;
  }
}

// Goes by the position in group 0, not the map space; position 0 has no sound and the range check
// keeps its null name out.
void MultiMapSound() {
  static constexpr const char* kSounds[8] = {nullptr,         "IDR_WAV_MM0", "IDR_WAV_MM1", "IDR_WAV_MM2",
                                             "IDR_WAV_MM3",   "IDR_WAV_MM4", "IDR_WAV_MM5", "IDR_WAV_MM6"};
  const short page = Load(ModeType[0]);
  if (page >= 1 && page <= 7) PlayResource(kSounds[page]);
}
