// Registers the 41 drivers in the order the configuration lists them.
#pragma once

// Empties the register first; true when all 41 were taken.
bool RegisterAllDevices();
