// The map's scale per map mode, its limits, automatic zoom, the list of
// discrete scales per distance unit, and the pan events.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/Sideview.h"
#include "lib/math/Angles.h"
#include "navdb/waypoints/Waypoint.h"
#include "draw/UiHooks.h"
#include "platform/screen/ScreenScale.h"

namespace {

// Map scales are held as the nominal value divided by 1.4; PresetText multiplies by 1.4 to get the
// nominal value back.
constexpr double SCALE_CRUISE_INIT = 3.5 / 1.4;
constexpr double SCALE_CIRCLING_INIT = 0.1 / 1.4;
constexpr double SCALE_PANORAMA_INIT = 10 / 1.4;
constexpr double SCALE_PG_PANORAMA_INIT = 7.5 / 1.4;
constexpr double SCALE_INVALID_INIT = 50 / 1.4;
constexpr double METRES_PER_DEGREE = 111194;

constexpr double pgClimbZoom[] = {0.015, 0.025, 0.04, 0.07, 0.1, 0.15};
constexpr double pgCruiseZoom[] = {0.04, 0.07, 0.1, 0.15, 0.2, 0.35, 0.5, 0.75, 1.0, 1.5, 2.0, 3.5, 5.0, 7.5, 10.0};

// The nominal scales of the three distance units; the foot-based entries of
// the mile lists are stored as fixed values.
constexpr double scalesNauticalMiles[] = {
    0.00822858884486437, 0.01645717768972874, 0.02468576653459311, 0.041142944224321853,
    0.06582871075891496, 0.09874306613837244, 0.14811459920755868, 0.2, 0.35, 0.5, 0.75, 1.0, 1.5, 2.0,
    3.5, 5.0, 7.5, 10, 15, 20, 25, 40};
constexpr double scalesStatuteMiles[] = {
    0.00946967387991466, 0.015151478207863457, 0.02462115208777812, 0.03787869551965864,
    0.06628771715940263, 0.0946967387991466, 0.15151478207863456, 0.2, 0.35, 0.5, 0.75, 1.0, 1.5, 2.0,
    3.5, 5.0, 7.5, 10, 15, 20, 25, 40};
constexpr double scalesKilometres[] = {0.01, 0.015, 0.025, 0.04, 0.07, 0.1, 0.15, 0.2, 0.35, 0.5, 0.75, 1.0,
                                       1.5,  2.0,   3.5,   5.0,  7.5,  10,  15,   20,  25,   40,  50,   75};

// W of the scale list: the width of the draw rectangle on this screen.
double ScaleListWidth() {
  // Callers divide by this width, so an empty draw rectangle counts as 1.
  const int w = (ScreenScale::screen_scale_int * MapWindow::DrawRect.right) / 1024;
  return w > 0 ? double(w) : 1.0;
}

bool Circling() { return MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING); }

}  // namespace

// ---- Mode

void MapWindow::Mode::Fly(unsigned flyMode) {
  // A forced fly mode wins over the one passed in, and the special bits survive the change.
  // _lastMode is stored before SwitchMode runs, because SwitchMode compares it with the new mode
  // to tell entering a mode from staying in it.
  const unsigned old = _mode;
  const unsigned fly = _userForcedFlyMode != MODE_FLY_NONE ? _userForcedFlyMode : flyMode;
  _mode = (fly & FLY_MASK) | (_mode & SPECIAL_MASK);
  _lastMode = old;
  if (_mode != old) zoom.SwitchMode();
}

// Bits outside SPECIAL_MASK are ignored. A call that changes nothing still copies the current mode
// to _lastMode, but does not run SwitchMode.
void MapWindow::Mode::Special(unsigned special, bool enable) {
  const unsigned old = _mode;
  _lastMode = old;
  if (enable)
    _mode |= (special & SPECIAL_MASK);
  else
    _mode &= ~(special & SPECIAL_MASK);
  if (_mode != old) zoom.SwitchMode();
}

// ---- Zoom

double MapWindow::Zoom::GetPgClimbZoomInitValue(int index) {
  // An index outside the table gets the value of its second entry.
  return index >= 0 && index < int(std::size(pgClimbZoom)) ? pgClimbZoom[index] : 0.025;
}

double MapWindow::Zoom::GetPgCruiseZoomInitValue(int index) {
  return index >= 0 && index < int(std::size(pgCruiseZoom)) ? pgCruiseZoom[index] : 0.35;
}

