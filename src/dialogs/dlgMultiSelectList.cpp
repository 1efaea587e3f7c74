// Least bodies of the nearby-objects list until its dialog is built: one row
// per object, at most 49, under the list's own lock (the side views offer
// from the draw thread); showing it empties it, as the dialog's end does.
#include <mutex>

#include "ui/DialogHooks.h"

namespace {

std::mutex listMutex;
struct Row {
  long* object;
  int index;
  char type;
  double distance;
};
constexpr int kMaxRows = 49;
Row rows[kMaxRows];
int count = 0;

}  // namespace

int dlgAddMultiSelectListItem(long* pNew, int Idx, char type, double Distance) {
  std::lock_guard<std::mutex> guard(listMutex);
  for (int i = 0; i < count; ++i)
    if (rows[i].object == pNew && rows[i].index == Idx && rows[i].type == type) return count;
  if (count < kMaxRows) rows[count++] = Row{pNew, Idx, type, Distance};
  return count;
}

int dlgGetNoElements() {
  std::lock_guard<std::mutex> guard(listMutex);
  return count;
}

void dlgMultiSelectListShowModal() {
  std::lock_guard<std::mutex> guard(listMutex);
  count = 0;
}
