// The airspace warning state machine: events from the inside/outside history
// and the predicted position, levels, acknowledgements, repeats and the
// messages queued for the pilot.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/UiHooks.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

// A warning starts inside the margin M but clears only beyond M plus this value, so flying along a
// border does not make the level flicker. With M at 1800 m it starts below 1800 and clears above
// 2300.
constexpr int kHorizontalHysteresis = 500;  // m
constexpr int kVerticalHysteresis = 20;     // m
// How far past the border the probe points of FinishWarning are placed, so that they fall clearly
// on the other side.
constexpr int kHorizontalLookout = 200;     // m
constexpr int kVerticalLookout = 20;        // m
constexpr double kMinInterestRadius = 10000;
constexpr double kInterestRadiusFactor = 1.25;
constexpr double kBlindTimeAfterTakeoff = 60;  // s
constexpr short kLabelPriorityLimit = 10;

int NavAltitudeOf(const NMEA_INFO* Basic) {
  return static_cast<int>((Basic->BaroAltitudeAvailable && EnableNavBaroAltitude) ? Basic->BaroAltitude
                                                                                   : Basic->Altitude);
}

}  // namespace

// Opens a pass: it resets the state shared by all airspaces and must run before the first
// CalculateWarning. The flags are only ever raised during the pass, so without the reset a zone
// left long ago would still count.
void CAirspace::StartWarningCalculation(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  _pos_in_flyzone = false;
  _pred_in_flyzone = false;
  _pos_in_acked_nonfly_zone = false;
  _pred_in_acked_nonfly_zone = false;
  _sideview_nearest_instance = nullptr;
  _pred_blindtime = false;

  _now = static_cast<int>(Basic->Time);
  _lastknownalt = NavAltitudeOf(Basic);
  _lastknownagl = std::max(0, static_cast<int>(Calculated->AltitudeAGL));
  _lastknownpos = CPoint2D(Basic->Latitude, Basic->Longitude);
  // The distance flown in the warning time: 30 m/s for 60 s gives 1800 m.
  _hdistancemargin = static_cast<int>(WarningTime * Basic->Speed);
  _lastknownheading = static_cast<int>(Calculated->Heading);
  _lastknowntrackbearing = static_cast<int>(Basic->TrackBearing);

  // In blind time FinishWarning keeps most levels as they are. That covers standing on the ground,
  // the first minute after takeoff and an open menu.
  if (!Calculated->Flying) _pred_blindtime = true;
  if (RUN_MODE != RUN_SIM && Basic->Time - Calculated->TakeOffTime < kBlindTimeAfterTakeoff) _pred_blindtime = true;
  if (MenuActive) _pred_blindtime = true;
}

