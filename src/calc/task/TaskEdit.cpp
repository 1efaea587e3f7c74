/*
 * Changes the points of the global task in place, moving each entry of Task together with its
 * entry of TaskStats. The edits that change points first ask CalcCheckDeclaration, with no lock
 * held, then take LockTaskData, mark the task as modified and change the slots. RefreshTask
 * follows while the lock is still held, except on a few early returns. The filled slots are meant
 * to run from 0 without a gap, because an empty slot ends the task. The target adjustment stands
 * apart: it asks nothing, marks nothing and leaves the refresh to its caller.
 */
#include "calc/task/TaskEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskLinks.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/MsgToken.h"

namespace {

constexpr int kLast = MAXTASKPOINTS - 1;

void MarkModified() {
  TaskModified = true;
  TargetModified = true;
}

// Under LockTaskData: slot i (filled) goes, the later points close up.
void RemoveSlot(int i) {
  // Upwards, so that each slot is read before it is overwritten. The last slot has no successor
  // and must be reset, or a full task would end with its last point twice.
  for (int j = i; j < kLast; ++j) {
    Task[j] = Task[j + 1];
    TaskStats[j] = TaskStats[j + 1];
  }
  ResetTaskWaypoint(kLast);
}

// Under LockTaskData: the active point goes; when its slot is empty after it
// (it was the finish) the point before becomes the active one.
void RemoveActive() {
  if (ActiveTaskPoint < 0 || ActiveTaskPoint > kLast) return;
  // The successor slides into the active slot and so becomes active without a change of number.
  // Removing the only point leaves -1, no active point.
  if (ValidTaskPoint(ActiveTaskPoint)) RemoveSlot(ActiveTaskPoint);
  if (!ValidTaskPoint(ActiveTaskPoint)) --ActiveTaskPoint;
}

// The slot after the last point (0 for an empty task).
int EndOfTask() {
  int n = 0;
  while (n < MAXTASKPOINTS && ValidTaskPoint(n)) ++n;
  return n;
}

// Takes and releases the lock by itself, so that the declaration question that follows is asked
// without it.
bool IsWaypoint(int index) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  return ValidWayPoint(index);
}

// The reset keeps the new point from inheriting what the slot held before; ReplaceWaypoint writes
// only Index because there the sector has to stay.
void PutInto(int slot, int index) {
  ResetTaskWaypoint(slot);
  Task[slot].Index = index;
}

}  // namespace

void InsertWaypoint(int index, unsigned short append) {
  // No waypoint (a cancelled selection) would leave a gap that cuts the task.
  if (!IsWaypoint(index) || !CalcCheckDeclaration()) return;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    MarkModified();
    if (ActiveTaskPoint < 0 || !ValidTaskPoint(0)) {
      ActiveTaskPoint = 0;
      PutInto(0, index);
      return;
    }
    if (!ValidTaskPoint(kLast)) {
      // Never past the end of the task: a gap would cut the task there.
      const int k = std::min(std::max(ActiveTaskPoint, 0), EndOfTask());
      switch (append) {
        case 0:
          // From the top down, so that no point is overwritten before it is copied. With points in
          // 0 to 4 and k = 2, slots 4, 3 and 2 move to 5, 4 and 3, and slot 2 is free.
          for (int j = kLast - 1; j >= k; --j) {
            Task[j + 1] = Task[j];
            TaskStats[j + 1] = TaskStats[j];
          }
          PutInto(k, index);
          ActiveTaskPoint = k;
          break;
        case 1:
          if (k > kLast - 2) break;
          for (int i = k; i < kLast; ++i) {
            // A filled slot before an empty one is the last point. With points in 0 to 3, the one
            // in 3 moves to 4 and the new one takes 3.
            if (ValidTaskPoint(i) && !ValidTaskPoint(i + 1)) {
              Task[i + 1] = Task[i];
              TaskStats[i + 1] = TaskStats[i];
              PutInto(i, index);
              break;
            }
          }
          break;
        case 2:
          if (k > kLast - 2) break;
          for (int i = k + 1; i <= kLast; ++i) {
            if (!ValidTaskPoint(i)) {
              PutInto(i, index);
              break;
            }
          }
          break;
        default:
          break;
      }
      RefreshTask();
      return;
    }
  }
  // The task is full: told with no lock held.
  MessageBoxX(MsgToken(727), MsgToken(357), mbOk);
}

