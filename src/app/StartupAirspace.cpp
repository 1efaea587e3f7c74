// The airspace steps of start-up and shutdown in a unit of their own: the
// airspace and waypoint headers both name an enumerator RESTRICT.
#include "app/StartupSteps.h"

#include "navdb/airspace/AirspaceManager.h"

void StartupReadAirspaces() {
  CAirspaceManager::Instance().ReadAirspaces();
  CAirspaceManager::Instance().SortAirspaces();
}

void ShutdownCloseAirspaces() { CAirspaceManager::Instance().CloseAirspaces(); }
