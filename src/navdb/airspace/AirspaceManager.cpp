// The airspace manager: loading, closing, the working lists and the queries.
#include "navdb/airspace/AirspaceManager.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/NMEAInfo.h"
#include "core/DerivedInfo.h"
#include "core/DataPath.h"
#include "core/FileProblems.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "navdb/airspace/NearestAirspaces.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "lib/math/Geodesy.h"
#include "navdb/UiHooks.h"

// Owns the loaded airspaces and answers queries about them, nearly all under one lock. Reading the
// configured files fills the main list, sorting orders it by top altitude, and closing deletes the
// objects. The other lists, the selection and the detail queue hold plain pointers into the main
// list, so they must be emptied before the objects go. Box queries first take candidates from an
// index over the bounds, then test each one exactly; a version number, raised whenever the main
// list changes, tells the index when to rebuild.
CAirspaceManager CAirspaceManager::_instance;

CAirspaceManager::~CAirspaceManager() { CloseAirspaces(); }

// An airspace across the 180th meridian may be stored as 179 to 181. A box from -179.5 to -179
// misses it as it stands, but a turn east it is 180.5 to 181 and overlaps. The turned boxes are
// tried only when one side leaves the -180 to 180 range in the matching direction.
bool AirspaceBoundsOverlap(const rectObj& airspace_bounds, const rectObj& box) {
  if (msRectOverlap(&airspace_bounds, &box)) return true;
  // A box across the 180th meridian runs past 180 or past -180 (the map's
  // boxes do both): compare the other one a turn east and a turn west.
  if (airspace_bounds.maxx > 180 || box.minx < -180) {
    const rectObj east{box.minx + 360, box.miny, box.maxx + 360, box.maxy};
    if (msRectOverlap(&airspace_bounds, &east)) return true;
  }
  if (box.maxx > 180 || airspace_bounds.minx < -180) {
    const rectObj west{box.minx - 360, box.miny, box.maxx - 360, box.maxy};
    if (msRectOverlap(&airspace_bounds, &west)) return true;
  }
  return false;
}

// Grows a box from the position through the points at radius to the north, east, south and west.
// It also covers the corners outside the circle, so an airspace picked by it can lie farther away
// than radius.
rectObj AirspaceBoxAround(double latitude, double longitude, double radius) {
  rectObj box{longitude, latitude, longitude, latitude};
  for (int bearing = 0; bearing < 360; bearing += 90) {
    double lat, lon;
    FindLatitudeLongitude(latitude, longitude, bearing, radius, &lat, &lon);
    // Continuous around the position, so a box across the 180th meridian
    // stays one range; it is then kept east of 180 (above 180), which is where
    // AirspaceBoundsOverlap compares such boxes.
    double d = lon - longitude;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    // At longitude 179.9 an eastern point returned as -179.7 gives d = -359.6, carried to 0.4, so
    // the box reaches 180.3 instead of stretching round the globe.
    AirspaceBoundsExtend(box, longitude + d, lat);
  }
  if (box.minx < -180) {
    box.minx += 360;
    box.maxx += 360;
  }
  return box;
}

// The manager takes ownership: CloseAirspaces deletes the object. Raising the version makes the
// next box query index the new airspace.
void CAirspaceManager::PushAirspace(CAirspace* airspace) {
  ScopeLock guard(_csairspaces);
  _airspaces.push_back(airspace);
  ++_airspaces_version;
}

namespace {

// Airspaces up to twice this across (degrees) are in the grid by their
// centres; a query box widened by it holds the centre of each that overlaps.
constexpr double kGridHalfSize = 1.0;

}  // namespace