// First half of a pass: finds this airspace's event and raises the shared flags. All airspaces of
// interest must go through it before FinishWarning runs for one of them, because a later zone can
// still permit the position.
void CAirspace::CalculateWarning(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  _warnevent = aweNone;
  _pos_inside_now = false;
  // The results are read below from the members, hence the null outputs.
  CalculateDistance(nullptr, nullptr, nullptr, _lastknownpos.Longitude(), _lastknownpos.Latitude(), _lastknownalt);

  const int alt = NavAltitudeOf(Basic);
  const int agl = std::max(0, static_cast<int>(Calculated->AltitudeAGL));
  const bool insideNow = _hdistance <= 0 && IsAltitudeInside(alt, agl, 0);

  // The first airspace of the pass fills the empty slot, so the comparison after it has something
  // to compare with.
  if (!_sideview_nearest_instance) {
    _sideview_nearest_instance = this;
  } else if (_3ddistance > 0 && _3ddistance < _sideview_nearest_instance->_3ddistance) {
    _sideview_nearest_instance = this;
  }

  const bool predInside =
      IsAltitudeInside(static_cast<int>(Calculated->NextAltitude),
                       std::max(0, static_cast<int>(Calculated->NextAltitudeAGL)), 0) &&
      IsHorizontalInside(Calculated->NextLongitude, Calculated->NextLatitude);

  // Entering and leaving are the passes where this differs from insideNow. Outside then inside
  // gives one entering event, and the next pass inside gives a moving or predicted one.
  const bool last = _pos_inside_last;
  if (_flyzone) {
    if (insideNow)
      _warnevent = !last ? aweEnteringFly : (predInside ? aweMovingInsideFly : awePredictedLeavingFly);
    else
      _warnevent = last ? aweLeavingFly : (predInside ? awePredictedEnteringFly : aweMovingOutsideFly);
    // One fly zone around the position is enough to silence the leaving warnings of the others.
    if (insideNow) _pos_in_flyzone = true;
    if (predInside) _pred_in_flyzone = true;
  } else {
    if (insideNow)
      _warnevent = last ? aweMovingInsideNonfly : aweEnteringNonfly;
    else
      _warnevent = last ? aweLeavingNonFly : (predInside ? awePredictedEnteringNonfly : aweMovingOutsideNonfly);
    // An acknowledged no-fly zone counts as permitted space, just as a fly zone does.
    if (_warningacklevel > awNone) {
      if (insideNow) _pos_in_acked_nonfly_zone = true;
      if (predInside) _pred_in_acked_nonfly_zone = true;
    }
  }
  _pos_inside_now = insideNow;
  _pos_inside_last = insideNow;
}

