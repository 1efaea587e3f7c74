// The list of map objects near a tapped point. Offers (dlgAddMultiSelectListItem,
// ui/DialogHooks.h) come from any thread under the list's own lock; the
// dialog shows a copy of the rows and empties the list when it ends.
#pragma once

// Opens the dialog of row Index (of the rows shown, or offered so far).
void dlgAddMultiSelectListDetailsDialog(int Index);

// One row, for tests.
struct ListElement {
  char type;   // 1 airspace, 2 waypoint, 6 task point
  void* ptr;   // the airspace (type 1), else null
  int iIdx;    // waypoint index (2) or task slot (6)
  double Dist; // from the tapped point, m
  char Subtype;
};
// The rows offered so far, in list order, as a copy.
int dlgCopyMultiSelectList(ListElement* rows, int size);
