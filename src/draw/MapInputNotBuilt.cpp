// Least bodies of the map input's object list and of the multimap layer
// toggles the events call: each logs its call ("... not built: <name>").
#include "core/RuntimeLog.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"

void MapWindow::Event_NearestWaypointDetails(double lon, double lat) {
  StartupStore("... not built: Event_NearestWaypointDetails(%.6f, %.6f)\n", lon, lat);
}

void SetMultimap_Labels(short value) { StartupStore("... not built: SetMultimap_Labels(%d)\n", value); }
void ToggleMultimapTopology() { StartupStore("... not built: ToggleMultimapTopology()\n"); }
void ToggleMultimapAirspace() { StartupStore("... not built: ToggleMultimapAirspace()\n"); }
void ToggleMultimapWaypoints() { StartupStore("... not built: ToggleMultimapWaypoints()\n"); }
void ToggleMultimapOverlays() { StartupStore("... not built: ToggleMultimapOverlays()\n"); }
void EnableMultimapWaypoints() { StartupStore("... not built: EnableMultimapWaypoints()\n"); }
void DisableMultimapWaypoints() { StartupStore("... not built: DisableMultimapWaypoints()\n"); }
