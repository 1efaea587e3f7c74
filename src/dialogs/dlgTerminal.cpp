/*
 * Shows the lines received on one device slot in a modal form, with the slot's counters above
 * them. Opening the form and stepping to another slot both go through OnPortClicked, which sets
 * ComCheck_ActivePort, asks for a reset through ComCheck_Reset and starts the redraw timer. Each
 * tick redraws the list entry, whose paint handler takes a copy of the shared ring and lets
 * TerminalLines pick the rows. Stopping only cancels the timer; the active port stays set until
 * the dialog closes and puts it back to -1.
 */
#include "dialogs/dlgTerminal.h"

#include <cstdio>
#include <memory>

#include "comm/ComCheck.h"
#include "comm/Device.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "platform/font/FontSet.h"
#include "ui/TextFit.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
bool stopped = false;

// The slot must already be in range, as Slot() ensures: slot 0 gives the token followed by "A",
// slot 2 by "C".
void DeviceName(int slot, char* buffer, size_t size) { snprintf(buffer, size, "%s%c", MsgToken(232), 'A' + slot); }

// Repairs SelectedDevice itself, not just the result: a value out of range becomes 0, so later
// indexing of DeviceList stays within bounds.
int Slot() {
  if (SelectedDevice < 0 || SelectedDevice >= NUMDEV) SelectedDevice = 0;
  return SelectedDevice;
}

void SetRunningCaption() {
  char device[40], caption[200];
  const int slot = Slot();
  DeviceName(slot, device, sizeof device);
  const char* driver = DeviceList[slot].Name[0] ? DeviceList[slot].Name : MsgToken(1600);
  snprintf(caption, sizeof caption, "%s: %s (%s)", MsgToken(1871), device, driver);
  wf->SetCaption(caption);
}

void SetStopCaption(const char* token) {
  if (auto* b = wf->FindByName("cmdSelectStop")) b->SetCaption(token);
}

// Starts the display afresh for the selected slot. Resuming in OnStopClicked starts the timer
// again too, but asks for no reset.
void OnPortClicked() {
  if (wf == nullptr) return;
  const int slot = Slot();
  SetRunningCaption();
  ComCheck_ActivePort = slot;
  ComCheck_Reset = slot;
  wf->Timer::Schedule(500);
  SetStopCaption(MsgToken(670));
  stopped = false;
}

// Halts the redraws and leaves ComCheck_ActivePort alone. A repaint from another cause still draws
// the ring as it is at that moment.
void Pause() {
  char device[40], caption[200];
  DeviceName(Slot(), device, sizeof device);
  snprintf(caption, sizeof caption, "%s: %s  %s", MsgToken(1871), MsgToken(670), device);
  wf->SetCaption(caption);
  wf->Timer::Cancel();
  SetStopCaption(MsgToken(1200));
  stopped = true;
}

void OnStopClicked(WndButton*) {
  if (wf == nullptr) return;
  if (!stopped) {
    Pause();
  } else {
    SetRunningCaption();
    wf->Timer::Schedule(500);
    SetStopCaption(MsgToken(670));
    stopped = false;
  }
}

// A step from a stopped display also sets it running again, because OnPortClicked restarts the
// timer and clears the stopped flag.
void Step(int step) {
  if (wf == nullptr) return;
  if (!stopped) Pause();
  // Adding NUMDEV keeps the operand of the modulo from going negative: slot 0 with step -1 gives
  // NUMDEV - 1.
  SelectedDevice = (Slot() + step + NUMDEV) % NUMDEV;
  OnPortClicked();
}

void OnPrevClicked(WndButton*) { Step(-1); }
void OnNextClicked(WndButton*) { Step(+1); }

void OnTTYCloseClicked(WndButton*) {
  ComCheck_ActivePort = -1;
  if (wf != nullptr) wf->SetModalResult(mrCancel);
}

void OnTimerNotify(WndForm* sender) {
  if (auto* view = sender->FindByName("frmTTYListEntry")) view->Redraw();
}