namespace {
bool PresetText(double preset, char* text, size_t size) {
  // Snaps the preset to the scale list, so the text names a scale the map can take. FindMapScale
  // also moves ScaleCurrent; EventScaleZoom finds its own place again before it steps, so this
  // does not disturb zooming.
  const double snapped = MapWindow::FindMapScale(preset / 1.4) * 1.4;
  Units_t unit;
  return Units::FormatUserMapScale(&unit, Units::ToSysDistance(snapped), text, size);
}
}  // namespace

bool MapWindow::Zoom::GetPgClimbInitMapScaleText(int index, char* text, size_t size) {
  return PresetText(GetPgClimbZoomInitValue(index), text, size);
}

bool MapWindow::Zoom::GetPgCruiseInitMapScaleText(int index, char* text, size_t size) {
  return PresetText(GetPgCruiseZoomInitValue(index), text, size);
}

// Loads the scale slots for the aircraft category and makes the cruise slot current. _inited has
// to be set before the final SwitchMode, which otherwise returns at once.
void MapWindow::Zoom::Reset() {
  switch (AircraftCategory) {
    case 0:  // glider
    case 3:  // general aviation
      _modeScale[SCALE_CRUISE] = SCALE_CRUISE_INIT;
      _modeScale[SCALE_CIRCLING] = SCALE_CIRCLING_INIT;
      _modeScale[SCALE_PANORAMA] = SCALE_PANORAMA_INIT;
      break;
    case 1:  // paraglider or hang-glider
    case 2:  // car
      _modeScale[SCALE_CRUISE] = GetPgCruiseZoomInitValue(PGCruiseZoom) / 1.4;
      _modeScale[SCALE_CIRCLING] = GetPgClimbZoomInitValue(PGClimbZoom) / 1.4;
      _modeScale[SCALE_PANORAMA] = SCALE_PG_PANORAMA_INIT;
      break;
    default:
      _modeScale[SCALE_CRUISE] = _modeScale[SCALE_CIRCLING] = _modeScale[SCALE_PANORAMA] = SCALE_INVALID_INIT;
      break;
  }
  if (_autoZoom) _modeScale[SCALE_AUTO_ZOOM] = _modeScale[SCALE_CRUISE];
  _requestedSlot = SCALE_CRUISE;
  _inited = true;
  _scale = _modeScale[SCALE_CRUISE];
  _scaleOverDistanceModify = _scale / DISTANCEMODIFY;
  _realscale = _scaleOverDistanceModify / 1000;
  SwitchMode();
}

// Picks the scale slot for the present mode. The order of the tests is the priority: target pan,
// pan, panorama, circling, then cruise. The slot is chosen before any scale is computed or
// limited, since that work goes through Requested().
void MapWindow::Zoom::SwitchMode() {
  // No scale slots before the map exists.
  if (!_inited) return;
  const unsigned last = mode._lastMode;
  if (mode.Is(Mode::MODE_TARGET_PAN)) {
    if (last & Mode::MODE_TARGET_PAN) return;
    _requestedSlot = SCALE_TARGET_PAN;
    CalculateTargetPanZoom();
  } else if (mode.Is(Mode::MODE_PAN)) {
    // Pan starts at the scale shown so far.
    if (!(last & Mode::MODE_PAN)) _modeScale[SCALE_PAN] = Requested();
    // Selected only after the copy above; the other way round the pan slot would be copied onto
    // itself.
    _requestedSlot = SCALE_PAN;
    return;
  } else if (mode.Is(Mode::MODE_PANORAMA)) {
    if (last & Mode::MODE_PANORAMA) return;
    _requestedSlot = SCALE_PANORAMA;
  } else if (Circling() && _circleZoom) {
    _requestedSlot = SCALE_CIRCLING;
  } else {
    _requestedSlot = SCALE_CRUISE;
    if (_autoZoom) CalculateAutoZoom();
  }
  // The minimum depends on the flight state, so a scale stored earlier may be too small for the
  // mode now entered.
  Requested() = LimitMapScale(Requested());
  RefreshMap();
}

