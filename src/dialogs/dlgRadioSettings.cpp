// The radio dialog (form 694): both stations with their frequencies, swap,
// dual watch, volume and squelch of a connected airband radio. RadioPara is
// read and written under RadioLock only, and nothing else is done while it
// is held: the sends to the radio and the station searches come after.
#include "dialogs/dlgRadioSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "comm/DeviceSend.h"
#include "core/Radio.h"
#include "lib/TextParse.h"
#include "navdb/waypoints/SearchStation.h"
#include "navdb/waypoints/Waypoint.h"
#include "core/Locks.h"
#include "ui/DialogHooks.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

// Shows and changes a radio's two stations from a modal form driven by button clicks and a 300 ms
// timer. A click sends its change to the radio, updates RadioPara or the local volume and squelch,
// and redraws through OnUpdate. The timer picks up what changed in RadioPara through
// OnRemoteUpdate, which also fills in blank station names. HoldOff links the two paths: a send
// sets it in most handlers, and the next tick clears it instead of reading the radio's state. This
// index and the next are the waypoints chosen or found for the two sides.
int ActiveRadioIndex = 0;
int PassiveRadioIndex = 0;

namespace {

constexpr int SQUELCH_TICKS = 10;  // timer ticks of 300 ms before squelch mode ends

WndForm* wf = nullptr;
bool VolMode = false;  // true: the volume buttons set the squelch
int lVolume = 6;
int lSquelch = 3;
// Ticks since squelch mode began or was last used; a value above SQUELCH_TICKS outside that mode
// asks OnTimer for one more redraw.
int SqCnt = 0;
// Ticks to wait after a send before RadioPara is shown again and another volume step or station
// choice is sent.
int HoldOff = 0;

void Caption(const char* name, const char* text) {
  if (wf == nullptr) return;
  if (WindowControl* b = wf->FindByName(name)) b->SetCaption(text);
}

// Draws the plain captions after a change made here; OnRemoteUpdate draws the same buttons with
// brackets that show the radio's activity.
void OnUpdate() {
  const Radio_t r = RadioSnapshot();
  char text[64];
  snprintf(text, sizeof text, "%s", r.ActiveName);
  Caption("cmdActive", text);
  snprintf(text, sizeof text, "%7.3f", r.ActiveFrequency);
  Caption("cmdActiveFreq", text);
  snprintf(text, sizeof text, "%s", r.PassiveName);
  Caption("cmdPassive", text);
  snprintf(text, sizeof text, "%7.3f", r.PassiveFrequency);
  Caption("cmdPassiveFreq", text);
  if (VolMode)
    snprintf(text, sizeof text, "S%i", lSquelch);
  else
    snprintf(text, sizeof text, "V%i", lVolume);
  Caption("cmdVol", text);
}

// A station name the radio left blank is looked up among the waypoints.
bool NameBlank(const char* name) { return std::strcmp(name, "        ") == 0; }

void OnRemoteUpdate() {
  Radio_t r;
  {
    RadioLock lock;
    if (!RadioPara.Changed || HoldOff > 0) return;
    // Cleared under the same lock as the copy, so a change reported afterwards sets the flag again
    // and is seen on a later tick.
    RadioPara.Changed = false;
    r = RadioPara;
  }
  // Names of frequencies the radio reported without one.
  for (int side = 0; side < 2; ++side) {
    const bool active = side == 0;
    const char* name = active ? r.ActiveName : r.PassiveName;
    if (!NameBlank(name)) continue;
    const double freq = active ? r.ActiveFrequency : r.PassiveFrequency;
    const int index = SearchStation(freq);
    // Index 0 means that no station was found, and the name stays blank.
    if (index == 0) continue;
    std::string station;
    {
      ScopeLock lock(CritSec_TaskData);
      if (size_t(index) < WayPointList.size()) station = WayPointList[size_t(index)].Name;
    }
    {
      RadioLock lock;
      RadioSetName(active ? RadioPara.ActiveName : RadioPara.PassiveName, station.c_str());
      // The local copy needs the name too, since the captions below are drawn from it and not from
      // RadioPara.
      RadioSetName(active ? r.ActiveName : r.PassiveName, station.c_str());
    }
    (active ? ActiveRadioIndex : PassiveRadioIndex) = index;
    // One name is sent per pass: if both sides were blank and found, the active one goes to the
    // radio and the passive one is just stored and shown.
    if (HoldOff == 0) {
      if (active)
        devPutFreqActive(freq, station.c_str());
      else
        devPutFreqStandby(freq, station.c_str());
      HoldOff = 1;
    }
  }

  char text[64];
  // Transmitting takes precedence over receiving: >NAME< while sending, <NAME> while receiving,
  // [NAME] when idle.
  if (r.TX)
    snprintf(text, sizeof text, ">%s<", r.ActiveName);
  else if (r.RX_active)
    snprintf(text, sizeof text, "<%s>", r.ActiveName);
  else
    snprintf(text, sizeof text, "[%s]", r.ActiveName);
  Caption("cmdActive", text);
  snprintf(text, sizeof text, r.RX_standy ? "<%s>" : "[%s]", r.PassiveName);
  Caption("cmdPassive", text);
  snprintf(text, sizeof text, "%6.03f", r.ActiveFrequency);
  Caption("cmdActiveFreq", text);
  snprintf(text, sizeof text, "%6.03f", r.PassiveFrequency);
  Caption("cmdPassiveFreq", text);
  // A volume that differs from the one shown ends squelch mode, so that the button shows the new
  // volume.
  if (r.Volume != lVolume) VolMode = false;
  lVolume = r.Volume;
  lSquelch = r.Squelch;
  if (VolMode)
    snprintf(text, sizeof text, "S [%i]", lSquelch);
  else
    snprintf(text, sizeof text, "V[%i]", lVolume);
  Caption("cmdVol", text);
  Caption("cmdDual", r.Dual ? "[Dual Off]" : "[Dual On]");
}

// A station chosen among the waypoints.
void ChooseStation(bool active) {
  if (HoldOff > 0) return;
  const int index = dlgWayPointSelect(0, 90, 1, 3);
  if (index < NUMRESWP) return;
  std::string name;
  double freq = 0;
  {
    // Name and frequency are copied under the lock with the index checked against the current
    // list; the sends then work on the copies with the lock released.
    ScopeLock lock(CritSec_TaskData);
    if (size_t(index) >= WayPointList.size()) return;
    name = WayPointList[size_t(index)].Name;
    freq = StrToDouble(WayPointList[size_t(index)].Freq);
  }
  // The standby side takes any frequency from 100 up: 112.3 is accepted there but refused as
  // active. Both tests are written so that a value that is not a number fails.
  if (active ? !ValidFrequency(freq) : !(freq >= 100)) return;
  if (active)
    devPutFreqActive(freq, name.c_str());
  else
    devPutFreqStandby(freq, name.c_str());
  {
    RadioLock lock;
    RadioSetName(active ? RadioPara.ActiveName : RadioPara.PassiveName, name.c_str());
    (active ? RadioPara.ActiveFrequency : RadioPara.PassiveFrequency) = freq;
  }
  (active ? ActiveRadioIndex : PassiveRadioIndex) = index;
  OnUpdate();
  HoldOff = 1;
}

// A frequency typed on the keypad; kilohertz become megahertz.
void EnterFrequency(bool active) {
  char text[20];
  {
    RadioLock lock;
    snprintf(text, sizeof text, "%7.3f", active ? RadioPara.ActiveFrequency : RadioPara.PassiveFrequency);
  }
  dlgNumEntryShowModal(text, 8, false);
  const double freq = RadioEntryToMHz(text);
  if (!ValidFrequency(freq)) return;
  std::string station;
  const int index = SearchStation(freq);
  if (index > 0) {
    ScopeLock lock(CritSec_TaskData);
    if (size_t(index) < WayPointList.size()) station = WayPointList[size_t(index)].Name;
  }
  if (!station.empty()) (active ? ActiveRadioIndex : PassiveRadioIndex) = index;
  if (active)
    devPutFreqActive(freq, station.empty() ? "  ???   " : station.c_str());
  else
    devPutFreqStandby(freq, station.empty() ? "  ???   " : station.c_str());
  {
    RadioLock lock;
    char (&name)[30] = active ? RadioPara.ActiveName : RadioPara.PassiveName;
    RadioSetName(name, station.empty() ? " " : station.c_str());
    (active ? RadioPara.ActiveFrequency : RadioPara.PassiveFrequency) = freq;
    // Makes the next free tick run OnRemoteUpdate, which redraws the buttons in their bracketed
    // form.
    RadioPara.Changed = true;
  }
  OnUpdate();
}

void OnActiveButton(WndButton*) { ChooseStation(true); }
void OnPassiveButton(WndButton*) { ChooseStation(false); }
void OnActiveFreq(WndButton*) { EnterFrequency(true); }
void OnPassiveFreq(WndButton*) { EnterFrequency(false); }

// Indexes, frequencies and names are exchanged together, so each side's name keeps matching its
// frequency without waiting for the radio to report.
void OnExchange(WndButton*) {
  std::swap(ActiveRadioIndex, PassiveRadioIndex);
  devPutFreqSwap();
  {
    RadioLock lock;
    std::swap(RadioPara.ActiveFrequency, RadioPara.PassiveFrequency);
    char name[30];
    std::memcpy(name, RadioPara.ActiveName, sizeof name);
    std::memcpy(RadioPara.ActiveName, RadioPara.PassiveName, sizeof name);
    std::memcpy(RadioPara.PassiveName, name, sizeof name);
  }
  OnUpdate();
}

void OnDualButton(WndButton*) {
  bool dual = false;
  {
    RadioLock lock;
    RadioPara.Dual = !RadioPara.Dual;
    dual = RadioPara.Dual;
  }
  devPutRadioMode(dual ? 1 : 0);
  // The caption names what the next press will do, not the present state.
  Caption("cmdDual", dual ? "Dual Off" : "Dual On");
}

void OnMuteButton(WndButton*) {
  VolMode = !VolMode;
  // Entering squelch mode starts the count at 0; leaving it sets 11, which makes the next tick
  // redraw and clear the count.
  SqCnt = VolMode ? 0 : SQUELCH_TICKS + 1;
  OnUpdate();
}

void StepVolume(int step) {
  if (VolMode) {
    lSquelch = std::clamp(lSquelch + step, 1, 10);
    // Each step restarts the countdown, so squelch mode lasts while the pilot keeps pressing.
    SqCnt = 0;
    if (HoldOff == 0) {
      devPutSquelch(lSquelch);
      HoldOff = 1;
    }
  } else {
    lVolume = std::clamp(lVolume + step, 1, 20);
    // With HoldOff set after a send, quick presses move the shown value but at most one goes out
    // per tick.
    if (HoldOff == 0) {
      devPutVolume(lVolume);
      HoldOff = 1;
    }
  }
  OnUpdate();
}

void OnVolUpButton(WndButton*) { StepVolume(+1); }
void OnVolDownButton(WndButton*) { StepVolume(-1); }

void OnCancelClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnTimer(WndForm*) {
  if (VolMode) {
    // The count passes 10 on the eleventh tick, about 3.3 s after the last step.
    if (++SqCnt > SQUELCH_TICKS) {
      VolMode = false;
      OnUpdate();
    }
  } else if (SqCnt > SQUELCH_TICKS) {
    SqCnt = 0;
    OnUpdate();
  }
  // A tick that lowers HoldOff skips the update; RadioPara.Changed stays set meanwhile, so the
  // news is shown on a later tick.
  if (HoldOff > 0)
    --HoldOff;
  else
    OnRemoteUpdate();
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCancelClicked), EndCallBackEntry()};

