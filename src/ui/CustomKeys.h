// The custom keys: the actions bound to the map's corners and long presses.
#pragma once

// Fills the custom keys' labels from their configured actions.
void InitCustomKeys();
// Runs a custom key: keys 0 to 6 are the places, 1000 and above the action
// key - 1000. False when nothing was done.
bool CustomKeyHandler(int key);
