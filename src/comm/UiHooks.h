// What instrument communication asks of the dialog engine, which defines
// these (comm includes nothing of ui).
#pragma once

// Queues the glide-computer event of traffic appearing (true) or gone.
void CommFlarmTrafficEvent(bool traffic);
// Queues the glide-computer event of a port restart.
void CommPortRestartEvent();
// Asks the map for a fast redraw.
void CommFullScreen();
// The progress dialog of a declaration.
void CommShowProgress(const char* text);
void CommCloseProgress();
// The page shown in the map's place (MapSpaceMode).
short CommDisplayPage();
// The type of the page on screen, ModeType[ModeIndex] (any thread).
short CommScreenModeType();
