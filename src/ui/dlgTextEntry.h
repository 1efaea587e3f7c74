// The on-screen keyboards: a text keyboard that can help type a waypoint
// name, and a numeric pad.
#pragma once

#include <cstddef>
#include <vector>

class WndProperty;

// Edits text in place (width: its room, at most 40 with the terminator);
// the text typed is kept whatever ends the form. Answers the waypoint of
// the last name search (-1 before any).
int dlgTextEntryShowModal(char* text, int width, bool wpnames);
// The numeric pad: the first key typed replaces the whole text.
void dlgNumEntryShowModal(char* text, int width, bool wpnames);
// The keyboard of the property's field; false when the field has none.
bool dlgKeyboard(WndProperty* property);

// The name search behind the waypoint-name help: the waypoints (after the
// reserved ones) whose name holds the typed text, compared as upper-case
// characters; the best match (earliest position, then earliest waypoint);
// the characters that may follow (0 for the end of a name), at most 60.
struct WaypointNameSearch {
  int count = 0;
  int bestIndex = -1;
  int bestOffset = 999;
  std::vector<unsigned> next;
};
WaypointNameSearch SearchWaypointNames(const char* typed);
// The keyboard's upper case: ä ö ü become Ä Ö Ü, blank and "_" become "_",
// the rest as towupper for ASCII.
unsigned KeyboardToUpper(unsigned ch);