// Second half of a pass: turns the event into a level and returns true when the pilot should get a
// message. A case that sets no level keeps the one from the pass before.
bool CAirspace::FinishWarning() {
  // The distances are signed, negative inside horizontally; H and V are the plain distances to the
  // border.
  const int H = abs(_hdistance);
  const int V = abs(_vdistance);
  const int M = _hdistancemargin;
  // The setting is in tenths of a metre: 1500 gives 150 m.
  const int VM = AirspaceWarningVerticalMargin / 10;
  const bool blind = _pred_blindtime;
  bool res = false;

  CAirspaceManager& mgr = CAirspaceManager::Instance();
  // Tests a point just across the nearest side border. It fails when no fly zone or acknowledged
  // zone covers that point, so passing from one fly zone into an adjoining one gives no warning.
  auto hProbeFails = [&]() {
    double lat, lon;
    FindLatitudeLongitude(_lastknownpos.Latitude(), _lastknownpos.Longitude(), _bearing, H + kHorizontalLookout, &lat,
                          &lon);
    return !mgr.AirspaceWarningIsGoodPosition(static_cast<float>(lon), static_cast<float>(lat), _lastknownalt,
                                              _lastknownagl);
  };
  auto vProbeFails = [&]() {
    const int step = V + kVerticalLookout;
    // A negative vertical distance probes upwards, otherwise downwards. At 1000 m, -30 probes 1050
    // m and +30 probes 950 m.
    const int dir = _vdistance < 0 ? 1 : -1;
    const int alt = _lastknownalt + dir * step;
    const int agl = std::max(0, _lastknownagl + dir * step);
    return !mgr.AirspaceWarningIsGoodPosition(static_cast<float>(_lastknownpos.Longitude()),
                                              static_cast<float>(_lastknownpos.Latitude()), alt, agl);
  };

  switch (_warnevent) {
    case aweMovingInsideFly:
      // Clearing needs both distances beyond their margins. Between margin and hysteresis the old
      // level stays and the labels are hidden.
      if (H > M + kHorizontalHysteresis && V > VM + kVerticalHysteresis) {
        _warninglevel = awNone;
        _hwarninglabel_hide = false;
        _vwarninglabel_hide = false;
      } else {
        _hwarninglabel_hide = true;
        if (H < M && hProbeFails()) {
          _warninglevel = awYellow;
          _hwarninglabel_hide = false;
          // The event is replaced too, since the queued message carries it.
          _warnevent = aweNearOutsideFly;
        }
        _vwarninglabel_hide = true;
        if (V < VM && vProbeFails()) {
          _warninglevel = awYellow;
          _vwarninglabel_hide = false;
          _warnevent = aweNearOutsideFly;
        }
      }
      break;
    case awePredictedLeavingFly:
      if (blind) break;
      // Leaving one fly zone matters only when the predicted position is in no other permitted
      // space.
      if (!_pred_in_flyzone && !_pred_in_acked_nonfly_zone) _warninglevel = awYellow;
      break;
    case aweLeavingFly:
      if (blind) break;
      if (!_pos_in_flyzone && !_pos_in_acked_nonfly_zone) _warninglevel = awRed;
      break;
    case aweEnteringFly:
      if (blind) break;
      res = true;
      _hwarninglabel_hide = true;
      if (H < M && hProbeFails()) {
        // The old level is raised along with the new one, so the code at the end sees no rise; the
        // message goes out through res.
        _warninglevel = _warninglevelold = awYellow;
        _hwarninglabel_hide = false;
      }
      _vwarninglabel_hide = true;
      if (V < VM && vProbeFails()) {
        _warninglevel = _warninglevelold = awYellow;
        _vwarninglabel_hide = false;
      }
      break;
    case aweMovingOutsideFly:
      // Outside this fly zone but in other permitted space, its warning is over. Otherwise the red
      // level from leaving stays.
      if (_pos_in_flyzone || _pos_in_acked_nonfly_zone) _warninglevel = awNone;
      break;
    case aweMovingOutsideNonfly: {
      if (blind) break;
      // The signed distance is used here: straight above or below the zone it is negative, and the
      // altitude test alone decides.
      if (_hdistance > M + kHorizontalHysteresis || !IsAltitudeInside(_lastknownalt, _lastknownagl, VM + kVerticalHysteresis))
        _warninglevel = awNone;
      // The wrap keeps north from breaking the difference: heading 350 and bearing 10 give 20
      // degrees, not 340. Beyond 90 degrees the border lies behind and no new warning starts,
      // though an existing one waits for the hysteresis.
      const int d = static_cast<int>(fabs(AngleLimit180(_lastknownheading - _bearing)));
      if (d <= 90 && _hdistance < M && IsAltitudeInside(_lastknownalt, _lastknownagl, VM)) {
        _warnevent = aweNearInsideNonfly;
        _warninglevel = awYellow;
      }
      break;
    }
    case awePredictedEnteringNonfly:
      if (blind) break;
      _warninglevel = awYellow;
      break;
    case aweEnteringNonfly:
    case aweMovingInsideNonfly:
      if (blind) break;
      _warninglevel = awRed;
      break;
    case aweLeavingNonFly:
      if (blind) break;
      _warninglevel = awYellow;
      res = true;
      break;
    default:
      break;
  }

  _warneventold = _warnevent;
  // A rise above both the old and the acknowledged level is reported at once and starts the repeat
  // timer.
  if (_warninglevel > _warninglevelold && _warninglevel > _warningacklevel) {
    _warn_repeat_time = _now + AirspaceWarningRepeatTime;
    res = true;
  } else if (_warninglevel <= _warninglevelold && _warninglevel > _warningacklevel) {
    // A level that has not risen but is still unacknowledged is reported again when the timer runs
    // out.
    if (_warn_repeat_time < _now) {
      res = true;
      _warn_repeat_time = _now + AirspaceWarningRepeatTime;
    }
  } else if (_warninglevel < _warningacklevel && _warnacktimeout < _now) {
    // Once the danger has dropped and the timeout is past, the acknowledgement sinks to the
    // current level, so a later rise warns again.
    _warningacklevel = _warninglevel;
  }
  _warninglevelold = _warninglevel;
  return res;
}

// Counts from the clock of the latest pass, not from the moment of the call.
void CAirspaceBase::SetAckTimeout() { _warnacktimeout = _now + AcknowledgementTime; }