void MapWindow::Zoom::UpdateMapScale() {
  static bool pgAutoZoomEnabled = false;
  if (mode.Is(Mode::MODE_TARGET_PAN)) {
    CalculateTargetPanZoom();
  } else {
    const double zoomDistance = DerivedDrawInfo.ZoomDistance;
    // Turns auto zoom on once per approach. With a threshold of 1000 it acts below 1000, and the
    // latch holds until the distance passes 1200. Without that margin, auto zoom would come
    // straight back after the pilot switched it off close to the point.
    if (AircraftCategory == 1 && AutoZoom_Config && !_autoZoom && zoomDistance > 0 &&
        zoomDistance < PGAutoZoomThreshold && !pgAutoZoomEnabled) {
      EventAutoZoom(1);
      pgAutoZoomEnabled = true;
    }
    if (zoomDistance > PGAutoZoomThreshold + 200) pgAutoZoomEnabled = false;
    // Auto zoom writes the cruise slot only, so it is left out while a special mode or the
    // circling zoom shows another slot.
    if (_autoZoom && mode.Special() == 0 && !(_circleZoom && Circling())) CalculateAutoZoom();
  }
  if (_scale != Requested()) ModifyMapScale();
}

// Derives every drawing factor from the requested scale. With a resolution factor of 30 and a
// _scaleOverDistanceModify of 2500, _resScaleOverDistanceModify is 0.012 and _drawScale is 0.012 *
// 111194, about 1334. _scale ends equal to the requested value, which stops UpdateMapScale from
// calling again until that value changes.
void MapWindow::Zoom::ModifyMapScale() {
  if (_bMapScale) Requested() = LimitMapScale(Requested());
  const double s = Requested();
  const double r = GetMapResolutionFactor();
  _scaleOverDistanceModify = s / DISTANCEMODIFY;
  _resScaleOverDistanceModify = r / _scaleOverDistanceModify;
  _drawScale = r / (_scaleOverDistanceModify / METRES_PER_DEGREE);
  _invDrawScale = 1.0 / _drawScale;
  _scale = s;
  _realscale = s / DISTANCEMODIFY / 1000;
}

void MapWindow::Zoom::CalculateAutoZoom() {
  static int waitCounter = 0;
  static int rememberedTaskPoint = -1;
  // Counts calls, including those from SwitchMode. The call that sets 3 and the next two keep the
  // saved scale; the one after them reaches 0 and may zoom again.
  if (waitCounter > 0) --waitCounter;
  const double zoomDistance = DerivedDrawInfo.ZoomDistance;
  if (zoomDistance > 0 && waitCounter == 0) {
    // The divisor from distance to scale: a distance of 10000 gives 2500 with 4.0 and 4000 with
    // 2.5, so the smaller factor shows more ground.
    double factor = 4.0;
    const bool circling = Circling();
    if (DisplayOrientation == 1 || DisplayOrientation == 5 ||
        ((DisplayOrientation == 2 || DisplayOrientation == 3) && circling) ||
        (DisplayOrientation == 4 && !circling))
      factor = 2.5;
    // Outside category 1 the test lets auto zoom only zoom in, before limits and snapping. At a
    // shown scale of 5000 and factor 4, a distance of 12000 is below 20000 and asks for 3000,
    // while 24000 changes nothing.
    const bool near = AircraftCategory == 1 ? zoomDistance < PGAutoZoomThreshold
                                            : zoomDistance < factor * _scaleOverDistanceModify;
    if (near) _modeScale[SCALE_CRUISE] = LimitMapScale(zoomDistance * DISTANCEMODIFY / factor);
  }
  LockTaskData();
  // The first valid point is only remembered; otherwise the start of a task would count as a
  // passed turn point.
  if (rememberedTaskPoint == -1 && ValidTaskPoint(ActiveTaskPoint)) rememberedTaskPoint = ActiveTaskPoint;
  if (ValidTaskPoint(ActiveTaskPoint) && ActiveTaskPoint != rememberedTaskPoint) {
    // After a turn point the saved scale shows for three frames.
    rememberedTaskPoint = ActiveTaskPoint;
    waitCounter = 3;
    _modeScale[SCALE_CRUISE] = _modeScale[SCALE_AUTO_ZOOM];
  }
  UnlockTaskData();
}

// Writes through Requested(), so the target pan slot must be the current one or another mode's
// scale is overwritten. The smallest distance CentreOnTaskPoint sets, 2000, gives 2000 / 6, about
// 333, before unit conversion and limits.
void MapWindow::Zoom::CalculateTargetPanZoom() {
  Requested() = LimitMapScale(TargetZoomDistance * DISTANCEMODIFY / 6);
}

// -1 toggles, 0 switches off and any other value switches on. Before the map is set up only the
// flag changes.
void MapWindow::Zoom::EventAutoZoom(int vswitch) {
  const bool old = _autoZoom;
  if (vswitch == -1)
    _autoZoom = !_autoZoom;
  else
    _autoZoom = vswitch != 0;
  // Saves the cruise scale as it stood when auto zoom came on; CalculateAutoZoom returns to it at
  // each change of turn point.
  if (_autoZoom && !old) _modeScale[SCALE_AUTO_ZOOM] = _modeScale[SCALE_CRUISE];
  if (_autoZoom != old && _inited) SwitchMode();
}

