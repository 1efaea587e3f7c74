// Terrain and pressure look-ups for the airspace limits.
#include "navdb/airspace/Airspace.h"

#include "lib/math/Atmosphere.h"

double AirspaceFlightLevelAltitude(double fl) { return QNEAltitudeToQNHAltitude(fl * 100 / AIRSPACE_FT_PER_M); }

// Stand-in until the terrain model is built: no height known.
double AirspaceTerrainHeight(double /*latitude*/, double /*longitude*/) { return 0; }