// Appends to out the indices of a superset of the airspaces overlapping box; callers must still
// test each with AirspaceBoundsOverlap. The caller holds the lock, as this reads _airspaces and
// reuses the shared _candidates buffer. The indices are positions in _airspaces, good only until
// the list changes.
void CAirspaceManager::AirspacesMayOverlap(const rectObj& box, std::vector<uint32_t>& out) {
  // The index is rebuilt on the first query after a change, so loading many airspaces costs one
  // build rather than one for each push.
  if (_bounds_version != _airspaces_version) {
    _bounds_version = _airspaces_version;
    _bounds_gridded.clear();
    _bounds_large.clear();
    for (uint32_t i = 0; i < _airspaces.size(); ++i) {
      const rectObj& b = _airspaces[i]->Bounds();
      const double w = b.maxx - b.minx, h = b.maxy - b.miny;
      // Bounds that are no numbers or run backwards count as large.
      const bool small = w >= 0 && h >= 0 && w <= 2 * kGridHalfSize && h <= 2 * kGridHalfSize;
      (small ? _bounds_gridded : _bounds_large).push_back(i);
    }
    _bounds_grid.Build(
        uint32_t(_bounds_gridded.size()),
        [this](uint32_t id, double& x, double& y) {
          const rectObj& b = _airspaces[_bounds_gridded[id]]->Bounds();
          x = (b.minx + b.maxx) / 2;
          y = (b.miny + b.maxy) / 2;
        },
        -1e9, -1e9, 1e9, 1e9);
  }
  _candidates.clear();
  // An airspace 1.6 degrees wide centred on 10.0 reaches 10.8. A box starting at 10.7 overlaps it
  // without holding its centre; widened by the margin it starts just below 9.7 and does. The extra
  // millionth leaves room for rounding at the edges.
  const double margin = kGridHalfSize + 1e-6;
  // The box as AirspaceBoundsOverlap compares it: as it is, a turn east and
  // a turn west.
  for (const double turn : {0.0, 360.0, -360.0})
    _bounds_grid.Candidates(box.minx + turn - margin, box.miny - margin, box.maxx + turn + margin,
                            box.maxy + margin, _candidates);
  // The grid numbers its points by position in _bounds_gridded. They must become airspace indices
  // before the large ones, which already are, join them.
  for (uint32_t& id : _candidates) id = _bounds_gridded[id];
  _candidates.insert(_candidates.end(), _bounds_large.begin(), _bounds_large.end());
  PointGrid::SortUnique(_candidates);
  out.insert(out.end(), _candidates.begin(), _candidates.end());
}

bool CAirspaceManager::ValidAirspaces() {
  ScopeLock guard(_csairspaces);
  return !_airspaces.empty();
}

// ---- loading

void CAirspaceManager::ReadAirspaces() {
  // The settings are edited in place: a name that cannot be used is blanked, so a later read
  // treats that slot as having no file.
  char* settings[2] = {szAirspaceFile, szAdditionalAirspaceFile};
  _settings_keep_unmatched = false;
  for (int k = 1; k <= 2; k++) {
    char* setting = settings[k - 1];
    if (setting[0] == '\0') {
      StartupStore("... No airspace file %d", k);
      continue;
    }
    char path[MAX_PATH];
    if (!strchr(setting, '.')) {
      StartupStore("... Airspace file %d without extension.", k);
      setting[0] = '\0';
      _settings_keep_unmatched = true;
      continue;
    }
    // The name comes from the profile: it must stay inside _Airspaces.
    if (!SafeLocalPath(path, "_Airspaces", setting)) {
      StartupStore("... Unable to open airspace file %d: %s", k, setting);
      setting[0] = '\0';
      _settings_keep_unmatched = true;
      continue;
    }
    ZZIP_FILE* fp = openzip(path, "rt");
    if (!fp) {
      StartupStore("... Unable to open airspace file %d: %s", k, path);
      setting[0] = '\0';
      _settings_keep_unmatched = true;
      continue;
    }
    // The count before reading shows whether this file added anything, even when its reader
    // reported no failure.
    const size_t before = NumberofAirspaces();
    const char* ext = strrchr(path, '.');
    if (strcasecmp(ext, ".txt") == 0) {
      FillAirspacesFromOpenAir(fp);
    } else if (strcasecmp(ext, ".aip") == 0) {
      if (!FillAirspacesFromOpenAIP(fp)) {
        StartupStore("... Failed to parse airspace file %d: %s", k, path);
        setting[0] = '\0';
      _settings_keep_unmatched = true;
      }
    } else {
      StartupStore("... Unknown airspace file %d extension: %s", k, ext);
      StartupStore("... Failed to parse airspace file %d: %s", k, path);
      setting[0] = '\0';
      _settings_keep_unmatched = true;
    }
    ZipClose(fp);
    // An empty file, NUL bytes or one huge line read as no airspace at all.
    if (NumberofAirspaces() == before) NoteFileProblem(path, 2389);
  }
  // Runs after both files, so that airspaces from either are already in the list.
  if (AspPermanentChanged > 0) LoadSettings();
}

// Lowest top first; equal tops keep their reading order. The version rises although the count
// stays the same, because the index stores positions.
void CAirspaceManager::SortAirspaces() {
  ScopeLock guard(_csairspaces);
  std::stable_sort(_airspaces.begin(), _airspaces.end(),
                   [](const CAirspace* a, const CAirspace* b) { return a->Top()->Altitude < b->Top()->Altitude; });
  ++_airspaces_version;
}

