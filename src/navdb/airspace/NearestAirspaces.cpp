/*
 * Holds the single definition of the table the header declares.
 */
#include "navdb/airspace/NearestAirspaces.h"

ZVAirspace_Nearest_Item ZVAirspaces[MAXNEARAIRSPACES];
