// Per-page layer choices of the multimaps (index 1 is the moving map).
#pragma once

#include <atomic>

constexpr int MULTIMAP_COUNT = 8;

extern bool Multimap_Flags_Terrain[MULTIMAP_COUNT];
extern bool Multimap_Flags_Topology[MULTIMAP_COUNT];
extern bool Multimap_Flags_Airspace[MULTIMAP_COUNT];
extern bool Multimap_Flags_Waypoints[MULTIMAP_COUNT];
extern bool Multimap_Flags_Overlays_Text[MULTIMAP_COUNT];
extern bool Multimap_Flags_Overlays_Gauges[MULTIMAP_COUNT];
extern unsigned short Multimap_Labels[MULTIMAP_COUNT];
extern int Multimap_SizeY[MULTIMAP_COUNT];  // percent of the screen height

// Side-view pages 19 to 22 take part in page stepping.
extern unsigned short Multimap1;
extern unsigned short Multimap2;
extern unsigned short Multimap3;
extern unsigned short Multimap4;

// The multimap flags to their factory values.
void Reset_Multimap_Flags();
// Every side-view page takes part in page stepping.
void Reset_Multimap_Mode();
// Called after the multimap settings change and when the profile's run-time
// values are set up: a hook for a device that must turn its screen with the
// multimaps' orientation. This device's screen keeps its orientation, so it
// does nothing.
void UpdateMultimapOrient();
// The multimap index of the page shown: 18 -> 6, 19 to 22 -> 2 to 5,
// 23 -> 7, any other page the moving map's 1.
int Get_Current_Multimap_Type();

// Page tests on MapSpaceMode.
bool IsMultiMap();              // 1 or 18 to 23
bool IsMultiMapNoMain();        // 18 to 23
bool IsMultiMapCustom();        // 18 or 23
bool IsMultiMapShared();        // 1 or 19 to 22
bool IsMultiMapSharedNoMain();  // 19 to 22

// The layout has gauges (a powered aircraft, or a glide bar, vario bar or thermal
// bar configured); the last frame drew some.
bool HaveGauges();
extern std::atomic<bool> HaveGaugesDrawn;

// The flags of the current page.
bool IsMultimapTerrain();
bool IsMultimapTopology();
bool IsMultimapAirspace();
bool IsMultimapWaypoints();
bool IsMultimapOverlaysText();
// False whenever the layout has no gauges.
bool IsMultimapOverlaysGauges();
bool IsMultimapOverlaysAll();
void ToggleMultimapTerrain();
void ToggleMultimapTopology();
void ToggleMultimapAirspace();
void ToggleMultimapWaypoints();
void ToggleMultimapOverlaysText();
void ToggleMultimapOverlaysGauges();
void EnableMultimapTerrain();
void EnableMultimapTopology();
void EnableMultimapAirspace();
void EnableMultimapWaypoints();
void EnableMultimapOverlaysText();
void EnableMultimapOverlaysGauges();
void DisableMultimapTerrain();
void DisableMultimapTopology();
void DisableMultimapAirspace();
void DisableMultimapWaypoints();
void DisableMultimapOverlaysText();
void DisableMultimapOverlaysGauges();
// Steps text and gauges: both -> text -> gauges -> none -> both; only the
// text when the last frame drew no gauges.
void ToggleMultimapOverlays();
// The label mode of the current page: 0 all labels, 1 waypoint labels only,
// 2 topology labels only, 3 none.
short GetMultimap_Labels();
// Inverts the terrain layer of the current page.
void ToggleMultimapTerrain();
void SetMultimap_Labels(short value);
// Inverts that layer of the current page.
void ToggleMultimapTopology();
void ToggleMultimapAirspace();
void ToggleMultimapWaypoints();
// Steps the text and gauges overlays of the current page.
void ToggleMultimapOverlays();
void EnableMultimapWaypoints();
void DisableMultimapWaypoints();