const char* CAirspaceBase::TypeName() const { return CAirspaceManager::GetAirspaceTypeText(_type); }

bool CAirspaceBase::GetWarningPoint(double& longitude, double& latitude, AirspaceWarningDrawStyle_t& hdrawstyle,
                                    int& vDistance, AirspaceWarningDrawStyle_t& vdrawstyle) const {
  // On false the output arguments are left unset.
  if (!_distances_ready || !_enabled) return false;
  if (_flyzone && !_pos_inside_now) return false;
  FindLatitudeLongitude(_lastknownpos.Latitude(), _lastknownpos.Longitude(), _bearing, abs(_hdistance), &latitude,
                        &longitude);
  double base, top;
  // The limits are looked up at the border point, not under the aircraft.
  AirspaceAGLLookup(latitude, longitude, &base, &top);
  vDistance = _vdistance;
  // The top itself is outside: with limits 1000 and 1500, an altitude of 1500 is not between.
  const bool between = _lastknownalt >= base && _lastknownalt < top;
  if (_flyzone) {
    hdrawstyle = vdrawstyle = between ? awsBlack : awsAmber;
  } else {
    const AirspaceWarningDrawStyle_t shown = between ? awsRed : awsBlack;
    // Inside horizontally only the vertical label is of use, outside only the horizontal one; at
    // exactly 0 both show.
    hdrawstyle = _hdistance < 0 ? awsHidden : shown;
    vdrawstyle = _hdistance > 0 ? awsHidden : shown;
  }
  if (_hwarninglabel_hide) hdrawstyle = awsHidden;
  if (_vwarninglabel_hide) vdrawstyle = awsHidden;
  return true;
}

// ---- the manager's side

void CAirspaceManager::AirspaceWarning(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  // The work is split over two calls: step 0 collects and calculates, step 1 finishes and
  // publishes. An early return leaves the step where it was.
  static int step = 0;
  static double interest_radius = 0;
  static rectObj bounds;

  // FinishWarning takes this lock again through AirspaceWarningIsGoodPosition, so it has to be one
  // the same thread can enter twice.
  ScopeLock guard(_csairspaces);
  if (_airspaces.empty()) return;
  if (Basic->NAVWarning && RUN_MODE != RUN_SIM) return;

  if (step == 0) {
    // At 30 m/s and 60 s the product is 2250 m, so the minimum of 10000 applies.
    interest_radius = std::max(kMinInterestRadius, WarningTime * Basic->Speed * kInterestRadiusFactor);
    bounds = AirspaceBoxAround(Basic->Latitude, Basic->Longitude, interest_radius);
    CAirspace::StartWarningCalculation(Basic, Calculated);
    _airspaces_of_interest.clear();
    for (CAirspace* a : _airspaces_near) {
      const int type = a->Type();
      // The range test comes first because the type is used to look up the mode.
      const bool warns = type >= 0 && type < AIRSPACECLASSCOUNT && NavdbAirspaceMode(type) > 1;
      if (!warns || !AirspaceBoundsOverlap(a->Bounds(), bounds) || !a->Enabled()) {
        // An airspace dropped here is also missing from the list of permitted positions for this
        // pass.
        a->ResetWarnings();
        continue;
      }
      a->CalculateWarning(Basic, Calculated);
      _airspaces_of_interest.push_back(a);
    }
    step = 1;
    return;
  }

  for (CAirspace* a : _airspaces_of_interest) {
    // FinishWarning stands first so that levels and timers advance even with messages switched
    // off.
    if (a->FinishWarning() && AIRSPACEWARNINGS != 0)
      _user_warning_queue.push_back({a, a->WarningEvent(), a->WarningLevel()});
  }
  _sideview_nearest = CAirspace::GetSideviewNearestInstance();
  CAirspace* shown = _selected_airspace ? _selected_airspace : _sideview_nearest;
  if (_selected_airspace) {
    // The selected airspace may be outside the list of interest, where this pass has not updated
    // its distances.
    _selected_airspace->CalculateDistance(nullptr, nullptr, nullptr, CAirspace::_lastknownpos.Longitude(),
                                          CAirspace::_lastknownpos.Latitude(), CAirspace::_lastknownalt);
  }
  if (shown) {
    CopyTruncateString(NearestAirspaceName, 31, shown->Name());
    CopyTruncateString(NearestAirspaceVName, 31, shown->Name());
    NearestAirspaceHDist = shown->LastCalculatedHDistance();
    NearestAirspaceVDist = shown->LastCalculatedVDistance();
  } else {
    NearestAirspaceName[0] = '\0';
    NearestAirspaceVName[0] = '\0';
    NearestAirspaceHDist = 0;
    NearestAirspaceVDist = 0;
  }
  step = 0;
}

