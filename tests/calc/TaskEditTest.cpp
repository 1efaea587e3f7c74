// The task edits: tables over the shapes of task they meet (empty, full,
// one short of full, a waypoint twice), the declaration question, and that
// no data lock is held while the pilot is asked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "TaskTestSupport.h"
#include "calc/task/StartPointRotation.h"
#include "calc/task/TaskEdit.h"
#include "core/GlobalsState.h"
#include "core/MessageBox.h"
#include "core/MsgToken.h"
#include "core/Settings.h"
#include "logger/Logger.h"

namespace {

using zvtest::FlightComputerTest;

// What the message boxes were asked and answer.
struct Boxes {
  std::vector<std::string> captions;
  int answer = IdYes;
  // While a box is open: a second thread takes the flight data lock and
  // then the task lock, and this thread (as the modal loop's timer does)
  // the flight data lock. Both would block, or the order check abort, if
  // the asking operation held the task lock.
  bool probeLocks = false;
  bool locksFree = true;
};
Boxes boxes;

bool OtherThreadTakesBothLocks() {
  auto done = std::async(std::launch::async, [] {
    LockFlightData();
    LockTaskData();
    UnlockTaskData();
    UnlockFlightData();
  });
  return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

int Answer(const char*, const char* caption, MsgType_t) {
  boxes.captions.emplace_back(caption ? caption : "");
  if (boxes.probeLocks) {
    if (!OtherThreadTakesBothLocks()) boxes.locksFree = false;
    LockFlightData();
    UnlockFlightData();
  }
  return boxes.answer;
}

class TaskEditTest : public FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(DeclaredToDevice);
    saved_.Save(TaskModified);
    saved_.Save(TargetModified);
    saved_.Save(PanTaskEdit);
    saved_.Save(EnableMultipleStartPoints);
    saved_.Save(SectorRadius);
    saved_.Save(SectorType);
    DeclaredToDevice = false;
    PanTaskEdit = -1;
    SectorType = 0;
    SectorRadius = 1500;
    boxes = Boxes{};
    SetMessageBoxAnswerer(Answer);
    for (int i = 0; i < MAXTASKPOINTS + 2; ++i) {
      wp_.push_back(AddPoint(("P" + std::to_string(i)).c_str(), 50 + i * 0.01, 6 + (i % 7) * 0.02, 200));
    }
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    FlightComputerTest::TearDown();
  }

  // A task of the first n waypoints (slots 0 to n-1), each with radius 700.
  void MakeTask(int n, int active = 0) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < MAXTASKPOINTS + 1; ++k) {
      ResetTaskWpt(Task[k]);
      if (k < n) {
        Task[k].Index = wp_[k];
        Task[k].AATCircleRadius = 700;
      }
    }
    ActiveTaskPoint = active;
    TaskModified = TargetModified = false;
  }
  // The task as the numbers of its waypoints (P<i> is i), up to the first gap.
  std::vector<int> Points() const {
    std::vector<int> out;
    for (int k = 0; k < MAXTASKPOINTS && Task[k].Index >= 0; ++k) out.push_back(Task[k].Index - wp_[0]);
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }
  static std::vector<int> With(std::vector<int> v, size_t at, int value) {
    v.insert(v.begin() + static_cast<long>(at), value);
    return v;
  }

  std::vector<int> wp_;
};