bool RemoveTaskPoint(int index) {
  if (index < 0 || index > kLast) return false;
  if (!CalcCheckDeclaration()) return false;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  MarkModified();
  if (Task[index].Index < 0) return false;
  RemoveSlot(index);
  RefreshTask();
  return true;
}

void RemoveWaypoint(int index) {
  if (!CalcCheckDeclaration()) return;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (ActiveTaskPoint < 0) return;
    MarkModified();
    const int active = std::min(ActiveTaskPoint, kLast);
    for (int i = active; i <= kLast; ++i) {
      // The test for a negative index keeps it from matching empty slots, whose Index is negative
      // too.
      if (Task[i].Index != index || index < 0) continue;
      RemoveSlot(i);
      // True only when the removed point was both active and last; a later point's removal leaves
      // the active slot filled.
      if (!ValidTaskPoint(ActiveTaskPoint)) --ActiveTaskPoint;
      RefreshTask();
      return;
    }
    for (int i = active - 1; i >= 0; --i) {
      if (Task[i].Index != index || index < 0) continue;
      RemoveSlot(i);
      // The active point has moved down one slot with the others: active 4 becomes 3 when slot 2
      // goes.
      --ActiveTaskPoint;
      RefreshTask();
      return;
    }
  }
  char text[100];
  std::snprintf(text, sizeof(text), "%s\n%s", MsgToken(169), MsgToken(551));
  const bool yes = MessageBoxX(text, MsgToken(550), mbYesNo) == IdYes;
  // The lock was free during the question, so RemoveActive works on the active point as it is now
  // and checks its range again.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (yes) RemoveActive();
  RefreshTask();
}

void ReplaceWaypoint(int index) {
  if (!IsWaypoint(index) || !CalcCheckDeclaration()) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  int slot = ValidTaskPoint(PanTaskEdit) ? PanTaskEdit : ActiveTaskPoint;
  MarkModified();
  if (slot < 0 || slot > kLast) {
    ActiveTaskPoint = 0;
    slot = 0;
    ResetTaskWaypoint(0);
  }
  Task[slot].Index = index;
  RefreshTask();
}

void SwapWaypoint(int index) {
  if (!CalcCheckDeclaration()) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  MarkModified();
  if (index < 0 || index > kLast - 2) return;
  if (ValidTaskPoint(index) && ValidTaskPoint(index + 1)) {
    // ActiveTaskPoint keeps its number, so when one of the two slots is active, the other waypoint
    // becomes the active one.
    std::swap(Task[index], Task[index + 1]);
    std::swap(TaskStats[index], TaskStats[index + 1]);
  }
  RefreshTask();
}

double AdjustAATTargets(double desired) {
  // No number is taken as a query: it would be stored in every target.
  const bool query = !(std::fabs(desired) <= 1);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  // The start has no area target to move; the test of slot i + 1 below leaves out the finish in
  // the same way.
  const int first = std::max(ActiveTaskPoint, 1);
  if (first > kLast - 1) return query ? 0 : 0.5;
  double sum = 0;
  int count = 0;
  for (int i = first; i < kLast; ++i) {
    if (!ValidTaskPoint(i) || !ValidTaskPoint(i + 1) || Task[i].AATTargetLocked) continue;
    double& offset = Task[i].AATTargetOffsetRadius;
    // A reference into the task, so the limited value is stored, on a query too.
    offset = std::isnan(offset) ? 0 : std::clamp(offset, -1.0, 1.0);
    sum += Task[i].AATTargetOffsetRadius;
    ++count;
  }
  const double mean = count > 0 ? sum / count : 0;
  if (query) return mean;
  for (int i = first; i < kLast; ++i) {
    if (!ValidTaskPoint(i) || !ValidTaskPoint(i + 1) || Task[i].AATTargetLocked) continue;
    Task[i].AATTargetOffsetRadius = desired;
  }
  // Maps -1..1 to 0..1: old offsets of 0.2 and 0.6 have the mean 0.4 and give 0.7.
  return (mean + 1) / 2;
}
