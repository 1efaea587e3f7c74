/*
 * Builds the moving-map scene in the program's own global state, draws frames of it and takes it
 * down again. LoadRegion fills the waypoint, airspace and topology stores, SetTask matches given
 * positions to those waypoints, and PlaceAircraft writes the position, traffic, footprint and
 * trails that DrawThreadFrame then renders. SetTask therefore has to follow LoadRegion, and
 * PlaceAircraft has to follow SetTask, which puts the active task point back to 0. SettleFrames
 * belongs after the scene is complete and before any timed frame. Task data is changed under the
 * task lock, and aircraft data under the flight data lock.
 */
#include "MapSceneSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/SnailTrail.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/TerrainRenderer.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/ZVObjects.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"

namespace zvbench {

Points ReadIgcTask(const std::string& path) {
  Points task;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return task;
  char line[256];
  while (std::fgets(line, sizeof(line), f)) {
    int latd, latm, lond, lonm;
    char ns, ew;
    // All six fields must convert. Text after the hemisphere letter, such as a point's name, is
    // ignored.
    if (line[0] != 'C' || std::sscanf(line, "C%2d%5d%c%3d%5d%c", &latd, &latm, &ns, &lond, &lonm, &ew) != 6) continue;
    // The hemisphere letters tell positions from other C records, whose digits may also fit the
    // pattern. A latitude of exactly zero counts as a blank position, whatever the longitude.
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || (latd == 0 && latm == 0)) continue;
    // The five digits are minutes in thousandths, so 60000 of them make a degree:
    // C4730000N00745000E gives 47 + 30000/60000 = 47.5 and 7 + 45000/60000 = 7.75.
    const double lat = latd + latm / 60000.0, lon = lond + lonm / 60000.0;
    task.emplace_back(ns == 'S' ? -lat : lat, ew == 'W' ? -lon : lon);
  }
  std::fclose(f);
  return task;
}

// With width 0 no screen is made, and height and model are ignored. On a false return the globals
// are already initialised, but no waypoints, airspaces or topology have been read.
bool LoadRegion(const std::string& folder, unsigned width, unsigned height, int model) {
  Globals_Init();
  // The reset comes before the load, so the file's values are laid over the defaults and not wiped
  // by them.
  ZVProfileResetDefault();
  if (!ZVProfileLoad((folder + "_Configuration/DEFAULT_PROFILE.prf").c_str())) return false;
  ZVProfileInitRuntime();
  if (width > 0) StartScreen(width, height, model);
  InitSineTable();
  ReadWayPoints();
  // Home is an index into the waypoint list, so the list has to be read first.
  SetHome(false);
  CAirspaceManager::Instance().ReadAirspaces();
  CAirspaceManager::Instance().SortAirspaces();
  // A fixed figure, one below the 32-bit maximum, makes the reported memory the same on every
  // machine. It must be in place before OpenTopology.
  TopologyFreeRam = [] { return 0xFFFFFFFEu; };
  OpenTopology();
  return true;
}

void CloseRegion() {
  CloseTopology();
  CAirspaceManager::Instance().CloseAirspaces();
  // Held to the end of the function, so whoever takes the lock sees either the old task with its
  // waypoints or neither. The indices go to -1 before the list they point into is closed.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  for (TASK_POINT& p : Task) p = TASK_POINT{};
  ActiveTaskPoint = HomeWaypoint = Alternate1 = Alternate2 = -1;
  CloseWayPoints();
}

namespace {

// Linear scan that skips the reserved entries at the front of the list. Gives -1 when there are no
// others, and the earlier entry when two are equally near.
int Nearest(double lat, double lon) {
  int best = -1;
  double bestD = 1e30;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    double d = 0;
    DistanceBearing(lat, lon, WayPointList[i].Latitude, WayPointList[i].Longitude, &d, nullptr);
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

}  // namespace

void SetTask(const Points& task) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Every slot is cleared first, so a short task keeps no points of a longer one set before it.
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    // Points beyond MAXTASKPOINTS are dropped. The lock also covers the reads of the waypoint list
    // in Nearest.
    for (size_t k = 0; k < task.size() && k < size_t(MAXTASKPOINTS); ++k)
      Task[k].Index = Nearest(task[k].first, task[k].second);
    ActiveTaskPoint = 0;
  }
  // Runs after the inner block has released the task lock.
  RefreshTask();
}

