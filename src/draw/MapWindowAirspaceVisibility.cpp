// The airspaces' part of the far-visibility scan (the airspace and waypoint
// headers cannot meet in one file: both name a RESTRICT).
#include "draw/MapWindow.h"
#include "navdb/airspace/AirspaceManager.h"

void MapWindow::SetAirspaceFarVisible(const rectObj& box) { CAirspaceManager::Instance().SetFarVisible(box); }
