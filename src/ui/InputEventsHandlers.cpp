// Event handlers whose subsystems exist: menu modes, zoom and pan, display
// toggles, flight settings and the simulator's controls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/DeviceSend.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/CheckSet.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/ProfileKeys.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "calc/GlidePolar.h"
#include "calc/PassRequests.h"
#include "calc/WindAnalyser.h"
#include "calc/WindRotary.h"
#include "core/MessageBox.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/PeriodClock.h"
#include "ui/AppHooks.h"
#include "ui/InputEvents.h"
#include "ui/Overtarget.h"

namespace {

// Turns the text argument of a menu or key event into changes of settings, map state, flight data
// and the simulator's controls. Arguments are compared as whole words through Is(), where null
// matches nothing, and replies to the pilot are mostly numbered language tokens sent through
// StatusToken(). GPS values and the polar values are handled under the flight-data lock, while
// changes to the derived record are posted as requests for the calculation to apply. SpeedStep(),
// eventInvertColor and eventCalcWind keep state between calls, so their result depends on the
// events that came before.
bool Is(const char* misc, const char* word) { return misc && strcmp(misc, word) == 0; }

void StatusToken(unsigned token) { DoStatusMessage(MsgToken(token)); }

// "toggle", "on", "off" and "show" of a flag; show reports token on/off.
void ToggleFlag(bool& flag, const char* misc, unsigned token_on, unsigned token_off) {
  // Any other word, or null, leaves the flag alone and shows nothing.
  if (Is(misc, "toggle"))
    flag = !flag;
  else if (Is(misc, "on"))
    flag = true;
  else if (Is(misc, "off"))
    flag = false;
  else if (Is(misc, "show"))
    StatusToken(flag ? token_on : token_off);
}

// The whole text reads as a decimal number.
bool ParseNumber(const char* misc, double& value) {
  if (!misc || !*misc) return false;
  char* end = nullptr;
  value = strtod(misc, &end);
  // strtod stops at the first character it cannot use: "2.5" ends at the terminator and passes,
  // "2.5km" stops at the k and fails. It also accepts "inf" and "nan", which the finite test turns
  // away.
  return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

void InputEvents::eventMode(const char* misc) { setMode(misc); }

void InputEvents::eventExit(const char*) { ExitProgram(); }

void InputEvents::eventNull(const char*) {}
void InputEvents::eventMinimapKey(const char*) {}
void InputEvents::eventRun(const char*) {}
void InputEvents::eventVisualGlide(const char*) {}
void InputEvents::eventActiveMap(const char*) {}
void InputEvents::eventScreenModes(const char*) {}
void InputEvents::eventWind(const char*) {}
// External libraries are never run on this platform.
void InputEvents::eventDLLExecute(const char*) {}

void InputEvents::eventZoom(const char* misc) {
  if (!misc) return;
  MapWindow::Zoom& zoom = MapWindow::zoom;
  struct Step {
    const char* name;
    int vswitch;
  };
  // Positive steps zoom in and negative ones zoom out. Whole words are compared, so "--" is never
  // taken for "-" and the order of the rows does not matter.
  static const Step steps[] = {{"slowout", -4}, {"slowin", 4}, {"out", -1}, {"in", 1},
                               {"-", -1},       {"+", 1},      {"--", -2},  {"++", 2}};
  for (const Step& s : steps) {
    if (Is(misc, s.name)) {
      zoom.EventScaleZoom(s.vswitch);
      return;
    }
  }
  if (Is(misc, "auto toggle")) {
    zoom.EventAutoZoom(-1);
  } else if (Is(misc, "auto on")) {
    zoom.EventAutoZoom(1);
  } else if (Is(misc, "auto off")) {
    zoom.EventAutoZoom(0);
  } else if (Is(misc, "auto show")) {
    StatusToken(zoom._autoZoom ? 856 : 857);
  } else if (Is(misc, "circlezoom toggle") || Is(misc, "circlezoom on") || Is(misc, "circlezoom off")) {
    // "toggle" inverts the flag; for the other two words the flag is simply whether the word was
    // "on".
    zoom._circleZoom = Is(misc, "circlezoom toggle") ? !zoom._circleZoom : Is(misc, "circlezoom on");
    zoom.SwitchMode();
  } else if (Is(misc, "circlezoom show")) {
    // The on token is the higher number here, the reverse of the auto zoom pair above.
    StatusToken(zoom._circleZoom ? 173 : 172);
  } else {
    double value;
    // A plain number sets the zoom value directly, and a misspelt word fails to parse and is
    // ignored.
    if (ParseNumber(misc, value)) zoom.EventSetZoom(value);
  }
}

// "up" and "down" zoom, while "left" and "right" move the cursor; vertical movement needs "moveup"
// or "movedown". Left and up are the positive directions of Event_PanCursor.
void InputEvents::eventPan(const char* misc) {
  if (Is(misc, "toggle"))
    MapWindow::Event_Pan(-1);
  else if (Is(misc, "supertoggle"))
    MapWindow::Event_Pan(-2);
  else if (Is(misc, "on"))
    MapWindow::Event_Pan(1);
  else if (Is(misc, "off"))
    MapWindow::Event_Pan(0);
  else if (Is(misc, "up") || Is(misc, "zoomin"))
    MapWindow::zoom.EventScaleZoom(1);
  else if (Is(misc, "down") || Is(misc, "zoomout"))
    MapWindow::zoom.EventScaleZoom(-1);
  else if (Is(misc, "left") || Is(misc, "moveleft"))
    MapWindow::Event_PanCursor(1, 0);
  else if (Is(misc, "right") || Is(misc, "moveright"))
    MapWindow::Event_PanCursor(-1, 0);
  else if (Is(misc, "moveup"))
    MapWindow::Event_PanCursor(0, 1);
  else if (Is(misc, "movedown"))
    MapWindow::Event_PanCursor(0, -1);
  else if (Is(misc, "show"))
    StatusToken(MapWindow::mode.Is(MapWindow::Mode::MODE_SPECIAL_PAN | MapWindow::Mode::MODE_SPECIAL_TARGET_PAN)
                    ? 858
                    : 859);
}

void InputEvents::eventSnailTrail(const char* misc) {
  // off 0, long 1, short 2, full 3; toggle goes off, short, long, full.
  if (Is(misc, "off"))
    TrailActive = 0;
  else if (Is(misc, "long"))
    TrailActive = 1;
  else if (Is(misc, "short"))
    TrailActive = 2;
  else if (Is(misc, "full"))
    TrailActive = 3;
  else if (Is(misc, "toggle")) {
    // Indexed by the present mode: 0 goes to 2, 2 to 1, 1 to 3 and 3 to 0.
    static const int next[4] = {2, 3, 1, 0};
    // The range test comes before the lookup, so a value outside the table becomes 0 instead of an
    // index.
    TrailActive = (TrailActive >= 0 && TrailActive <= 3) ? next[TrailActive] : 0;
  } else if (Is(misc, "show")) {
    // Indexed by the mode number, so the order is off, long, short, full and not the order of the
    // toggle.
    static const unsigned tokens[4] = {620, 622, 623, 621};
    if (TrailActive >= 0 && TrailActive <= 3) StatusToken(tokens[TrailActive]);
  }
}

void InputEvents::eventSounds(const char* misc) { ToggleFlag(EnableSoundModes, misc, 625, 624); }

void InputEvents::eventBaroAltitude(const char* misc) { ToggleFlag(EnableNavBaroAltitude, misc, 1796, 757); }

void InputEvents::eventToggleSetting(const char* misc) {
  const ProfileKey* found = misc ? FindProfileKey(misc) : nullptr;
  // Either the stored type or the widget may mark a setting as on/off, so a key of another type
  // with a Bool widget can be toggled too. The null test must come first, since both other tests
  // read through the pointer.
  if (!found || (found->type != ProfileType::Bool && found->field.widget != ProfileWidget::Bool)) {
    StartupStore("... ToggleSetting: <%s> is no on/off setting, nothing changed\n", misc ? misc : "");
    return;
  }
  // The twin is what the program reads; the setting itself is what a save
  // writes, so a key with a twin keeps its saved value.
  ProfileKey key = *found;
  // The change is made on a local copy of the table entry. From here both the reading and the
  // writing below go to the twin.
  if (key.field.twin) key.setting = key.field.twin;
  // Any value other than 0 counts as on and becomes 0.
  SetProfileKeyNumber(key, ProfileKeyNumber(key) != 0 ? 0 : 1);
}

void InputEvents::eventAirspaceDisplayMode(const char* misc) {
  struct Name {
    const char* name;
    int value;
  };
  // Value 4 has no word of its own and is reached only by "toggle". Choosing a mode by word shows
  // no message.
  static const Name names[] = {{"all", 0}, {"clip", 1}, {"auto", 2}, {"below", 3}, {"off", 5}};
  for (const Name& n : names) {
    if (Is(misc, n.name)) {
      AltitudeMode = n.value;
      return;
    }
  }
  if (Is(misc, "toggle")) {
    static const unsigned tokens[6] = {71, 73, 72, 69, 74, 70};
    // Values 0 to 4 step up by one; 5 and anything out of range go to 0. The result is always 0 to
    // 5, which keeps the lookup inside the six tokens.
    AltitudeMode = (AltitudeMode >= 0 && AltitudeMode < 5) ? AltitudeMode + 1 : 0;
    StatusToken(tokens[AltitudeMode]);
  }
}

void InputEvents::eventFlightMode(const char* misc) {
  if (Is(misc, "finalglide on"))
    ForceFinalGlide = true;
  else if (Is(misc, "finalglide off"))
    ForceFinalGlide = false;
  else if (Is(misc, "finalglide toggle"))
    ForceFinalGlide = !ForceFinalGlide;
  else if (Is(misc, "show"))
    StatusToken(ForceFinalGlide ? 289 : 288);
  // This runs after every argument, "show" and unknown words included. While final glide is forced
  // and there is no active task point (-1), the pilot gets this message as well.
  if (ForceFinalGlide && ActiveTaskPoint == -1) StatusToken(462);
}

void InputEvents::eventUserDisplayModeForce(const char* misc) {
  struct Name {
    const char* name;
    unsigned mode;
    unsigned token;
  };
  static const Name names[] = {{"unforce", MapWindow::Mode::MODE_FLY_NONE, 2034},
                               {"forcecruise", MapWindow::Mode::MODE_FLY_CRUISE, 2032},
                               {"forceclimb", MapWindow::Mode::MODE_FLY_CIRCLING, 2031},
                               {"forcefinal", MapWindow::Mode::MODE_FLY_FINAL_GLIDE, 2033}};
  // An unknown argument leaves only the prefix in text, and that is what is shown.
  char text[50];
  snprintf(text, sizeof(text), "%s: ", MsgToken(2249));
  for (const Name& n : names) {
    if (Is(misc, n.name)) {
      MapWindow::mode._userForcedFlyMode = n.mode;
      // The joined text needs its own buffer, because snprintf must not read from the buffer it is
      // writing to.
      char message[50];
      snprintf(message, sizeof(message), "%s%s", text, MsgToken(n.token));
      CopyTruncateString(text, message);
      break;
    }
  }
  DoStatusMessage(text);
}

// Runs 0 to 9 and then back to 0; a value outside that range also goes to 0.
void InputEvents::eventChangeBack(const char*) { BgMapColor = (BgMapColor >= 0 && BgMapColor < 9) ? BgMapColor + 1 : 0; }

void InputEvents::eventMoveGlider(const char* misc) {
  // x and y are references to the map's own globals, so every assignment below moves the glider
  // directly. The refresh at the end redraws the map with the new position.
  int& y = MapWindow::GliderScreenPositionY;
  int& x = MapWindow::GliderScreenPositionX;
  if (Is(misc, "reset")) {
    y = MapWindow::GliderScreenPosition;
    x = 50;
  } else if (Is(misc, "down")) {
    y -= 10;
    if (y < 20) y = 90;
  } else if (Is(misc, "up")) {
    y += 10;
    if (y > 80) y = 20;
  } else if (Is(misc, "left")) {
    x -= 10;
    if (x < 10) x = 90;
  } else if (Is(misc, "right")) {
    x += 10;
    if (x > 80) x = 10;
  }
  MapWindow::RefreshMap();
}

void InputEvents::eventStatusMessage(const char* misc) {
  if (!misc) return;
  // "ZYX123" stands for the language token "_@M123_". Arguments read from the menu file cannot
  // hold "@", so a token has to be written this way there. At least two characters must follow the
  // prefix; "ZYX1" is shown as plain text.
  if (strlen(misc) > 4 && strncmp(misc, "ZYX", 3) == 0) {
    char token[12];
    // Twelve bytes leave room for seven characters between "_@M" and the closing "_". snprintf
    // returns the length it needed, so a longer text fails the test and is shown unchanged below.
    if (snprintf(token, sizeof(token), "_@M%s_", misc + 3) < static_cast<int>(sizeof(token))) {
      DoStatusMessage(ZVGetText(token));
      return;
    }
  }
  DoStatusMessage(misc);
}

void InputEvents::eventBeep(const char* misc) { PlayResource(misc); }
void InputEvents::eventPlaySound(const char* misc) { PlayResource(misc); }

void InputEvents::eventMacCready(const char* misc) {
  if (Is(misc, "show")) {
    char text[32];
    snprintf(text, sizeof(text), "%0.1f", MACCREADY * LIFTMODIFY);
    DoStatusMessage("MacCready ", text);
    return;
  }
  // The automatic MacCready is a setting kept in the derived record: it goes
  // through a pass request, or the calculation thread's next write-back would
  // undo it.
  auto setAuto = [](int value) {  // 0 off, 1 on, -1 toggle
    // The toggle is worked out inside the request, from the flag as it stands when the request is
    // applied, not as it was when the key was pressed.
    PostDerivedRequest([value](DERIVED_INFO& d) { d.AutoMacCready = value < 0 ? !d.AutoMacCready : value == 1; });
  };
  struct Step {
    const char* name;
    double step;
  };
  static const Step steps[] = {{"up", 0.1}, {"down", -0.1}, {"5up", 0.5}, {"5down", -0.5}};
  struct AutoMode {
    const char* name;
    int mode;
  };
  static const AutoMode modes[] = {{"auto final", 0}, {"auto climb", 1}, {"auto both", 2}, {"auto equiv", 3}};
  bool done = false;
  for (const Step& s : steps) {
    if (Is(misc, s.name)) {
      // A manual step takes over from the automatic, otherwise the automatic could replace the
      // value just set.
      setAuto(0);
      // The step is meant in the pilot's unit, so it is divided by the factor that "show"
      // multiplies by. With a factor of 2, "up" adds 0.05 to the stored value and the shown value
      // rises by 0.1.
      CheckSetMACCREADY(MACCREADY + s.step / LIFTMODIFY);
      done = true;
    }
  }
  for (const AutoMode& m : modes) {
    if (Is(misc, m.name)) {
      // The mode is a global written directly; only the on/off flag goes through the request.
      AutoMcMode = m.mode;
      setAuto(1);
      done = true;
    }
  }
  if (Is(misc, "auto toggle")) {
    setAuto(-1);
    done = true;
  } else if (Is(misc, "auto on")) {
    setAuto(1);
    done = true;
  } else if (Is(misc, "auto off")) {
    setAuto(0);
    done = true;
  } else if (Is(misc, "auto show")) {
    bool automatic;
    {
      // The flag is copied under the lock and the message is shown after the lock is released.
      CScopeLock lock(LockFlightData, UnlockFlightData);
      automatic = CALCULATED_INFO.AutoMacCready;
    }
    StatusToken(automatic ? 860 : 861);
  }
  // Every command that matched sends the present MacCready to the instruments, even one that only
  // switched the automatic. The two "show" words and unknown arguments send nothing.
  if (done) devPutMacCready(MACCREADY);
}

namespace {

// Bugs and ballast: the new value is found under the flight-data lock; only
// a change is sent to the instruments and recomputes the polar, after the
// lock is released (a port write must not hold the flight data).
template <class Next>
void ChangePolarValue(double& value, double (*checkSet)(double), Next next, bool (*send)(double)) {
  bool changed;
  double now;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    const double before = value;
    // value is only read here: storing the new number is left to checkSet, and its return value is
    // what gets compared and sent. If checkSet answers 1.0 to a request for 1.1 and the value was
    // already 1.0, nothing has changed and nothing is sent.
    now = checkSet(next(before));
    changed = now != before;
  }
  if (!changed) return;
  GlidePolar::SetBallast();
  send(now);
}

// Keeps repeated steps of 0.1 on clean hundredths. In binary 0.7 + 0.1 gives 0.7999999999999999,
// which becomes 0.8 here, so the comparison for a change is not misled by rounding noise.
double Hundredths(double v) { return std::round(v * 100) / 100; }

// The new value for up, down, max and min; false for any other argument.
bool StepOf(const char* misc, double lo, double hi, double& delta, double& set) {
  delta = 0;
  // NAN means that no fixed value was asked for and delta applies; "max" and "min" replace it with
  // a limit.
  set = NAN;
  if (Is(misc, "up"))
    delta = 0.1;
  else if (Is(misc, "down"))
    delta = -0.1;
  else if (Is(misc, "max"))
    set = hi;
  else if (Is(misc, "min"))
    set = lo;
  else
    return false;
  return true;
}

void PolarEvent(const char* misc, double& value, double lo, double hi, double (*checkSet)(double),
                bool (*send)(double), const char* showText) {
  if (Is(misc, "show")) {
    int percent;
    {
      CScopeLock lock(LockFlightData, UnlockFlightData);
      // Rounded, not cut off: 0.29 * 100 is slightly below 29 in binary and would be shown as 28.
      percent = static_cast<int>(std::lround(value * 100));
    }
    char text[32];
    snprintf(text, sizeof(text), "%d", percent);
    DoStatusMessage(showText, text);
    return;
  }
  double delta, set;
  // An unknown word stops here, before the lock is taken.
  if (!StepOf(misc, lo, hi, delta, set)) return;
  // isnan picks between the two kinds of request. lo and hi serve only "max" and "min"; a step
  // past them is passed on, and limiting it is up to checkSet.
  ChangePolarValue(
      value, checkSet, [&](double v) { return std::isnan(set) ? Hundredths(v + delta) : set; }, send);
}

}  // namespace

void InputEvents::eventBugs(const char* misc) {
  // The limits are fractions, so "min" asks for 0.5 and "show" reports that as 50.
  PolarEvent(misc, BUGS, 0.5, 1.0, CheckSetBugs, devPutBugs, "Bugs Performance");
}

void InputEvents::eventBallast(const char* misc) {
  PolarEvent(misc, BALLAST, 0.0, 1.0, CheckSetBallast, devPutBallast, "Ballast %");
}

void InputEvents::eventArmAdvance(const char* misc) {
  if (Is(misc, "show")) {
    // Arm while starting (3) and arm at turnpoints (4) report the automatic
    // advance outside their own points.
    const int active = ActiveTaskPoint;
    // 103 stands for every case not changed below. In mode 3 at point 2, for example, the pilot
    // sees 103 whatever the armed flag says, while at point 1 the same mode shows 102 or 104.
    unsigned token = 103;
    switch (AutoAdvance) {
      case 0: token = 105; break;
      case 2: token = AdvanceArmed ? 102 : 104; break;
      case 3: if (active == 0 || active == 1) token = AdvanceArmed ? 102 : 104; break;
      case 4: if (active != 0) token = AdvanceArmed ? 102 : 104; break;
      default: break;
    }
    StatusToken(token);
    return;
  }
  // Only modes 2 to 4 use the armed flag, so the commands do nothing in the others.
  if (AutoAdvance < 2 || AutoAdvance > 4) return;
  if (Is(misc, "on"))
    AdvanceArmed = true;
  else if (Is(misc, "off"))
    AdvanceArmed = false;
  else if (Is(misc, "toggle"))
    AdvanceArmed = !AdvanceArmed;
}

void InputEvents::eventChangeWindCalcSpeed(const char* misc) {
  if (Is(misc, "5up"))
    ChangeWindCalcSpeed(5);
  else if (Is(misc, "10up"))
    ChangeWindCalcSpeed(10);
  else if (Is(misc, "5down"))
    ChangeWindCalcSpeed(-5);
  else if (Is(misc, "10down"))
    ChangeWindCalcSpeed(-10);
}

void InputEvents::eventChangeHGPS(const char* misc) {
  const double step = (ALTITUDEMODIFY != 1.0) ? 45.72 : 50.0;
  CScopeLock lock(LockFlightData, UnlockFlightData);
  if (Is(misc, "up"))
    GPS_INFO.Altitude += step;
  else if (Is(misc, "down"))
    GPS_INFO.Altitude = std::max(0.0, GPS_INFO.Altitude - step);
  else
    return;
  // Counts each "up" or "down", even when the altitude was already 0. Other arguments have
  // returned before this.
  ++GPS_INFO.AltitudeSetCount;
}

void InputEvents::eventChangeTurn(const char* misc) {
  if (Is(misc, "left"))
    SimTurn = std::max(-45.0, SimTurn - 5);
  else if (Is(misc, "right"))
    SimTurn = std::min(45.0, SimTurn + 5);
}

void InputEvents::eventChangeNettoVario(const char* misc) {
  if (Is(misc, "up"))
    SimNettoVario += 0.1;
  else if (Is(misc, "down"))
    SimNettoVario -= 0.1;
}

void InputEvents::eventInvertColor(const char*) {
  // The outline setting in force at the first use is what "on" restores.
  static short outlined = 0;
  if (DoInit[MDI_EVENTINVERTCOLOR]) {
    // Must be taken before the toggle below changes the setting. If it is 2 at the first use, the
    // calls give 0, 2, 0 and so on; if it is 0 it stays 0.
    outlined = OutlinedTp;
    DoInit[MDI_EVENTINVERTCOLOR] = false;
  }
  Appearance.InverseInfoBox = !Appearance.InverseInfoBox;
  OutlinedTp = OutlinedTp > 0 ? 0 : outlined;
}

void InputEvents::eventAddWaypoint(const char* misc) {
  // The empty braces zero every field that is not filled in below.
  WAYPOINT w{};
  {
    // The flight data ranks before the task data: read the fix first.
    CScopeLock flight(LockFlightData, UnlockFlightData);
    w.Latitude = GPS_INFO.Latitude;
    w.Longitude = GPS_INFO.Longitude;
    // The waypoint gets the height of the terrain, not the aircraft's altitude.
    w.Altitude = CALCULATED_INFO.TerrainAlt;
  }
  CScopeLock lock(LockTaskData, UnlockTaskData);
  // The task lock is held from here until the waypoint is added, so no other holder of the lock
  // can change the list in between and make the number wrong. With 120 waypoints in the list the
  // new one gets number 120 and the name "_120".
  const unsigned n = static_cast<unsigned>(WayPointList.size());
  w.Number = static_cast<int>(n);
  snprintf(w.Name, sizeof(w.Name), "_%u", n);
  w.Flags = Is(misc, "landable") ? LANDPOINT : 0;
  w.FileNum = 2;
  AddWaypoint(w);
}

namespace {

// The simulator's speed step: one user speed unit, ten after 20 quick
// repeats of the same direction.
double SpeedStep(bool up) {
  // Each press clears the count of the other direction, so changing direction starts again at 1.
  static int upCount = 0, downCount = 0;
  static PeriodClock last;
  int& count = up ? upCount : downCount;
  (up ? downCount : upCount) = 0;
  if (last.IsDefined() && !last.Check(300))
    ++count;
  else
    count = 1;
  last.Update();
  double base = 1.0;
  switch (Units::GetUserHorizontalSpeedUnit()) {
    case unKnots: base = 0.514444; break;
    case unKiloMeterPerHour: base = 0.27778; break;
    case unStatuteMilesPerHour: base = 0.44704; break;
    default: break;
  }
  // In km/h the first 19 quick presses each give 0.27778 m/s, and the 20th and later ones 2.7778
  // m/s.
  return count >= 20 ? base * 10 : base;
}

}  // namespace

void InputEvents::eventChangeGS(const char* misc) {
  const bool up = Is(misc, "up");
  if (!up && !Is(misc, "down")) return;
  // Category 1 moves by a single unit per press and the others by five, which makes 10 or 50 units
  // once the repeats have sped up.
  const double step = SpeedStep(up) * (AircraftCategory == 1 ? 1 : 5);
  CScopeLock lock(LockFlightData, UnlockFlightData);
  // Slowing down stops at zero.
  GPS_INFO.Speed = std::max(0.0, GPS_INFO.Speed + (up ? step : -step));
}

void InputEvents::eventChangeMultitarget(const char* misc) {
  // The position of a name is the number stored in OvertargetMode, so the order must not change
  // and a new name has to match its mode number.
  static const char* const names[] = {"TASK", "TASKCENTER", "BALT", "ALT1", "ALT2", "HOME",
                                      "THER", "MATE", "FLARM",  "MARK", "PASS"};
  for (int i = 0; i < static_cast<int>(sizeof(names) / sizeof(names[0])); ++i) {
    if (Is(misc, names[i])) {
      OvertargetMode = i;
      return;
    }
  }
  if (Is(misc, "ROTATE"))
    RotateOvertarget();
  else if (Is(misc, "MENU"))
    setMode("MTarget");
}

namespace {

// Kept between calls: "AUTO" and any other argument work with the set chosen last.
int windMethod = 0;     // the compass set chosen by C0, C1, C2
short windRetries = 20;  // automatic retries left of a direct request

}  // namespace

// A wind from the compass legs. A direct request that fails for want of
// agreeing samples is retried by the pump ("AUTO"), once a tick, up to 20
// times; the pump clears RepeatWindCalc before each call.
void InputEvents::eventCalcWind(const char* misc) {
  static const char* const methods[] = {"C0", "C1", "C2"};
  for (int i = 0; i < 3; ++i)
    if (Is(misc, methods[i])) windMethod = i;
  const bool retrying = Is(misc, "AUTO");
  if (!retrying) {
    // A direct request ends any series of retries still running and starts with a full count.
    RepeatWindCalc = false;
    windRetries = 20;
  }
  double from = 0, speed = 0;
  // A positive result is the quality in percent; anything else is a failure code, looked up
  // further down.
  const int quality = CalculateWindRotary(&rotaryWind, WindCalcSpeed, &from, &speed, WindCalcTime, windMethod);
  if (quality > 0) {
    // Cleared before the question is asked, so a wind the pilot refuses ends the retries too.
    RepeatWindCalc = false;
    char text[200];
    // The calculation works in km/h. Dividing by 3.6 gives metres per second, and SPEEDMODIFY
    // turns that into the pilot's unit: 36 becomes 10 m/s before the last factor.
    snprintf(text, sizeof(text), "%.0f%s from %.0f%s\n\nAccept and save?", speed / 3.6 * SPEEDMODIFY,
             Units::GetHorizontalSpeedName(), from, MsgToken(2179));
    char title[100];
    snprintf(title, sizeof(title), "TrueWind! %s: %d%%", MsgToken(866), quality);
    if (MessageBoxX(text, title, mbYesNo) != IdYes) return;
    const double ms = speed / 3.6;
    SetWindEstimate(ms, from, 6);
    // Through a pass request: the calculation thread's next write-back
    // would otherwise undo it.
    PostDerivedRequest([ms, from](DERIVED_INFO& d) {
      d.WindSpeed = ms;
      d.WindBearing = from;
    });
    StatusToken(746);
    return;
  }
  struct Failure {
    int code;
    unsigned token;
    bool retry;
  };
  static const Failure failures[] = {{WINDROTARY_NO_SPEED, 369, true},        {WINDROTARY_NO_TRACK, 367, true},
                                     {WINDROTARY_NO_SPEED_TRACK, 368, true},  {WINDROTARY_FEW_AIRSPEEDS, 366, true},
                                     {WINDROTARY_NO_HEADING, 344, false},     {WINDROTARY_NO_AIRSPEED, 345, false}};
  char text[200];
  // Stays as the message for a code that is not in the table, and such a code is not retried.
  snprintf(text, sizeof(text), "INVALID DATA CALCULATING WIND %d", quality);
  bool retryable = false;
  for (const Failure& f : failures) {
    if (f.code == quality) {
      CopyTruncateString(text, MsgToken(f.token));
      retryable = f.retry;
    }
  }
  // Only a direct request reports a failure; the retries stay silent, or the same message would
  // come up at every tick.
  if (!retrying) DoStatusMessage(text);
  if (!retryable) {
    RepeatWindCalc = false;
  } else if (!retrying) {
    RepeatWindCalc = true;
  } else {
    // Each failed retry uses up one of the 20. The last one brings the count to 0 and the flag
    // stays false, until a new direct request fills the count again.
    --windRetries;
    RepeatWindCalc = windRetries > 0;
  }
}