TEST_F(TaskEditTest, InsertWaypointOverTheShapesOfTask) {
  const int kNew = MAXTASKPOINTS + 1;  // P51, in no task below
  struct Case {
    const char* what;
    int points, active;
    unsigned short append;
    std::vector<int> after;
    int activeAfter;
    bool full;
  };
  const Case cases[] = {
      {"empty task: the start", 0, -1, 2, {kNew}, 0, false},
      {"empty task, insert mode", 0, -1, 0, {kNew}, 0, false},
      {"full task refused", 50, 3, 0, Range(0, 50), 3, true},
      {"full task refused append", 50, 0, 2, Range(0, 50), 0, true},
      {"49 points: append fills slot 49", 49, 0, 2, With(Range(0, 49), 49, kNew), 0, false},
      {"before the finish of start-finish", 2, 0, 1, {0, kNew, 1}, 0, false},
      {"before the finish when it is active", 3, 2, 1, {0, 1, kNew, 2}, 2, false},
      {"before the active point", 3, 1, 0, {0, kNew, 1, 2}, 1, false},
      {"append after the finish", 3, 1, 2, {0, 1, 2, kNew}, 1, false},
      {"active past the last point: before-last does nothing", 3, 5, 1, {0, 1, 2}, 5, false},
      {"active point 48 of 49: append refused", 49, 48, 2, Range(0, 49), 48, false},
      {"unknown mode", 3, 0, 7, {0, 1, 2}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTask(c.points, c.active);
    boxes.captions.clear();
    InsertWaypoint(wp_[kNew], c.append);
    EXPECT_EQ(Points(), c.after);
    EXPECT_EQ(ActiveTaskPoint, c.activeAfter);
    EXPECT_TRUE(TaskModified && TargetModified);
    ASSERT_EQ(boxes.captions.size(), c.full ? 1u : 0u);
    if (c.full) {
      EXPECT_EQ(boxes.captions[0], MsgToken(357));
    }
    EXPECT_LT(Task[MAXTASKPOINTS].Index, 0) << "nothing written past slot 49";
  }
}

// A cancelled selection (-1) or a waypoint no longer in the list inserts or
// replaces nothing: an empty slot would cut the task there.
TEST_F(TaskEditTest, NoWaypointIsNeverPutIntoTheTask) {
  for (int index : {-1, 100000}) {
    SCOPED_TRACE(index);
    MakeTask(3, 1);
    InsertWaypoint(index, 0);
    InsertWaypoint(index, 2);
    ReplaceWaypoint(index);
    EXPECT_EQ(Points(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(boxes.captions.empty());
  }
}

TEST_F(TaskEditTest, InsertedPointHasTheDefaultSector) {
  MakeTask(2);
  Task[1].AATTargetLocked = true;
  InsertWaypoint(wp_[20], 1);
  ASSERT_EQ(Points(), (std::vector<int>{0, 20, 1}));
  EXPECT_EQ(Task[1].AATCircleRadius, 1500);
  EXPECT_FALSE(Task[1].AATTargetLocked);
  // The finish took its whole record along.
  EXPECT_EQ(Task[2].AATCircleRadius, 700);
  EXPECT_TRUE(Task[2].AATTargetLocked);
}

TEST_F(TaskEditTest, RemoveWaypointFindsTheRightPoint) {
  struct Case {
    const char* what;
    std::vector<int> task;
    int active, remove;
    int answer;
    std::vector<int> after;
    int activeAfter;
    int questions;
  };
  const Case cases[] = {
      {"twice: the one at or after the active point", {0, 5, 2, 5, 4}, 2, 5, IdYes, {0, 5, 2, 4}, 2, 0},
      {"behind the active point: it moves back", {0, 1, 2, 3}, 2, 1, IdYes, {0, 2, 3}, 1, 0},
      {"the active finish: the one before is active", {0, 1, 2}, 2, 2, IdYes, {0, 1}, 1, 0},
      {"the only point: no active point", {7}, 0, 7, IdYes, {}, -1, 0},
      {"not in the task, yes: the active point goes", {0, 1, 2}, 1, 9, IdYes, {0, 2}, 1, 1},
      {"not in the task, no: nothing", {0, 1, 2}, 1, 9, IdNo, {0, 1, 2}, 1, 1},
      {"no active point: nothing asked", {0, 1, 2}, -1, 1, IdYes, {0, 1, 2}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTask(0, c.active);
    for (size_t k = 0; k < c.task.size(); ++k) Task[k].Index = wp_[c.task[k]];
    boxes.captions.clear();
    boxes.answer = c.answer;
    RemoveWaypoint(wp_[c.remove]);
    EXPECT_EQ(Points(), c.after);
    EXPECT_EQ(ActiveTaskPoint, c.activeAfter);
    EXPECT_EQ(boxes.captions.size(), static_cast<size_t>(c.questions));
    if (c.questions) {
      EXPECT_EQ(boxes.captions[0], MsgToken(550));
    }
  }
}

TEST_F(TaskEditTest, RemoveTaskPointSwapAndReplace) {
  MakeTask(4, 1);
  EXPECT_FALSE(RemoveTaskPoint(-1));
  EXPECT_FALSE(RemoveTaskPoint(MAXTASKPOINTS));
  EXPECT_FALSE(RemoveTaskPoint(10)) << "an empty slot";
  EXPECT_EQ(Points(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(RemoveTaskPoint(0));
  EXPECT_EQ(Points(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ActiveTaskPoint, 1) << "the caller moves the active point";

  SwapWaypoint(2);  // the finish has no successor
  EXPECT_EQ(Points(), (std::vector<int>{1, 2, 3}));
  SwapWaypoint(MAXTASKPOINTS - 1);
  SwapWaypoint(-1);
  EXPECT_EQ(Points(), (std::vector<int>{1, 2, 3}));
  Task[1].AATCircleRadius = 4000;
  SwapWaypoint(1);
  EXPECT_EQ(Points(), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(Task[2].AATCircleRadius, 4000) << "the record travels with the point";

  // The point being moved on the map before the active one.
  PanTaskEdit = 2;
  ReplaceWaypoint(wp_[30]);
  EXPECT_EQ(Points(), (std::vector<int>{1, 3, 30}));
  EXPECT_EQ(Task[2].AATCircleRadius, 4000) << "its sector stays";
  PanTaskEdit = -1;
  ReplaceWaypoint(wp_[31]);
  EXPECT_EQ(Points(), (std::vector<int>{1, 31, 30}));
  ActiveTaskPoint = -1;
  ReplaceWaypoint(wp_[32]);
  EXPECT_EQ(Points(), (std::vector<int>{32, 31, 30}));
  EXPECT_EQ(ActiveTaskPoint, 0);
  EXPECT_EQ(Task[0].AATCircleRadius, 1500) << "slot 0 was reset";
}

TEST_F(TaskEditTest, RefusedDeclarationChangesNothing) {
  DeclaredToDevice = true;
  boxes.answer = IdNo;
  MakeTask(3, 1);
  const std::vector<int> before = Points();
  InsertWaypoint(wp_[20], 0);
  EXPECT_FALSE(RemoveTaskPoint(1));
  RemoveWaypoint(wp_[1]);
  ReplaceWaypoint(wp_[20]);
  SwapWaypoint(0);
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(ActiveTaskPoint, 1);
  EXPECT_FALSE(TaskModified || TargetModified);
  EXPECT_EQ(boxes.captions.size(), 5u);
  EXPECT_TRUE(DeclaredToDevice);
  // Agreeing drops the declaration once; the next edit asks nothing.
  boxes.answer = IdYes;
  SwapWaypoint(2);
  SwapWaypoint(2);
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(boxes.captions.size(), 6u);
  EXPECT_FALSE(DeclaredToDevice);
}

// The declaration question, the task-full box and the remove question are
// asked with no data lock held.
TEST_F(TaskEditTest, NoDataLockIsHeldWhileThePilotIsAsked) {
  boxes.probeLocks = true;
  boxes.answer = IdYes;
  DeclaredToDevice = true;
  MakeTask(3, 1);
  InsertWaypoint(wp_[20], 0);
  DeclaredToDevice = true;
  RemoveWaypoint(wp_[40]);
  MakeTask(50, 1);
  InsertWaypoint(wp_[51], 2);
  EXPECT_EQ(boxes.captions.size(), 4u);
  EXPECT_TRUE(boxes.locksFree);
}

TEST_F(TaskEditTest, AdjustAATTargetsQueriesAndSets) {
  MakeTask(5, 0);
  for (int k = 0; k < 5; ++k) Task[k].AATTargetOffsetRadius = 0.5;
  // A query changes nothing and answers the mean.
  EXPECT_DOUBLE_EQ(AdjustAATTargets(2), 0.5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Task[k].AATTargetOffsetRadius, 0.5);
  EXPECT_DOUBLE_EQ(AdjustAATTargets(0), 0.75);
  // The turnpoints with a successor; the start and the finish keep theirs.
  const double expected[] = {0.5, 0, 0, 0, 0.5};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Task[k].AATTargetOffsetRadius, expected[k]) << k;

  // A locked target keeps its offset and counts in no mean; one beyond
  // the range is held to it.
  Task[2].AATTargetLocked = true;
  Task[2].AATTargetOffsetRadius = 0.9;
  Task[3].AATTargetOffsetRadius = 3;
  EXPECT_DOUBLE_EQ(AdjustAATTargets(2), 0.5);
  EXPECT_EQ(Task[3].AATTargetOffsetRadius, 1);
  EXPECT_DOUBLE_EQ(AdjustAATTargets(-0.4), 0.75);
  EXPECT_EQ(Task[2].AATTargetOffsetRadius, 0.9);
  EXPECT_EQ(Task[3].AATTargetOffsetRadius, -0.4);
  // No number is refused (a query).
  EXPECT_DOUBLE_EQ(AdjustAATTargets(std::nan("")), -0.4);
  EXPECT_EQ(Task[1].AATTargetOffsetRadius, -0.4);
  // Past the last area target.
  ActiveTaskPoint = 49;
  EXPECT_EQ(AdjustAATTargets(0.3), 0.5);
  EXPECT_EQ(AdjustAATTargets(2), 0);
}

TEST_F(TaskEditTest, RotationStepsOverGapsAndSwitchedOffSlots) {
  EnableMultipleStartPoints = true;
  MakeTask(3, 0);
  // Slot 1 switched off, slot 2 empty, slot 4 a waypoint no longer there.
  const int index[] = {wp_[10], wp_[11], -1, wp_[13], 5000, wp_[15]};
  const bool active[] = {true, false, true, true, true, true};
  for (int i = 0; i < 6; ++i) {
    StartPoints[i].Index = index[i];
    StartPoints[i].Active = active[i];
  }
  // The start is none of them: the first usable.
  const int expected[] = {10, 13, 15, 10, 13};
  for (int e : expected) {
    RotateStartPoints();
    EXPECT_EQ(Task[0].Index, wp_[e]);
  }
  ActiveTaskPoint = 1;
  RotateStartPoints();
  EXPECT_EQ(Task[0].Index, wp_[13]) << "only at the start";
}

}  // namespace
