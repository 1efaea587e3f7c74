// Per-page layer choices of the multimaps (index 1 is the moving map).
#pragma once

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
// Nothing to do on this platform.
void UpdateMultimapOrient();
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
// True on the multimap pages without the moving map (18 to 23).
bool IsMultiMapNoMain();
