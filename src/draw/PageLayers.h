// What the map layers ask of the current page's layer switches, which the
// page state defines beside the multimap flags (ui/Multimap.cpp).
#pragma once

// The label mode of the current page: 0 all labels, 1 waypoint labels only,
// 2 topology labels only, 3 none.
short GetMultimap_Labels();
// Inverts the terrain layer of the current page.
void ToggleMultimapTerrain();