void CAirspaceManager::CloseAirspaces() {
  ScopeLock guard(_csairspaces);
  if (_airspaces.empty()) return;
  // Saving comes first, while the airspaces still exist. With an empty list the return above skips
  // it.
  SaveSettings();
  _detail_queue.clear();
  _detail_current = nullptr;
  // From here to the delete loop, each holder of an airspace pointer is cleared, so none is left
  // pointing at a deleted object. A new list or pointer to airspaces needs clearing here too.
  ZVNumAirspaces = 0;
  for (ZVAirspace_Nearest_Item& item : ZVAirspaces) {
    item.Valid = false;
    item.Pointer = nullptr;
  }
  _selected_airspace = nullptr;
  _sideview_nearest = nullptr;
  CAirspace::ResetSideviewNearestInstance();
  _user_warning_queue.clear();
  _airspaces_near.clear();
  _airspaces_of_interest.clear();
  _airspaces_page24.clear();
  for (CAirspace* a : _airspaces) delete a;
  _airspaces.clear();
  ++_airspaces_version;
  StartupStore(". CloseZVAirspace");
}

// ---- lists

void CAirspaceManager::SetFarVisible(const rectObj& bounds_active) {
  ScopeLock guard(_csairspaces);
  _airspaces_near.clear();
  std::vector<uint32_t> near;
  AirspacesMayOverlap(bounds_active, near);
  for (uint32_t i : near)
    if (AirspaceBoundsOverlap(_airspaces[i]->Bounds(), bounds_active)) _airspaces_near.push_back(_airspaces[i]);
}

void CAirspaceManager::SelectAirspacesForPage24(double latitude, double longitude, double interest_radius) {
  ScopeLock guard(_csairspaces);
  if (_airspaces.empty()) return;
  const rectObj box = AirspaceBoxAround(latitude, longitude, interest_radius);
  _airspaces_page24.clear();
  std::vector<uint32_t> near;
  AirspacesMayOverlap(box, near);
  for (uint32_t i : near)
    if (AirspaceBoundsOverlap(_airspaces[i]->Bounds(), box)) _airspaces_page24.push_back(_airspaces[i]);
}

// Refreshes the distances stored in each selected airspace, measured from the last known aircraft
// position. The null outputs are skipped by CalculateDistance.
void CAirspaceManager::CalculateDistancesForPage24() {
  ScopeLock guard(_csairspaces);
  for (CAirspace* a : _airspaces_page24)
    a->CalculateDistance(nullptr, nullptr, nullptr, CAirspace::_lastknownpos.Longitude(),
                         CAirspace::_lastknownpos.Latitude(), CAirspace::_lastknownalt);
}

// Copies the list, not the airspaces: the pointers hold only until CloseAirspaces.
CAirspaceList CAirspaceManager::GetAllAirspaces() {
  ScopeLock guard(_csairspaces);
  return _airspaces;
}

CAirspaceList CAirspaceManager::GetVisibleAirspacesAtPoint(double lon, double lat) {
  ScopeLock guard(_csairspaces);
  CAirspaceList list;
  for (CAirspace* a : _airspaces)
    if (a->DrawStyle() != adsHidden && a->IsHorizontalInside(lon, lat)) list.push_back(a);
  return list;
}

CAirspaceList CAirspaceManager::GetNearAirspacesAtPoint(double lon, double lat, long searchrange) {
  ScopeLock guard(_csairspaces);
  CAirspaceList list;
  for (CAirspace* a : _airspaces) {
    if (a->DrawStyle() == adsHidden) continue;
    // Range keeps nothing: the distances the airspace stores are the
    // aircraft's, which sonar and warnings read.
    double bearing = 0;
    // Range is negative inside, so with a search range of 1000 an airspace entered by 300 m (-300)
    // is listed and one 1200 m away is not.
    if (a->Range(lon, lat, bearing) < double(searchrange)) list.push_back(a);
  }
  return list;
}

// Looks only through the list last made by SetFarVisible. An acknowledged level is enough to be
// listed, even when the current level is awNone.
CAirspaceList CAirspaceManager::GetAirspacesInWarning() {
  ScopeLock guard(_csairspaces);
  CAirspaceList list;
  for (CAirspace* a : _airspaces_near)
    if (a->WarningLevel() > awNone || a->WarningAckLevel() > awNone) list.push_back(a);
  return list;
}

