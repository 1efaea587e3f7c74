// The waypoint layer's label list: the labels of a frame that wait for the
// declutter, drawn by arrival altitude after the landables.
#pragma once

#include "draw/MapWindow.h"

struct MapWaypointLabel_t {
  // Up to 30 characters of UTF-8.
  char Name[30 * 4 + 1];
  RasterPoint Pos;
  TextInBoxMode_t Mode;
  int AltArivalAGL;  // in the user's altitude unit
  bool inTask;
  bool isLandable;
  bool isAirport;
  bool isExcluded;
  int index;
  short style;
};

constexpr int MAXWAYPOINTLABELS = 200;
extern MapWaypointLabel_t MapWaypointLabelList[MAXWAYPOINTLABELS];
extern MapWaypointLabel_t* SortedWaypointLabelList[MAXWAYPOINTLABELS];
extern int MapWaypointLabelListCount;

// Appends a label while fewer than 199 are stored; the name is cut to 30
// characters on a character boundary.
void MapWaypointLabelAdd(const char* Name, int X, int Y, const TextInBoxMode_t& Mode, int AltArivalAGL,
                         bool inTask, bool isLandable, bool isAirport, bool isExcluded, int index, short style);
// a before b when a's arrival altitude is lower.
bool MapWaypointLabelListCompare(const MapWaypointLabel_t* a, const MapWaypointLabel_t* b);

// The label text of a waypoint by DisplayTextType: the name (number),
// shortened for types 3 to 7, with the arrival value when arrival is set
// ("" for a task-only label of another waypoint).
void WaypointLabelText(char* buffer, size_t size, const char* name, int number, bool inTask,
                       const int* arrival, const char* unit);