void MapWindow::Zoom::EventSetZoom(double value) {
  const double old = Requested();
  Requested() = LimitMapScale(value);
  // Compared after limiting, so zooming against a limit causes no redraw.
  if (Requested() != old) RefreshMap();
}

void MapWindow::Zoom::EventScaleZoom(int vswitch) {
  // On a side-view or radar page the page zooms its own diagram.
  if (IsMultiMapNoMain() && !mode.AnyPan()) {
    PostSideviewEvent(vswitch >= 1 ? 4 : 5, startScreen);
    return;
  }
  // A manual zoom ends auto zoom where auto zoom is in charge, as the next UpdateMapScale could
  // otherwise overwrite the pilot's choice.
  if (_autoZoom && mode.Special() == 0 && !(_circleZoom && Circling())) {
    DoStatusMessage(MsgToken(857));
    _autoZoom = false;
  }
  double value = Requested();
  if (ScaleListCount > 0) {
    // Called for its side effect: it sets ScaleCurrent to the entry nearest the present scale,
    // from which StepMapScale counts. The sign is turned because a positive vswitch zooms in,
    // towards the smaller scales at the start of the list.
    FindMapScale(value);
    value = StepMapScale(-vswitch);
  } else {
    switch (vswitch) {
      // 1.414 is close to the square root of 2, so two such steps make about one halving or
      // doubling.
      case 1:
      case 4: value /= 1.414; break;
      case -1:
      case -4: value *= 1.414; break;
      case 2: value /= 2; break;
      case -2: value *= 2; break;
      default: break;
    }
  }
  const double old = Requested();
  Requested() = LimitMapScale(value);
  if (Requested() != old) RefreshMap();
}

// ---- scale list

int MapWindow::GetMapResolutionFactor() { return (ScreenScale::screen_scale_int * 30) / 1024; }

// Returns the listed scale nearest to value and leaves its index in ScaleCurrent. The error is
// relative to the value, so small and large scales are judged alike, and a tie keeps the earlier
// entry. The guard also turns away zero, negatives and NaN, which could not serve as the divisor.
double MapWindow::FindMapScale(double value) {
  if (ScaleListCount <= 0 || !(value > 0)) return value;
  const double r = GetMapResolutionFactor();
  const double w = ScaleListWidth();
  const double v = value * w / r;
  double best = 99999;
  int found = 0;
  for (int i = 0; i < ScaleListCount; ++i) {
    const double error = std::fabs(v - ScaleList[i]) / v;
    if (error < best) {
      best = error;
      found = i;
    }
  }
  ScaleCurrent = found;
  return r * ScaleList[found] / w;
}

double MapWindow::StepMapScale(int step) {
  if (ScaleListCount <= 0) return zoom.RequestedScale();
  // Steps up to 3 move that many entries; larger ones are divided by 4, so 4 moves one entry and 8
  // moves two. The clamp holds the index at either end of the list.
  int index = std::abs(step) <= 3 ? ScaleCurrent + step : ScaleCurrent + step / 4;
  index = std::clamp(index, 0, ScaleListCount - 1);
  ScaleCurrent = index;
  return GetMapResolutionFactor() * ScaleList[index] / ScaleListWidth();
}

// Brings a scale into the range allowed now. The minimum is chosen in metres, with circling tested
// before auto zoom, and converted to the user's unit.
double MapWindow::LimitMapScale(double value) {
  double minMetres;
  const bool paraglider = AircraftCategory == 1;
  if (Circling())
    minMetres = paraglider ? 10 / 1.4 : 50 / 1.4;
  else if (zoom._autoZoom)
    minMetres = paraglider ? 10 / 1.4 : (AATEnabled && ActiveTaskPoint > 0) ? 1200 / 1.4 : 600 / 1.4;
  else
    minMetres = (paraglider || AircraftCategory == 2) ? 10 / 1.4 : 100 / 1.4;
  const double minimum = Units::ToUserDistance(minMetres);
  // fmin: a value that is no number is the largest scale, not a map of none.
  double result = std::fmax(std::fmin(value, 160.0), minimum);
  if (ScaleListCount > 0) {
    // The list may hold entries below the mode's minimum: snapping never goes
    // under it.
    result = FindMapScale(result);
    // Example in kilometres: circling in a glider has the minimum 0.05 / 1.4. The nearest entry is
    // 0.04 / 1.4, which is too small, so one step up gives 0.07 / 1.4. FindMapScale has just set
    // ScaleCurrent, so the steps start from the snapped entry.
    if (result < minimum) {
      while (result < minimum && ScaleCurrent < ScaleListCount - 1) result = StepMapScale(1);
    }
  }
  return result;
}

