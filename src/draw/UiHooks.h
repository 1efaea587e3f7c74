// What the map display asks of the dialog engine above it, which defines these
// (ui/DrawHooks.cpp): draw includes nothing of ui.
#pragma once

// Switches the input-event mode (InputEvents::setMode), as the pan mode does.
void DrawSetInputMode(const char* mode);
// A glide-computer message on the screen for ms milliseconds
// (Message::AddMessage of type MSG_GLIDECOMPUTER).
void DrawGlideComputerMessage(unsigned ms, const char* text);
// The type of the map's mode group, ModeType[0].
short DrawMapModeType();
// Shows a page of a mode group (SetModeType).
void DrawSetModeType(short modeindex, short modetype);
