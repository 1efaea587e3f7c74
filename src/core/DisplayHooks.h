// What the application core asks of the map display above it, which defines
// these (draw/CoreHooks.cpp): core includes nothing of draw.
#pragma once

// The start values of the display's globals (trail drift off, the multimap
// flags and modes), set with the core's own (Globals_Init, and when the
// program is loaded).
void CoreDisplayStartValues();
// The end of Globals_Init: the zoom takes the mode of the start values.
void CoreDisplayGlobalsInit();
// A language file was loaded: the value titles follow it.
void CoreLanguageLoaded();
