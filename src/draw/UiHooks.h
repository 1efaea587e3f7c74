// What the map display asks of the dialog engine above it, which defines these
// (ui/DrawHooks.cpp): draw includes nothing of ui.
#pragma once

// Switches the input-event mode (InputEvents::setMode), as the pan mode does.
void DrawSetInputMode(const char* mode);
// A glide-computer message on the screen for ms milliseconds
// (Message::AddMessage of type MSG_GLIDECOMPUTER).
void DrawGlideComputerMessage(unsigned ms, const char* text);
// Queues a glide-computer event (InputEvents::processGlideComputer; the
// queue has its own lock, the event runs on the main thread).
void DrawQueueGlideComputerEvent(int gce);
// Opens the details of a waypoint (kind 0), thermal (1) or FLARM slot (2)
// (InputEvents::processPopupDetails, queued for the main thread).
void DrawPopupDetails(int kind, int index);
// Shows the multimap configuration: IsMultimapConfigShown and the input
// mode "MMCONF", posted to the main thread (setMode is the main thread's).
void DrawShowMultimapConfig();
// Offers an object to the map object list (dlgAddMultiSelectListItem, under
// the list's own lock); returns the row count.
int DrawAddMultiSelectItem(void* object, int index, char type, double distance);