// Rebuilds the list for the user's distance unit. The width and resolution are built into the
// entries, while FindMapScale uses the present ones, so a change of either, or of the unit, needs
// a refill.
void MapWindow::FillScaleListForEngineeringUnits() {
  const double* nominal = scalesKilometres;
  int count = int(std::size(scalesKilometres));
  switch (Units::GetUserDistanceUnit()) {
    case unNauticalMiles:
      nominal = scalesNauticalMiles;
      count = int(std::size(scalesNauticalMiles));
      break;
    case unStatuteMiles:
      nominal = scalesStatuteMiles;
      count = int(std::size(scalesStatuteMiles));
      break;
    default: break;
  }
  // In floating point: the ratio R / W of two integers is below 1.
  const double ratio = double(GetMapResolutionFactor()) / ScaleListWidth();
  // With a ratio of 30 / 480 = 0.0625, nominal 5.0 is stored as 57.14; FindMapScale multiplies by
  // 0.0625 again and returns 3.571, which is 5.0 / 1.4.
  for (int i = 0; i < count && i < SCALELISTSIZE; ++i) ScaleList[i] = nominal[i] / (ratio * 1.4);
  ScaleListCount = std::min(count, int(SCALELISTSIZE));
}

// ---- pan

void MapWindow::Event_Pan(int vswitch) {
  // Taken before the mode changes, so the centre and the input mode are touched only when panning
  // as a whole starts or ends.
  const bool wasPan = mode.AnyPan();
  if (vswitch != 1 && ValidTaskPoint(PanTaskEdit)) {
    // Leaving a task-point move puts the point's own waypoint back and frees
    // the movable copy.
    LockTaskData();
    // The task point leaves the movable copy before the copy's coordinates are made invalid, so
    // the task does not refer to an invalid position.
    if (ValidWayPoint(RealActiveWaypoint)) Task[PanTaskEdit].Index = RealActiveWaypoint;
    RefreshTask();
    RealActiveWaypoint = -1;
    PanTaskEdit = -1;
    if (WayPointList.size() > RESWP_PANPOS) {
      WayPointList[RESWP_PANPOS].Latitude = RESWP_INVALIDNUMBER;
      WayPointList[RESWP_PANPOS].Longitude = RESWP_INVALIDNUMBER;
    }
    UnlockTaskData();
  }
  const bool oldPan = mode.Is(Mode::MODE_PAN);
  bool on;
  // -1 and -2 toggle; otherwise 0 leaves pan and any other value enters it.
  if (vswitch == -1 || vswitch == -2)
    on = !oldPan;
  else
    on = vswitch != 0;
  mode.Special(Mode::MODE_PAN, on);
  const bool nowPan = mode.AnyPan();
  if (nowPan != wasPan) {
    if (nowPan) {
      PanLatitude = DrawInfo.Latitude;
      PanLongitude = DrawInfo.Longitude;
      DrawSetInputMode("pan");
    } else {
      DrawSetInputMode("default");
      // Makes the next ScanVisibility run without waiting for its age, scale or area tests.
      ForceVisibilityScan = true;
    }
  }
  RefreshMap();
}

void MapWindow::Event_PanCursor(int dx, int dy) {
  const ScreenProjection projection;
  const PixelRect& r = MapRect;
  const RasterPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // One unit of dx or dy is a quarter of the map: on a map 800 pixels wide, dx = 1 is 200 pixels.
  // The pan point then shifts by centre minus moved, opposite to that offset.
  const RasterPoint moved{centre.x + dx * (r.right - r.left) / 4, centre.y + dy * (r.bottom - r.top) / 4};
  double lonC, latC, lonM, latM;
  projection.Screen2LonLat(centre, lonC, latC);
  projection.Screen2LonLat(moved, lonM, latM);
  if (mode.AnyPan()) {
    // The pan point stays on the earth: no latitude past a pole, longitudes
    // wrapped at the date line.
    PanLongitude = AngleLimit180(PanLongitude + lonC - lonM);
    PanLatitude = std::clamp(PanLatitude + latC - latM, -90.0, 90.0);
  }
  RefreshMap();
}
