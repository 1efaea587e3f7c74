#pragma once

// Opens the topology of the map file's configuration, and closes it.
void OpenTopology();
void CloseTopology();