// Distances are signed, so being inside beats being near, and the deepest wins: -500 before -200
// before 100. On a tie the earlier in the list stays. A null height skips the altitude test; when
// nothing qualifies the result is null and the outputs are left untouched.
const CAirspace* CAirspaceManager::FindNearestAirspace(double longitude, double latitude, double* nearestdistance,
                                                       double* nearestbearing, double* height) {
  ScopeLock guard(_csairspaces);
  const CAirspace* found = nullptr;
  double best = 0, bestBearing = 0;
  for (CAirspace* a : _airspaces) {
    if (!a->Enabled()) continue;
    if (height && !a->IsAltitudeInside(static_cast<int>(*height), 0, 0)) continue;
    double bearing;
    const double d = a->Range(longitude, latitude, bearing);
    if (!found || d < best) {
      found = a;
      best = d;
      bestBearing = bearing;
    }
  }
  if (found) {
    if (nearestdistance) *nearestdistance = best;
    if (nearestbearing) *nearestbearing = bestBearing;
  }
  return found;
}

// ---- single airspaces

CAirspaceBase CAirspaceManager::GetAirspaceCopy(const CAirspace* airspace) {
  ScopeLock guard(_csairspaces);
  return *static_cast<const CAirspaceBase*>(airspace);
}

bool CAirspaceManager::AirspaceCalculateDistance(CAirspace* airspace, int* hDistance, int* Bearing, int* vDistance) {
  ScopeLock guard(_csairspaces);
  return airspace->CalculateDistance(hDistance, Bearing, vDistance, CAirspace::_lastknownpos.Longitude(),
                                     CAirspace::_lastknownpos.Latitude(), CAirspace::_lastknownalt);
}

// At most one airspace is selected. Choosing the selected one again deselects it; choosing another
// moves the selection, keeping each flag in step with _selected_airspace.
void CAirspaceManager::AirspaceSetSelect(CAirspace& airspace) {
  ScopeLock guard(_csairspaces);
  if (_selected_airspace == &airspace) {
    airspace.Selected(false);
    _selected_airspace = nullptr;
    return;
  }
  if (_selected_airspace) _selected_airspace->Selected(false);
  airspace.Selected(true);
  _selected_airspace = &airspace;
}

// With AirspaceAckAllSame at 0 only the given airspace changes; otherwise all of the same type and
// name do, such as a zone stored in several parts.
void CAirspaceManager::ApplyToAlike(CAirspace& airspace, const std::function<void(CAirspace&)>& change) {
  ScopeLock guard(_csairspaces);
  if (AirspaceAckAllSame == 0) {
    change(airspace);
    return;
  }
  // Copy the identity first: the change may touch the given one mid-loop.
  CAirspaceBase key = airspace;
  for (CAirspace* a : _airspaces)
    if (a->IsSame(key)) change(*a);
}

void CAirspaceManager::AirspaceDisable(CAirspace& airspace) {
  ApplyToAlike(airspace, [](CAirspace& a) { a.Enabled(false); });
}

void CAirspaceManager::AirspaceEnable(CAirspace& airspace) {
  ApplyToAlike(airspace, [](CAirspace& a) { a.Enabled(true); });
}

// Each alike airspace flips its own flag rather than taking over the given one's.
void CAirspaceManager::AirspaceFlyzoneToggle(CAirspace& airspace) {
  ApplyToAlike(airspace, [](CAirspace& a) { a.FlyzoneToggle(); });
}

// The argument is not used: limits of kind FL are recomputed through AirspaceFlightLevelAltitude,
// so the new QNH must be in effect before this call.
void CAirspaceManager::QnhChangeNotify(double /*newQNH*/) {
  ScopeLock guard(_csairspaces);
  for (CAirspace* a : _airspaces) a->QnhChangeNotify();
}

// ---- details

void CAirspaceManager::PopupAirspaceDetail(CAirspace* pAsp) {
  ScopeLock guard(_csairspaces);
  _detail_queue.push_back(pAsp);
}

void CAirspaceManager::ProcessAirspaceDetailQueue() {
  ScopeLock guard(_csairspaces);
  // The queue is checked again under the lock after each dialog. Airspaces queued meanwhile are
  // shown in the same run, and a CloseAirspaces meanwhile empties the queue and ends the loop.
  while (!_detail_queue.empty()) {
    _detail_current = _detail_queue.front();
    _detail_queue.pop_front();
    {
      // The dialog reads _detail_current under the lock itself.
      ScopeUnlock unlock(_csairspaces);
      NavdbAirspaceDetails();
    }
  }
  _detail_current = nullptr;
}
