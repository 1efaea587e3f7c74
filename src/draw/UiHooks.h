// What the map display asks of the dialog engine above it, which defines these
// (ui/DrawHooks.cpp): draw includes nothing of ui.
#pragma once

#include <cstddef>

// Switches the input-event mode (InputEvents::setMode), as the pan mode does.
void DrawSetInputMode(const char* mode);
// A glide-computer message on the screen for ms milliseconds
// (Message::AddMessage of type MSG_GLIDECOMPUTER).
void DrawGlideComputerMessage(unsigned ms, const char* text);
// The type of the map's mode group, ModeType[0].
short DrawMapModeType();
// Shows a page of a mode group (SetModeType).
void DrawSetModeType(short modeindex, short modetype);
// The current mode group (ModeIndex of the page engine) and its page type
// (ModeType[ModeIndex], -1 when the group is outside 0 to 4).
short DrawModeIndex();
short DrawModeType();
// Asks the main thread to show page type modetype of group modeindex
// (SetModeType is the main thread's: the page switch is posted).
void DrawPostModeType(short modeindex, short modetype);
// Opens the details of a waypoint (kind 0), thermal (1) or FLARM slot (2)
// (InputEvents::processPopupDetails, queued for the main thread).
void DrawPopupDetails(int kind, int index);
// The secondary target's header and name (GetOvertargetName).
void DrawOvertargetName(char* buffer, size_t size);
// Queues a glide-computer event (InputEvents::processGlideComputer; the
// queue has its own lock, the event runs on the main thread).
void DrawQueueGlideComputerEvent(int gce);
// Shows the multimap configuration: IsMultimapConfigShown and the input
// mode "MMCONF", posted to the main thread (setMode is the main thread's).
void DrawShowMultimapConfig();
// Offers an object to the map object list (dlgAddMultiSelectListItem, under
// the list's own lock); returns the row count.
int DrawAddMultiSelectItem(void* object, int index, char type, double distance);
