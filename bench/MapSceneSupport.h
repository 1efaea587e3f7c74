// The moving-map scene the map benchmarks share: a region loaded as the
// program loads it, the screen and the map window made, every layer on, and
// the aircraft over the recorded flight's task with trails, traffic and a
// glide footprint round it.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct DERIVED_INFO;
struct NMEA_INFO;

namespace zvbench {

// Latitude and longitude of each point, in degrees.
using Points = std::vector<std::pair<double, double>>;

// The task declared in an IGC file (its C records with a position): start,
// turn points, finish. Empty when the file cannot be read.
Points ReadIgcTask(const std::string& path);

// The profile, waypoints, home, airspace and topology of the user data
// folder (with its trailing '/'), as at start-up; with a width, the screen
// of that size and model made (StartScreen) after the profile and before
// the data, as start-up makes it: the topology's pens take the screen's
// scale. False when the profile does not load.
bool LoadRegion(const std::string& folder, unsigned width = 0, unsigned height = 0, int model = 0);
// The region's topology, airspace, task and waypoints closed again.
void CloseRegion();

// The task on the region's waypoints nearest the given points, from its start.
void SetTask(const Points& task);

// Fonts, screen objects and language for a screen of this size and model.
void StartScreen(unsigned width, unsigned height, int model);
// The map window's surfaces and bitmaps made; every layer and option that
// draws on it on, terrain as asked.
void StartMapWindow(unsigned width, unsigned height, bool terrain);
// The map window, its bitmaps and the terrain shading released.
void StopMapWindow();

// The aircraft 3 km past the task's second point on the leg to the third,
// at 1200 m, with ten FLARM targets, both trails and the glide footprint.
void PlaceAircraft(const Points& task);

// A full ring of trail points circling behind the aircraft (from the
// bearing ring), and the long trail of the flight before it (towards the
// bearing back).
void FillTrails(double lat, double lon, double ring = 200, double back = 230);
// Ten FLARM targets round the aircraft, climbing and sinking.
void FillTraffic(NMEA_INFO& info);
// The glide footprint of the calculation: the reach of a 1:40 glide from
// 1200 m, the second footprint half of it, longer downwind.
void FillFootprint(DERIVED_INFO& d, double lat, double lon);

// One frame as the draw thread makes it: the snapshot, the render, the copy
// to the back buffer and the caches brought up to date for the next.
void DrawThreadFrame(bool first);

// The first frames after a load, as the draw thread's first runs make them:
// the forced one, then as many as the topology layers still marked for
// loading take (with no new data coming in, a frame loads one such layer),
// so that frames timed after them load nothing.
void SettleFrames();

}  // namespace zvbench
