// Registers the drivers in the order the configuration lists them.
#pragma once

// Empties the register first; true when every driver was taken.
bool RegisterAllDevices();
// How many drivers RegisterAllDevices registers.
int RegisteredDriverCount();
