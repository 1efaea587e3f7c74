// Least bodies of the nearby-objects list until its dialog is built: the
// rows are only counted, showing empties them.
#include "ui/DialogHooks.h"

namespace {
int rows = 0;
}

int dlgAddMultiSelectListItem(long*, int, char, double) {
  if (rows < 49) ++rows;
  return rows;
}

int dlgGetNoElements() { return rows; }

void dlgMultiSelectListShowModal() { rows = 0; }