void StartScreen(unsigned width, unsigned height, int model) {
  InitZVScreen(int(width), int(height), model);
  FreeType::Initialise();
  Font::Initialise();
  InitZVFonts();
  ZVObjects_Create();
  ZVReadLanguageFile("ENGLISH.LNG");
  Reset_All_DoInits();
}

void StartMapWindow(unsigned width, unsigned height, bool terrain) {
  MapWindow::CreateSurfaces(width, height);
  MapWindow::Initialize();
  MapWindow::zoom.Reset();
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  MapWindow::InitAirSpaceSldBrushes(MapWindow::Colours);
  extGPSCONNECT = true;
  // The terrain choice goes to every multimap page, while the five flag arrays below are switched
  // on whatever the argument.
  std::fill(Multimap_Flags_Terrain, Multimap_Flags_Terrain + MULTIMAP_COUNT, terrain);
  for (bool* flags : {Multimap_Flags_Topology, Multimap_Flags_Airspace, Multimap_Flags_Waypoints,
                      Multimap_Flags_Overlays_Text, Multimap_Flags_Overlays_Gauges})
    std::fill(flags, flags + MULTIMAP_COUNT, true);
  for (int& m : MapWindow::iAirspaceMode) m = 1;
  DeclutterMode = 5;  // every waypoint labelled
  ZVMaxLabels = 70;
  Flags_DrawTask = true;
  TrailActive = 3;
  EnableFLARMMap = 1;
  FinalGlideTerrain = 1;
  ZVVarioBar = 1;
  AirspaceWarningMapLabels = 1;
  TrackBar = true;
}

void StopMapWindow() {
  // The renderer is closed before the terrain it draws from. LoadRegion and CloseRegion leave the
  // terrain alone, so this is where it is closed.
  CloseTerrainRenderer();
  {
    ScopeLock lock(CritSec_TerrainDataGraphics);
    RasterTerrain::CloseTerrain();
  }
  ZVUnloadFixedBitmaps();
  ZVUnloadProfileBitmaps();
  TextCache::Flush();
  MapWindow::ReleaseSurfaces();
}

// The task needs at least two points, because task[1] is read directly, and a third for the active
// index 2 to name. The two locks are taken one after the other, never nested.
void PlaceAircraft(const Points& task) {
  double lat = task[1].first, lon = task[1].second;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ActiveTaskPoint = 2;
  }
  // The bearing is fixed at 120 degrees, whatever the task, and agrees with the track and heading
  // set below.
  FindLatitudeLongitude(lat, lon, 120, 3000, &lat, &lon);
  LockFlightData();
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  GPS_INFO.Altitude = 1200;
  GPS_INFO.Speed = 30;
  GPS_INFO.TrackBearing = 120;
  GPS_INFO.Time = 43200;
  GPS_INFO.NAVWarning = false;
  GPS_INFO.SatellitesUsed = 9;
  // Reads the position and altitude just stored, so it has to come after them, and still inside
  // the flight data lock.
  FillTraffic(GPS_INFO);
  CALCULATED_INFO.Heading = 120;
  CALCULATED_INFO.NavAltitude = 1200;
  CALCULATED_INFO.Flying = true;
  CALCULATED_INFO.TerrainValid = true;
  FillFootprint(CALCULATED_INFO, lat, lon);
  UnlockFlightData();
  FillTrails(lat, lon);
}