void Bind(const char* name, ClickNotifyCallback_t click) {
  if (auto* b = dynamic_cast<WndButton*>(wf->FindByName(name))) b->SetOnClickNotify(click);
}

}  // namespace

double RadioEntryToMHz(const char* text) {
  double freq = StrToDouble(text);
  // Bounded: a huge entry still ends (and is no channel).
  for (int i = 0; i < 400 && freq > 1000; ++i) freq /= 10;
  return freq;
}

bool ValidFrequency(double MHz) {
  if (!(MHz >= 118 && MHz <= 137)) return false;
  // The kilohertz within the current 100 kHz step: 118.025 gives 118025 - 118000 = 25. The 0.05
  // keeps a binary fraction just below a whole number from being cut to the one before.
  const int d = int(0.05 + MHz * 1000) - 100 * int(0.05 + MHz * 10);
  switch (d) {
    case 0:
    case 25:
    case 50:
    case 75:
      return true;
    // Channels of the 8.33 kHz spacing count only if the radio has it enabled: 123.405 gives 5 and
    // depends on the flag. The lock is taken here, so callers must not already hold it.
    case 5: case 10: case 15: case 30: case 35: case 40:
    case 55: case 60: case 65: case 80: case 85: case 90: {
      RadioLock lock;
      return RadioPara.Enabled8_33;
    }
    default:
      return false;
  }
}

void dlgRadioSettingsShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_RADIOSETTINGS);
  if (wf == nullptr) return;
  Bind("cmdActive", OnActiveButton);
  Bind("cmdActiveFreq", OnActiveFreq);
  Bind("cmdXchange", OnExchange);
  Bind("cmdDual", OnDualButton);
  Bind("cmdPassive", OnPassiveButton);
  Bind("cmdPassiveFreq", OnPassiveFreq);
  Bind("cmdVolDown", OnVolDownButton);
  Bind("cmdVol", OnMuteButton);
  Bind("cmdVolUp", OnVolUpButton);
  VolMode = false;
  SqCnt = 0;
  HoldOff = 0;
  {
    RadioLock lock;
    lVolume = RadioPara.Volume;
    lSquelch = RadioPara.Squelch;
    // Forces the first OnRemoteUpdate below to run in full, even if the radio has reported nothing
    // new; HoldOff must be 0 by then.
    RadioPara.Changed = true;
  }
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(300);
  OnUpdate();
  OnRemoteUpdate();
  wf->ShowModal();
  // The timer is stopped before the form is deleted, so no tick can reach a form that is gone.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