void OnPaintListItem(WindowControl* sender, ZVSurface& surface) {
  // Read once, so that the range check and the indexing below use the same value.
  const int slot = ComCheck_ActivePort.load();
  if (sender == nullptr || slot < 0 || slot >= NUMDEV) return;
  const ZVFont* font = ZVXGenericVar02Font.IsDefined() ? &ZVXGenericVar02Font : sender->GetFont();
  if (font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  const int s = DLGSCALE(1);
  const int h = surface.GetTextHeight("M") + 2 * s;
  const int width = sender->GetWidth();
  const DeviceDescriptor_t& d = DeviceList[slot];
  char counters[160];
  snprintf(counters, sizeof counters, "[ Rx=%u ErrRx=%u Tx=%u ErrTx=%u ]", d.Rx, d.ErrRx, d.Tx, d.ErrTx);
  surface.DrawTextClip(0, 0, counters, width);

  auto ring = std::make_unique<ComCheckSnapshot>();
  // Choosing and drawing the lines work on this one copy, so they agree about the state of the
  // ring.
  ComCheck_Copy(*ring);
  if (ring->resetPending) {
    surface.DrawTextClip(0, h, MsgToken(1872), width);
    return;
  }
  // The count includes the counter line. A height of 100 with h = 20 gives 5 rows, 4 of them for
  // received text.
  const int rows = h > 0 ? sender->GetHeight() / h : 0;
  const std::vector<std::string> lines = TerminalLines(*ring, rows);
  // With fewer than two rows an empty result means lack of space, not lack of data, so the waiting
  // text is left out.
  if (lines.empty() && rows >= 2) {
    surface.DrawTextClip(0, h, MsgToken(1872), width);
    return;
  }
  // A sentence wider than the frame takes a smaller font, so that its end
  // (the checksum) shows too; only what no legible font holds is cut.
  for (size_t i = 0; i < lines.size(); ++i) {
    // Row 0 holds the counters, so line i goes into row i + 1.
    const PixelRect box{0, h * int(i + 1), width, h * int(i + 2)};
    textfit::Draw(surface, textfit::Lay(font, lines[i].c_str(), box.GetWidth(), box.GetHeight(), false), box);
  }
}

const CallBackTableEntry_t CallBackTable[] = {OnPaintCallbackEntry(OnPaintListItem), EndCallBackEntry()};

void Wire(const char* name, ClickNotifyCallback_t click) {
  if (auto* b = dynamic_cast<WndButton*>(wf->FindByName(name))) b->SetOnClickNotify(click);
}

}  // namespace

std::vector<std::string> TerminalLines(const ComCheckSnapshot& ring, int rows) {
  std::vector<std::string> lines;
  int e = rows - 1;
  if (e <= 0) return lines;
  // The cap keeps the start from falling on the current line: with e equal to CC_NUMBUFLINES the
  // modulo would give first == current, and the loop would stop after one line.
  if (e > CC_NUMBUFLINES - 1) e = CC_NUMBUFLINES - 1;
  const int current = ring.lastLine;
  if (current < 0 || current >= CC_NUMBUFLINES) return lines;
  if (!ring.full && current == 0 && ring.lines[0][0] == '\0') return lines;
  int first, count;
  if (!ring.full && current <= e) {
    first = 0;
    count = current + 1;
  } else {
    // A true modulo: the start wraps once the ring did.
    first = ((current - e) % CC_NUMBUFLINES + CC_NUMBUFLINES) % CC_NUMBUFLINES;
    count = e;
  }
  for (int i = 0; i < count; ++i) {
    const int k = (first + i) % CC_NUMBUFLINES;
    lines.emplace_back(ring.lines[k]);
    if (k == current) break;
  }
  return lines;
}

void dlgTerminal(int) {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_TERMINAL_L : IDR_XML_TERMINAL_P);
  if (wf == nullptr) return;
  Wire("cmdSelectPort1", OnPrevClicked);
  Wire("cmdSelectPort2", OnNextClicked);
  Wire("cmdSelectStop", OnStopClicked);
  Wire("cmdClose", OnTTYCloseClicked);
  const int s = DLGSCALE(1);
  if (auto* list = wf->FindByName("frmTTYList")) {
    list->SetWidth(wf->GetClientRect().right - wf->GetClientRect().left - 2 * s - list->GetLeft());
    if (auto* row = wf->FindByName("frmTTYListEntry")) {
      // The row takes its size from the list, so the list must be widened first.
      row->SetWidth(list->GetWidth() - 2 * s);
      row->SetHeight(list->GetHeight() - 2 * s);
    }
  }
  wf->SetTimerNotify(OnTimerNotify);
  OnPortClicked();
  wf->ShowModal();
  // Capture ends however the dialog ended.
  ComCheck_ActivePort = -1;
  // The tick handler and the timer go before the form does, so no redraw is asked of a destroyed
  // window.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
