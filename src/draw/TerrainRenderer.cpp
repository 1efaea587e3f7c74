#include "draw/TerrainRenderer.h"

// No terrain renderer yet.
void CloseTerrainRenderer() {}
