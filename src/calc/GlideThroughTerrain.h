// The glide over the terrain model: how far a straight glide on a bearing
// gets before it comes within the terrain safety height of the ground, the
// first and the farthest obstacle on the way to the active task point, and the
// two glide footprints (around the glider and around the next task point).
#pragma once

#include "lib/shapelib/mapshape.h"  // pointObj

struct NMEA_INFO;
struct DERIVED_INFO;

// The distance (m) that can be glided on this_bearing from the start point at
// start_alt (m) at MACCREADY in the record's wind before the path meets the
// terrain safety height (at least 1 m). retlat and retlon (both or neither)
// get the point where it does; out_of_range tells that the walk found no
// obstacle within max_range (0: the whole glide range). TerrainBase, when
// given, is lowered to the lowest terrain seen under a clear path. 0 when the
// polar gives no glide or start_alt is not above 0. Takes the terrain lock.
double FinalGlideThroughTerrain(double this_bearing, double start_lat, double start_lon, double start_alt,
                                DERIVED_INFO* Calculated, double* retlat, double* retlon, double max_range,
                                bool* out_of_range, double* TerrainBase);

// The same from the glider's position at myaltitude, with the bare terrain
// safety height (0 allowed), and max_range as the answer of a clear path.
double FarFinalGlideThroughTerrain(double this_bearing, NMEA_INFO* Basic, DERIVED_INFO* Calculated,
                                   double* retlat, double* retlon, double max_range, bool* out_of_range,
                                   double myaltitude, double* TerrainBase);

// The obstacle on the way to the active task point (TerrainWarning...,
// Obstacle...) and the farthest one that more start altitude in 50 m steps
// still meets (FarObstacle_...). Both warning coordinates 0 when the way is
// clear or there is no task. Takes LockTaskData.
void CheckGlideThroughTerrain(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// TerrainBase from the terrain under the glider, and the glide footprints:
// GlideFootPrint around the glider while FinalGlideTerrain is not 0,
// GlideFootPrint2 around the next task point when it is above 2. The
// glider's footprint lowers TerrainBase to the lowest terrain it reaches.
void TerrainFootprint(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// count rays from a centre at altitude (m), evenly from north clockwise, into
// out[0..count-1], and out[count] = out[0] to close the polygon. TerrainBase
// as for FinalGlideThroughTerrain.
void FillGlideFootPrint(double latitude, double longitude, double altitude, DERIVED_INFO* Calculated,
                        double max_range, pointObj* out, int count, double* TerrainBase = nullptr);