bool CAirspaceManager::AirspaceWarningIsGoodPosition(float longitude, float latitude, int alt, int agl) {
  ScopeLock guard(_csairspaces);
  agl = std::max(0, agl);
  for (CAirspace* a : _airspaces_of_interest) {
    // Only fly zones and acknowledged no-fly zones can make a position good.
    if (!a->Flyzone() && a->WarningAckLevel() <= awNone) continue;
    if (!a->IsAltitudeInside(alt, agl, 0)) continue;
    if (a->IsHorizontalInside(longitude, latitude)) return true;
  }
  return false;
}

bool CAirspaceManager::PopWarningMessage(AirspaceWarningMessage* msg) {
  if (!msg) return false;
  ScopeLock guard(_csairspaces);
  if (_user_warning_queue.empty()) return false;
  // The highest level goes first and equal levels keep their order of arrival: yellow A, red B,
  // yellow C come out as B, A, C.
  std::stable_sort(_user_warning_queue.begin(), _user_warning_queue.end(),
                   [](const AirspaceWarningMessage& a, const AirspaceWarningMessage& b) {
                     return a.warnlevel > b.warnlevel;
                   });
  *msg = _user_warning_queue.front();
  _user_warning_queue.pop_front();
  return true;
}

void CAirspaceManager::AirspaceSetAckLevel(CAirspace& airspace, AirspaceWarningLevel_t ackstate) {
  ApplyToAlike(airspace, [ackstate](CAirspace& a) {
    a.WarningAckLevel(ackstate);
    a.SetAckTimeout();
  });
}

void CAirspaceManager::AirspaceAckWarn(CAirspace& airspace) {
  ScopeLock guard(_csairspaces);
  AirspaceSetAckLevel(airspace, airspace.WarningLevel());
}

void CAirspaceManager::AirspaceAckSpace(CAirspace& airspace) {
  // Red is the highest level FinishWarning sets, so nothing exceeds the acknowledgement while it
  // stands.
  ApplyToAlike(airspace, [](CAirspace& a) { a.WarningAckLevel(awRed); });
}

const CAirspaceList& CAirspaceManager::GetAirspacesForWarningLabels() {
  ScopeLock guard(_csairspaces);
  // Sorts the shared list itself; equal priorities keep their order.
  if (_airspaces_of_interest.size() > 1)
    std::stable_sort(_airspaces_of_interest.begin(), _airspaces_of_interest.end(),
                     [](const CAirspace* a, const CAirspace* b) { return a->LabelPriority() > b->LabelPriority(); });
  return _airspaces_of_interest;
}

// A label that found no room gains priority up to the limit and so gets an earlier turn; a printed
// one starts again from zero.
void CAirspaceManager::AirspaceWarningLabelPrinted(CAirspace& airspace, bool success) {
  ScopeLock guard(_csairspaces);
  if (success)
    airspace.LabelPriorityZero();
  else if (airspace.LabelPriority() < kLabelPriorityLimit)
    airspace.LabelPriorityInc();
}
