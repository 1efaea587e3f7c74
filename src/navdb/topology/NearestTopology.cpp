#include "navdb/topology/NearestTopology.h"

NearestTopoItem NearestBigCity;
NearestTopoItem NearestCity;
NearestTopoItem NearestSmallCity;
NearestTopoItem NearestWaterArea;
