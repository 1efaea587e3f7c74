// The core's tests run with the shipped English texts loaded, as the program
// does from start-up on.
#pragma once

// Loads the English texts of the build's system data directory.
void LoadShippedEnglish();
