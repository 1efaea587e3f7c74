/*
 * Storage for the nearest-airspace records, which DoAirspaces rewrites from the front.
 */
#include "draw/NearestAirspaces.h"

ZVAirspace_Nearest_Item ZVAirspaces[MAXNEARAIRSPACES];
