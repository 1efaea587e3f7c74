/*
 * Replaces the loaded airspaces with a fresh read and sorts the result.
 */
#include "app/SettingsReloads.h"
#include "navdb/airspace/AirspaceManager.h"

void ReloadAirspaceFiles() {
  CAirspaceManager& airspaces = CAirspaceManager::Instance();
  airspaces.CloseAirspaces();
  airspaces.ReadAirspaces();
  airspaces.SortAirspaces();
}
