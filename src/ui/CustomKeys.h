// The custom keys: the actions bound to the map's corners and long presses.
#pragma once

// Fills the custom keys' labels from their configured actions.
void InitCustomKeys();
