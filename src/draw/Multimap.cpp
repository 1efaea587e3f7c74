#include "draw/Multimap.h"

#include "draw/MapSpaceMode.h"

bool Multimap_Flags_Terrain[MULTIMAP_COUNT];
bool Multimap_Flags_Topology[MULTIMAP_COUNT];
bool Multimap_Flags_Airspace[MULTIMAP_COUNT];
bool Multimap_Flags_Waypoints[MULTIMAP_COUNT];
bool Multimap_Flags_Overlays_Text[MULTIMAP_COUNT];
bool Multimap_Flags_Overlays_Gauges[MULTIMAP_COUNT];
unsigned short Multimap_Labels[MULTIMAP_COUNT];
int Multimap_SizeY[MULTIMAP_COUNT];

unsigned short Multimap1;
unsigned short Multimap2;
unsigned short Multimap3;
unsigned short Multimap4;

namespace {

struct MultimapFactory {
  bool terrain, topology, airspace, waypoints, text, gauges;
  unsigned short labels;
  int sizeY;
};

// By index: 1 moving map, 2 to 5 pages 19 to 22, 6 page 18, 7 page 23.
constexpr MultimapFactory kFactory[MULTIMAP_COUNT] = {
    {true, true, true, true, false, false, 0, 30},
    {true, true, true, true, true, true, 0, 30},
    {true, true, true, true, true, false, 0, 70},
    {true, false, true, true, false, false, 0, 30},
    {true, false, true, false, false, false, 3, 50},
    {true, false, false, true, true, false, 1, 50},
    {true, true, true, true, false, false, 0, 50},
    {true, true, true, true, false, false, 0, 30},
};

}  // namespace

void Reset_Multimap_Flags() {
  for (int i = 0; i < MULTIMAP_COUNT; ++i) {
    const MultimapFactory& f = kFactory[i];
    Multimap_Flags_Terrain[i] = f.terrain;
    Multimap_Flags_Topology[i] = f.topology;
    Multimap_Flags_Airspace[i] = f.airspace;
    Multimap_Flags_Waypoints[i] = f.waypoints;
    Multimap_Flags_Overlays_Text[i] = f.text;
    Multimap_Flags_Overlays_Gauges[i] = f.gauges;
    Multimap_Labels[i] = f.labels;
    Multimap_SizeY[i] = f.sizeY;
  }
}

void Reset_Multimap_Mode() {
  Multimap1 = Multimap2 = Multimap3 = Multimap4 = 1;
}

void UpdateMultimapOrient() {}

namespace {

// The moving map is multimap 1, as the render pass counts it.
int CurrentMultimap() { return MapSpaceMode >= 0 && MapSpaceMode < MULTIMAP_COUNT ? MapSpaceMode : 1; }

}  // namespace

short GetMultimap_Labels() { return short(Multimap_Labels[CurrentMultimap()]); }

void ToggleMultimapTerrain() {
  bool& flag = Multimap_Flags_Terrain[CurrentMultimap()];
  flag = !flag;
}

bool IsMultiMapNoMain() { return MapSpaceMode >= 18 && MapSpaceMode <= 23; }