void FillTrails(double lat, double lon, double ring, double back) {
  for (int k = 0; k < TRAILSIZE; ++k) {
    double plat, plon;
    // Forty steps of 9 degrees make one turn, and each point lies 3 m further out, so the trail is
    // a widening spiral. With ring 200, point 41 lies on bearing 209 at 300 + 123 = 423 m.
    FindLatitudeLongitude(lat, lon, ring + (k % 40) * 9, 300 + k * 3, &plat, &plon);
    SnailTrail[k] = SNAIL_POINT{float(plat), float(plon), 1000.0 + k, static_cast<unsigned short>(k % 15), false, 0.5};
  }
  // The index is published after the points, with release order, so a reader that acquires it also
  // sees them. Zero is where it stands once a full ring has wrapped.
  SnailNext.store(0, std::memory_order_release);
  for (int k = 0; k < LONGTRAILSIZE; ++k) {
    double plat, plon;
    FindLatitudeLongitude(lat, lon, back, 4000 + k * 50, &plat, &plon);
    LongSnailTrail[k] = LONG_SNAIL_POINT{float(plat), float(plon), true};
  }
  LongSnailNext.store(LONGTRAILSIZE - 1, std::memory_order_release);
}

void FillTraffic(NMEA_INFO& info) {
  info.FLARM_Available = true;
  for (int i = 0; i < 10; ++i) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[i];
    // Target 5, for example, is due south at 2300 m, level with the aircraft (-200 + 200),
    // climbing at 1.0 and named FF.
    FindLatitudeLongitude(info.Latitude, info.Longitude, 36.0 * i, 800 + 300.0 * i, &t.Latitude, &t.Longitude);
    t.ID = 0xDD0100 + i;
    t.Status = i == 9 ? FLARM_STATUS_ZOMBIE : FLARM_STATUS_LIVE;
    t.RelativeAltitude = -200 + 40.0 * i;
    t.Altitude = info.Altitude + t.RelativeAltitude;
    t.TrackBearing = 36.0 * i;
    t.Average30s = i * 0.4 - 1;
    t.Speed = 30;
    std::snprintf(t.Cn, sizeof(t.Cn), "%c%c", 'A' + i, 'A' + i);
  }
}

void FillFootprint(DERIVED_INFO& d, double lat, double lon) {
  // The count is inclusive: the last point, at 360 degrees, repeats the first and closes the
  // outline, so the arrays need NUMTERRAINSWEEPS + 1 entries.
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    const double bearing = 360.0 * i / NUMTERRAINSWEEPS;
    // The reach is 62400 m on bearing 120, 48000 m at right angles to it and 33600 m on bearing
    // 300.
    const double reach = 48000 * (1 + 0.3 * std::cos((bearing - 120) * M_PI / 180));
    double plat, plon;
    FindLatitudeLongitude(lat, lon, bearing, reach, &plat, &plon);
    d.GlideFootPrint[i].x = plon;
    d.GlideFootPrint[i].y = plat;
    FindLatitudeLongitude(lat, lon, bearing, reach / 2, &plat, &plon);
    d.GlideFootPrint2[i].x = plon;
    d.GlideFootPrint2[i].y = plat;
  }
  d.GlideFootPrint_valid = d.GlideFootPrint2_valid = true;
}

void DrawThreadFrame(bool first) {
  MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  MapWindow::RenderMapWindow(MapWindow::DrawSurface, MapWindow::MapRect);
  {
    // The mutex covers just the copy; the slow render before it goes to DrawSurface without
    // holding it.
    ScopeLock back(MapWindow::BackBuffer_Mutex);
    MapWindow::BackBufferSurface.Copy(0, 0, ScreenSizeX, ScreenSizeY, MapWindow::DrawSurface, 0, 0);
  }
  MapWindow::UpdateCaches(ScreenProjection(), first);
}

void SettleFrames() {
  MapWindow::ForceVisibilityScan = true;  // as after a load of the files
  for (bool first : {true, false}) DrawThreadFrame(first);
  const auto marked = [] {
    for (const Topology* layer : TopoStore)
      if (layer != nullptr && layer->triggerUpdateCache) return true;
    return false;
  };
  // The frame limit ends the loop even if some layer stays marked.
  for (int frame = 0; frame < 2 * MAXTOPOLOGY && marked(); ++frame) DrawThreadFrame(false);
}

}  // namespace zvbench
