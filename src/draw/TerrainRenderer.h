#pragma once

// Frees the terrain shading renderer; it is rebuilt when next drawn.
void CloseTerrainRenderer();
