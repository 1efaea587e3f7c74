/*
 * Holds the four nearest-place results and invalidates them for a new search, leaving their old
 * contents in place.
 */
#include "navdb/topology/NearestTopology.h"

NearestTopoItem NearestBigCity;
NearestTopoItem NearestCity;
NearestTopoItem NearestSmallCity;
NearestTopoItem NearestWaterArea;

void ResetNearestTopology() {
  NearestBigCity.Valid = false;
  NearestCity.Valid = false;
  NearestSmallCity.Valid = false;
  NearestWaterArea.Valid = false;
}
