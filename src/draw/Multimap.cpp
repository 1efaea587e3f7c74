/*
 * Keeps the choice of layers, overlays and labels for each map page in parallel arrays with one
 * slot per page. Get_Current_Multimap_Type turns MapSpaceMode into a slot, and the layer tests,
 * toggles and setters go through it, so a call acts on the page shown at that moment and leaves
 * the others alone. Reset_Multimap_Flags fills the arrays from a factory table; before that they
 * hold false and zero. The gauge tests also ask HaveGauges, so a stored gauge choice can be true
 * while its test answers false.
 */
#include "draw/Multimap.h"

#include "draw/MapSpaceMode.h"
#include "core/Settings.h"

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

// The rows of kFactory are filled by position, so a change in the order of these fields must be
// made in every row too.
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

// Overwrites all slots, including 0, which Get_Current_Multimap_Type does not return.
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

std::atomic<bool> HaveGaugesDrawn{false};

int Get_Current_Multimap_Type() {
  switch (MapSpaceMode) {
    case 18: return 6;
    case 19: return 2;
    case 20: return 3;
    case 21: return 4;
    case 22: return 5;
    case 23: return 7;
    default: return 1;
  }
}

bool IsMultiMap() { return MapSpaceMode == MSM_MAP || IsMultiMapNoMain(); }
bool IsMultiMapNoMain() { return MapSpaceMode >= 18 && MapSpaceMode <= 23; }
// The custom pages and the shared pages without the moving map do not overlap, and together make
// up the range of IsMultiMapNoMain.
bool IsMultiMapCustom() { return MapSpaceMode == 18 || MapSpaceMode == 23; }
bool IsMultiMapShared() { return MapSpaceMode == MSM_MAP || IsMultiMapSharedNoMain(); }
bool IsMultiMapSharedNoMain() { return MapSpaceMode >= 19 && MapSpaceMode <= 22; }

bool HaveGauges() {
  return AircraftCategory == umGAaircraft || GlideBarMode != 0 || ZVVarioBar != 0 || ThermalBar != 0;
}

namespace {

// Returns a reference into the array, so the same helper serves reading and writing. The index
// lies between 1 and 7 for any MapSpaceMode, within the 8 slots. An unknown page therefore reads
// and changes the moving map's flags.
bool& Flag(bool (&flags)[MULTIMAP_COUNT]) { return flags[Get_Current_Multimap_Type()]; }

}  // namespace

bool IsMultimapTerrain() { return Flag(Multimap_Flags_Terrain); }
bool IsMultimapTopology() { return Flag(Multimap_Flags_Topology); }
bool IsMultimapAirspace() { return Flag(Multimap_Flags_Airspace); }
bool IsMultimapWaypoints() { return Flag(Multimap_Flags_Waypoints); }
bool IsMultimapOverlaysText() { return Flag(Multimap_Flags_Overlays_Text); }
// The stored flag is kept while the layout has no gauges, and counts again once a gauge is
// configured.
bool IsMultimapOverlaysGauges() { return HaveGauges() && Flag(Multimap_Flags_Overlays_Gauges); }
bool IsMultimapOverlaysAll() {
  return HaveGauges() && Flag(Multimap_Flags_Overlays_Text) && Flag(Multimap_Flags_Overlays_Gauges);
}

void ToggleMultimapTerrain() { Flag(Multimap_Flags_Terrain) = !Flag(Multimap_Flags_Terrain); }
void ToggleMultimapTopology() { Flag(Multimap_Flags_Topology) = !Flag(Multimap_Flags_Topology); }
void ToggleMultimapAirspace() { Flag(Multimap_Flags_Airspace) = !Flag(Multimap_Flags_Airspace); }
void ToggleMultimapWaypoints() { Flag(Multimap_Flags_Waypoints) = !Flag(Multimap_Flags_Waypoints); }
void ToggleMultimapOverlaysText() { Flag(Multimap_Flags_Overlays_Text) = !Flag(Multimap_Flags_Overlays_Text); }
void ToggleMultimapOverlaysGauges() {
  Flag(Multimap_Flags_Overlays_Gauges) = !Flag(Multimap_Flags_Overlays_Gauges);
}
// The Enable and Disable calls set the flag outright, so repeating one changes nothing, unlike a
// toggle.
void EnableMultimapTerrain() { Flag(Multimap_Flags_Terrain) = true; }
void EnableMultimapTopology() { Flag(Multimap_Flags_Topology) = true; }
void EnableMultimapAirspace() { Flag(Multimap_Flags_Airspace) = true; }
void EnableMultimapWaypoints() { Flag(Multimap_Flags_Waypoints) = true; }
void EnableMultimapOverlaysText() { Flag(Multimap_Flags_Overlays_Text) = true; }
void EnableMultimapOverlaysGauges() { Flag(Multimap_Flags_Overlays_Gauges) = true; }
void DisableMultimapTerrain() { Flag(Multimap_Flags_Terrain) = false; }
void DisableMultimapTopology() { Flag(Multimap_Flags_Topology) = false; }
void DisableMultimapAirspace() { Flag(Multimap_Flags_Airspace) = false; }
void DisableMultimapWaypoints() { Flag(Multimap_Flags_Waypoints) = false; }
void DisableMultimapOverlaysText() { Flag(Multimap_Flags_Overlays_Text) = false; }
void DisableMultimapOverlaysGauges() { Flag(Multimap_Flags_Overlays_Gauges) = false; }

void ToggleMultimapOverlays() {
  // These are references, so the assignments below write straight into the current page's slots.
  bool& text = Flag(Multimap_Flags_Overlays_Text);
  bool& gauges = Flag(Multimap_Flags_Overlays_Gauges);
  // With no gauges drawn, a step that changed only them would show nothing, so the text alone
  // flips and the gauge choice is kept.
  if (!HaveGaugesDrawn) {
    text = !text;
    return;
  }
  if (text && gauges) {
    gauges = false;
  } else if (text) {
    text = false;
    gauges = true;
  } else if (gauges) {
    gauges = false;
  } else {
    text = gauges = true;
  }
}

short GetMultimap_Labels() { return short(Multimap_Labels[Get_Current_Multimap_Type()]); }
// Stored without a range check, so callers must pass one of the label modes 0 to 3.
void SetMultimap_Labels(short value) { Multimap_Labels[Get_Current_Multimap_Type()] = (unsigned short)value; }
