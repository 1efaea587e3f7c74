// The status dialog (form 618): six read-only pages; the flight and system
// pages follow the flight once a second, the others are filled at opening.
// Every refresh reads copies of the flight records taken under
// LockFlightData.
#include "dialogs/dlgStatus.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/task/FinishHeight.h"
#include "calc/task/Task.h"
#include "comm/Device.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "core/Version.h"
#include "lib/math/Geodesy.h"
#include "logger/Logger.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "ui/DialogHooks.h"
#include "ui/dlgTools.h"

namespace {

// Fills one form that holds all six pages as frames, of which SetPage shows one at a time. Opening
// copies the flight records, looks up the nearest waypoint, fills every page and then runs the
// form; after that OnTimer takes fresh copies for the system and flight pages. The Update
// functions write to fields by name through SetText, so they need wf to be set. The flight lock is
// released before the task lock is taken, and form, page and nearest waypoint are shared through
// file-level variables.
constexpr int PAGE_COUNT = 6;
// Indexed by status_page together with titles, so both arrays must keep the same order; SetPage
// also counts on the system page being number 1.
const char* const frames[PAGE_COUNT] = {"frmStatusFlight", "frmStatusSystem", "frmStatusTask",
                                        "frmStatusRules",  "frmStatusTimes",  "frmStatusExtDevice"};
const unsigned titles[PAGE_COUNT] = {661, 664, 665, 663, 666, 662};

// Survives closing: a start page of -1 reopens the dialog where the pilot left it.
int status_page = 0;
bool multi_page = false;
// Forces UpdateSystem to write its fields once after opening; its stored values outlive the form,
// and without this an unchanged system would leave the new form unfilled.
bool first = true;
// Looked up once at opening. Later refreshes follow its bearing and distance but do not search for
// a nearer one.
int nearest_waypoint = -1;
WndForm* wf = nullptr;

struct Records {
  NMEA_INFO basic;
  DERIVED_INFO calculated;
};

std::unique_ptr<Records> CopyRecords() {
  // The records live on the heap, keeping both off the stack, and are copied under one lock so
  // that position and derived values belong together.
  auto r = std::make_unique<Records>();
  ScopeLock lock(CritSec_FlightData);
  r->basic = GPS_INFO;
  r->calculated = CALCULATED_INFO;
  return r;
}

void SetText(const char* name, const char* text) {
  // A field the form does not have, or one of another type, is passed over.
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->SetText(text);
}

// Returned by value: callers use c_str() within the same SetText call, where the temporary string
// is still alive.
std::string TimeText(int seconds) {
  char text[32];
  Units::TimeToText(text, seconds);
  return text;
}

void SetPage() {
  char caption[80];
  // In simulation the system page carries message 1211 behind its title.
  if (status_page == 1 && RUN_MODE == RUN_SIM)
    snprintf(caption, sizeof caption, "%s (%s)", MsgToken(664), MsgToken(1211));
  else
    snprintf(caption, sizeof caption, "%s", MsgToken(titles[status_page]));
  wf->SetCaption(caption);
  for (int i = 0; i < PAGE_COUNT; ++i)
    if (WindowControl* f = wf->FindByName(frames[i])) {
      if (i == status_page)
        f->Show();
      else
        f->Hide();
    }
}

// The name of the baro source: the secondary one first, the primary one
// overriding it, each only when enabled and a baro source.
const char* BaroSourceName(bool primaryFirst) {
  // The last matching device wins, so the flag gives the order of the visit and not the
  // precedence: with true the primary is looked at first and a matching secondary replaces it.
  const DeviceDescriptor_t* order[2] = {pDevSecondaryBaroSource, pDevPrimaryBaroSource};
  if (primaryFirst) std::swap(order[0], order[1]);
  const char* name = nullptr;
  for (const DeviceDescriptor_t* d : order)
    if (d != nullptr && !d->Disabled && d->IsBaroSource != nullptr &&
        d->IsBaroSource(const_cast<DeviceDescriptor_t*>(d)))
      name = d->Name;
  return name;
}

void UpdateFlight(const Records& r) {
  char text[120];
  Units::CoordinateToString(r.basic.Longitude, r.basic.Latitude, text, sizeof text);
  SetText("prpCoordinate", text);

  // Each later test overrides the one before: GPS, then BARO, then the device's name, then FLARM.
  const char* source = "GPS";
  if (EnableNavBaroAltitude && r.basic.BaroAltitudeAvailable) {
    source = "BARO";
    if (const char* name = BaroSourceName(false)) source = name;
    if (r.basic.haveRMZfromFlarm) source = "FLARM";
  }
  snprintf(text, sizeof text, "%.0f%s (%s)", Units::ToUserAltitude(r.calculated.NavAltitude),
           Units::GetAltitudeName(), source);
  SetText("prpAltitude", text);
  snprintf(text, sizeof text, "%.0f %s", Units::ToUserAltitude(r.calculated.MaxHeightGain), Units::GetAltitudeName());
  SetText("prpMaxHeightGain", text);

  // Held to the end of the function because wp refers into WayPointList. The index dates from the
  // opening, so it is compared with the present size each time.
  ScopeLock lock(CritSec_TaskData);
  if (nearest_waypoint < 0 || size_t(nearest_waypoint) >= WayPointList.size()) {
    SetText("prpNear", "-");
    SetText("prpBearing", "-");
    SetText("prpDistance", "-");
    return;
  }
  const WAYPOINT& wp = WayPointList[size_t(nearest_waypoint)];
  SetText("prpNear", wp.Name);
  double distance = 0, bearing = 0;
  DistanceBearing(r.basic.Latitude, r.basic.Longitude, wp.Latitude, wp.Longitude, &distance, &bearing);
  snprintf(text, sizeof text, "%d%s", int(std::lround(bearing)), MsgToken(2179));
  SetText("prpBearing", text);
  Units::FormatUserDistance(distance, text, sizeof text);
  SetText("prpDistance", text);
}

// An external battery: a charge in percent plus 1000, or volts.
void BatteryText(char* text, size_t size, double value) {
  // The two codings share one number: 1085 shows as 85% and 12.6 as 12.60 V.
  if (value >= 1000)
    snprintf(text, size, "%.0f%%", value - 1000);
  else
    snprintf(text, size, "%.2f V", value);
}

// What UpdateSystem compares between refreshes. The defaulted operator covers each member, so a
// change rewrites the page only if its value is held here.
struct SystemValues {
  bool connected, navWarning, varioAvailable, flarmAvailable, loggerActive, declared;
  int satellites;
  double supply;
  bool haveBatteryInfo;
  int pdaPercent, bank;
  double batt1, batt2;
  bool operator==(const SystemValues&) const = default;
};

void UpdateSystem(const Records& r) {
  static SystemValues last;
  // Filled by position, so the values must stay in the order in which the struct declares its
  // members.
  const SystemValues now{extGPSCONNECT, r.basic.NAVWarning, r.basic.VarioAvailable, r.basic.FLARM_Available,
                         LoggerActive,  DeclaredToDevice,   r.basic.SatellitesUsed,
                         SupplyVoltage(r.basic.ExtBatt1_Voltage), HaveBatteryInfo.load(), PDABatteryPercent.load(),
                         r.basic.ExtBatt_Bank, r.basic.ExtBatt1_Voltage, r.basic.ExtBatt2_Voltage};
  // Saves rewriting the fields each second while nothing has changed.
  if (!first && now == last) return;
  last = now;
  first = false;

  char text[120];
  // A missing connection comes before everything else, then the navigation warning; the satellite
  // count matters only without either.
  if (!now.connected)
    SetText("prpGPS", MsgToken(240));
  else
    SetText("prpGPS", MsgToken(now.navWarning ? 303 : (now.satellites != 0 ? 31 : 471)));

  // A negative count gives no number to print and is shown as >3.
  if (now.satellites < 0)
    snprintf(text, sizeof text, ">3");
  else
    snprintf(text, sizeof text, "%d", now.satellites);
  for (int i = 0; i < NUMDEV; ++i)
    if (DeviceList[i].nmeaParser.activeGPS && !DeviceList[i].Disabled) {
      // Appends the first enabled device with an active GPS; port 0 is A, so seven satellites on
      // port 1 read "7  (Dev:B)". The break keeps it to one device.
      const size_t used = strlen(text);
      snprintf(text + used, sizeof text - used, "  (Dev:%c)", 'A' + DeviceList[i].PortNumber);
      break;
    }
  SetText("prpNumSat", text);

  if (!now.varioAvailable) {
    SetText("prpVario", MsgToken(240));
  } else if (r.basic.HardwareId <= 0) {
    SetText("prpVario", MsgToken(199));
  } else {
    const char* name = BaroSourceName(true);
    snprintf(text, sizeof text, "%s (%i)", name != nullptr ? name : "", r.basic.HardwareId);
    SetText("prpVario", text);
  }
  SetText("prpFLARM", MsgToken(now.flarmAvailable ? 199 : 240));

  const bool signedLogging = LoggerGActive();
  SetText("prpLogger", MsgToken(now.loggerActive ? (signedLogging ? 494 : 495) : (signedLogging ? 489 : 490)));
  SetText("prpDeclared", MsgToken(now.declared ? 827 : 890));
  snprintf(text, sizeof text, "%s (%s)", BuildVersion(), BuildDate());
  SetText("prpVersion", text);

  snprintf(text, sizeof text, "%d", now.bank);
  SetText("prpBattBank", text);
  BatteryText(text, sizeof text, now.batt1);
  SetText("prpBatt1Volt", text);
  BatteryText(text, sizeof text, now.batt2);
  SetText("prpBatt2Volt", text);

  BatteryLineText(text, sizeof text, now.haveBatteryInfo, now.pdaPercent, now.supply);
  SetText("prpBattery", text);
}

void UpdateTask(const Records& r) {
  const DERIVED_INFO& c = r.calculated;
  char text[120];
  if (auto* p = wf->FindByName("prpTaskTime")) {
    if (AATEnabled) {
      // The task length is kept in minutes and TimeText wants seconds. Without AAT the field is
      // hidden.
      SetText("prpTaskTime", TimeText(int(AATTaskLength * 60)).c_str());
      p->Show();
    } else {
      p->Hide();
    }
  }
  // Estimated time for the whole task: what remains plus, once started, what has passed. Started
  // at 36000, now 39600 and 1800 to go gives 5400, or an hour and a half.
  double ete = c.TaskTimeToGo;
  if (c.TaskStartTime > 0) ete += r.basic.Time - c.TaskStartTime;
  SetText("prpETETime", TimeText(int(ete)).c_str());
  SetText("prpRemainingTime", TimeText(int(c.TaskTimeToGo)).c_str());
  const double total = c.TaskDistanceCovered + c.TaskDistanceToGo;
  snprintf(text, sizeof text, "%.0f %s", Units::ToUserDistance(total), Units::GetDistanceName());
  SetText("prpTaskDistance", text);
  snprintf(text, sizeof text, "%.0f %s", Units::ToUserDistance(AATEnabled ? c.AATTargetDistance : c.TaskDistanceToGo),
           Units::GetDistanceName());
  SetText("prpRemainingDistance", text);
  // Whole distance over whole time: 150000 in 5400 seconds is about 27.8 before the unit factor.
  // Without a positive time it shows 0 instead of dividing.
  snprintf(text, sizeof text, "%.0f %s", ete > 0 ? total / ete * TASKSPEEDMODIFY : 0.0, Units::GetTaskSpeedName());
  SetText("prpEstimatedSpeed", text);
  snprintf(text, sizeof text, "%.0f %s", c.TaskSpeedAchieved * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  SetText("prpAverageSpeed", text);
}

// Takes the records as non-const because FAIFinishHeight is given pointers to them; it works on
// the copies, not on the live data.
void UpdateRules(Records& r) {
  const DERIVED_INFO& c = r.calculated;
  char text[120];
  SetText("prpValidStart", MsgToken(c.ValidStart ? 677 : 278));
  SetText("prpValidFinish", MsgToken(c.ValidFinish ? 677 : 278));
  // Before the start, time, speed and height stay blank rather than showing zeros.
  const bool started = c.TaskStartTime > 0;
  SetText("prpStartTime", started ? TimeText(TimeLocal(int(c.TaskStartTime))).c_str() : "");
  if (started)
    snprintf(text, sizeof text, "%.0f %s", c.TaskStartSpeed * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  else
    text[0] = '\0';
  SetText("prpStartSpeed", text);
  if (started)
    Units::FormatUserAltitude(c.TaskStartAltitude, text, sizeof text);
  else
    text[0] = '\0';
  SetText("prpStartHeight", text);

  // Needed for Task and WayPointList; ValidTaskPoint is asked first, so the index is used only for
  // a valid point.
  ScopeLock lock(CritSec_TaskData);
  SetText("prpStartPoint", ValidTaskPoint(0) ? WayPointList[size_t(Task[0].Index)].Name : "");
  Units::FormatUserAltitude(FAIFinishHeight(&r.basic, &r.calculated, -1), text, sizeof text);
  SetText("prpFinishAlt", text);
}

void UpdateTimes(const Records& r) {
  const DERIVED_INFO& c = r.calculated;
  char text[40];
  SunsetText(text, sizeof text, DoSunEphemeris(r.basic.Longitude, r.basic.Latitude));
  SetText("prpSunset", text);
  SetText("prpLocalTime", TimeText(TimeLocal(int(r.basic.Time))).c_str());
  // Without flight time, take-off, landing and duration are blank. Landing is take-off plus
  // duration: 36000 + 5400 = 41400, turned into local time afterwards.
  const bool flown = c.FlightTime > 0;
  SetText("prpTakeoffTime", flown ? TimeText(TimeLocal(int(c.TakeOffTime))).c_str() : "");
  // No landing time without a flight, nor while flying.
  SetText("prpLandingTime", flown && !c.Flying ? TimeText(TimeLocal(int(c.TakeOffTime + c.FlightTime))).c_str() : "");
  SetText("prpFlightTime", flown ? TimeText(int(c.FlightTime)).c_str() : "");
}

// Both pages are refreshed even when hidden, so turning to one shows current values at once.
void OnTimer(WndForm*) {
  const auto r = CopyRecords();
  UpdateSystem(*r);
  UpdateFlight(*r);
}

void Turn(int step) {
  // Adding PAGE_COUNT keeps the remainder from going negative: back from page 0 is (0 - 1 + 6) % 6
  // = 5, and forward from page 5 is 12 % 6 = 0.
  status_page = (status_page + step + PAGE_COUNT) % PAGE_COUNT;
  SetPage();
}

void OnNextClicked(WndButton*) { Turn(+1); }
void OnPrevClicked(WndButton*) { Turn(-1); }
void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

int OnKeyDown(WndForm* form, unsigned key) {
  // Returns 1 for a key it used and 0 for one left to others; with a single page it takes none.
  // After a turn the focus moves to the button of the same direction.
  if (!multi_page) return 0;
  switch (key) {
    case 54:
    case dlgkey::Left:
      Turn(-1);
      if (auto* b = form->FindByName("cmdPrev")) b->SetFocus();
      return 1;
    case 55:
    case dlgkey::Right:
      Turn(+1);
      if (auto* b = form->FindByName("cmdNext")) b->SetFocus();
      return 1;
    default:
      return 0;
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnNextClicked), ClickNotifyCallbackEntry(OnPrevClicked),
    ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry(),
};

}  // namespace

void SunsetText(char* text, size_t size, double hours) {
  // Rounds to the minute, then wraps into one day: 19.756 hours is 1185 minutes, 19:45, and 23.999
  // rounds to 1440 and becomes 00:00. Values that are not finite or are too large give 00:00,
  // since lround has no defined result for them.
  long minutes = std::isfinite(hours) && std::fabs(hours) < 1e6 ? std::lround(hours * 60) % 1440 : 0;
  // The remainder keeps its sign, so -0.5 hours, -30 minutes, becomes 1410 and reads 23:30.
  if (minutes < 0) minutes += 1440;
  snprintf(text, size, "%02d:%02d", int(minutes / 60), int(minutes % 60));
}

// Joins the parts that are known: 80 percent and 12.6 volts give "80% 12.6 V", and neither gives
// an empty text. The strlen after a possibly cut snprintf stays below size, so the second part
// always has room for its terminator.
void BatteryLineText(char* text, size_t size, bool haveBatteryInfo, int percent, double supplyVoltage) {
  if (size == 0) return;
  text[0] = '\0';
  size_t used = 0;
  if (haveBatteryInfo) {
    snprintf(text, size, "%d%% ", percent);
    used = strlen(text);
  }
  if (supplyVoltage != 0) snprintf(text + used, size - used, "%.1f V", supplyVoltage);
}

// Both limits are excluded. A charge coded as 1085 is no voltage and gives 0, which
// BatteryLineText leaves out.
double SupplyVoltage(double extBatt1) { return extBatt1 > 0 && extBatt1 < 999 ? extBatt1 : 0; }

// A start_page of -1 opens the last page with page turning on; otherwise turn_pages decides, and a
// page out of range becomes 0. Blocks until the form is closed.
void dlgStatusShowModal(int start_page, bool turn_pages) {
  if (start_page == -1) {
    multi_page = true;
    if (status_page < 0 || status_page >= PAGE_COUNT) status_page = 0;
  } else {
    multi_page = turn_pages;
    status_page = start_page >= 0 && start_page < PAGE_COUNT ? start_page : 0;
  }
  first = true;
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_STATUS);
  if (wf == nullptr) return;
  wf->SetKeyDownNotify(OnKeyDown);
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(1000);
  if (!multi_page)
    for (const char* name : {"cmdPrev", "cmdNext"})
      if (auto* b = wf->FindByName(name)) b->Hide();

  auto r = CopyRecords();
  {
    // Locked in a block of its own, so the lock is released before UpdateFlight and UpdateRules
    // take it themselves.
    ScopeLock lock(CritSec_TaskData);
    nearest_waypoint = FindNearestWayPoint(r->basic.Longitude, r->basic.Latitude, 100000);
  }
  UpdateSystem(*r);
  UpdateFlight(*r);
  UpdateTask(*r);
  UpdateRules(*r);
  UpdateTimes(*r);
  SetPage();
  wf->ShowModal();
  // The timer is stopped before the form goes, because OnTimer writes to fields through wf.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
