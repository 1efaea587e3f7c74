#pragma once

// Reads the map set's "topology.tpl" (szMapFile inside _Maps) into the layers
// of TopoStore (navdb/topology/Topology.h), and frees them. Both take
// LockTerrainDataGraphics.
void OpenTopology();
void CloseTopology();
