// The engine: key and button lookups, modes, chains, the glide-computer
// queue, its pump and the menu time-out.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "InputEventsTestSupport.h"
#include "draw/MapWindow.h"

namespace {

using zvtest::InputEventsTest;

class EngineTest : public InputEventsTest {
protected:
  // Keys: F1 in default sets the trail long, in "X" short; F2 only in
  // default; the buttons of "Menu" and "MTarget" set the trail.
  void SetUp() override {
    InputEventsTest::SetUp();
    UseMenu("ENGINE.TXT",
            "#CLEAR\n"
            "mode=default\ntype=key\ndata=F1\nevent=SnailTrail long\n\n"
            "mode=default\ntype=key\ndata=F2\nevent=SnailTrail full\n\n"
            "mode=X\ntype=key\ndata=F1\nevent=SnailTrail short\n\n"
            "mode=Menu\nlabel=Trail\nlocation=1\nevent=SnailTrail full\n\n"
            "mode=Menu\nlabel=Off\nlocation=16\nevent=SnailTrail off\n\n"
            "mode=MTarget\nlabel=Back\nlocation=9\nevent=Mode default\n\n"
            "mode=MMCONF\nlabel=Conf\nlocation=9\nevent=Mode default\n\n"
            "mode=default\ntype=gce\ndata=TAKEOFF\nevent=StatusMessage gce takeoff\n\n"
            "mode=default\ntype=gce\ndata=LANDING\nevent=StatusMessage gce landing\n\n"
            "mode=default\ntype=gce\ndata=TASK_START\nevent=StatusMessage gce start\n\n");
    Read();
  }
};

TEST_F(EngineTest, KeysFallBackToDefault) {
  TrailActive = 0;
  EXPECT_TRUE(InputEvents::processKey(59));
  EXPECT_EQ(TrailActive, 1);

  InputEvents::setMode("X");
  EXPECT_TRUE(InputEvents::processKey(59));
  EXPECT_EQ(TrailActive, 2);  // the mode's own binding hides the default one
  EXPECT_TRUE(InputEvents::processKey(60));
  EXPECT_EQ(TrailActive, 3);

  // A mode that does not exist: keys still find the default bindings.
  InputEvents::setMode("NoSuchMode");
  TrailActive = 0;
  EXPECT_TRUE(InputEvents::processKey(59));
  EXPECT_EQ(TrailActive, 1);
  EXPECT_FALSE(InputEvents::processKey(65));
}

TEST_F(EngineTest, NothingRunsBeforeNormalOperation) {
  ProgramStarted = psFirstDrawDone;
  TrailActive = 0;
  EXPECT_FALSE(InputEvents::processKey(59));
  InputEvents::setMode("Menu");
  EXPECT_FALSE(InputEvents::processButton(1));
  InputEvents::processGlideComputer(GCE_TAKEOFF);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(TrailActive, 0);
  EXPECT_EQ(LogCount("gce takeoff"), 0);
}

TEST_F(EngineTest, ButtonsOneToSixteenOnly) {
  InputEvents::setMode("Menu");
  TrailActive = 0;
  for (int button : {-1, 0, 17, 1000}) EXPECT_FALSE(InputEvents::processButton(button)) << button;
  EXPECT_EQ(TrailActive, 0);
  EXPECT_TRUE(InputEvents::processButton(1));
  EXPECT_EQ(TrailActive, 3);
  clock.AdvanceMS(1000);
  EXPECT_TRUE(InputEvents::processButton(16));
  EXPECT_EQ(TrailActive, 0);

  // A button in a mode that does not exist runs nothing.
  clock.AdvanceMS(1000);
  InputEvents::setMode("NoSuchMode");
  TrailActive = 2;
  EXPECT_TRUE(InputEvents::processButton(1));
  EXPECT_EQ(TrailActive, 2);
}

TEST_F(EngineTest, FastSecondPressIsDebounced) {
  debounceTimeout = 250;
  InputEvents::setMode("Menu");
  clock.AdvanceMS(1000);
  TrailActive = 0;
  EXPECT_TRUE(InputEvents::processButton(1));
  EXPECT_EQ(TrailActive, 3);
  TrailActive = 0;
  clock.AdvanceMS(100);
  EXPECT_TRUE(InputEvents::processButton(1));  // refused press answers true
  EXPECT_EQ(TrailActive, 0);
  clock.AdvanceMS(200);
  EXPECT_TRUE(InputEvents::processButton(1));
  EXPECT_EQ(TrailActive, 3);
}

TEST_F(EngineTest, TargetAndConfigModesToggleOff) {
  InputEvents::setMode("MTarget");
  EXPECT_STREQ(InputEvents::getMode(), "MTarget");
  InputEvents::setMode("MTarget");
  EXPECT_STREQ(InputEvents::getMode(), "default");

  InputEvents::setMode("Menu");
  InputEvents::setMode("Menu");
  EXPECT_STREQ(InputEvents::getMode(), "Menu");

  InputEvents::IsMultimapConfigShown = true;
  InputEvents::setMode("MMCONF");
  EXPECT_TRUE(InputEvents::IsMultimapConfigShown);
  InputEvents::setMode("MMCONF");
  EXPECT_STREQ(InputEvents::getMode(), "default");
  EXPECT_FALSE(InputEvents::IsMultimapConfigShown);
}

TEST_F(EngineTest, ModeTableIsBounded) {
  const int before = InputEvents::getModeCount();
  for (int i = before; i < InputEvents::MAX_MODE; ++i)
    EXPECT_EQ(InputEvents::mode2int(("M" + std::to_string(i)).c_str(), true), i);
  EXPECT_EQ(InputEvents::mode2int("OneTooMany", true), -1);
  EXPECT_EQ(InputEvents::mode2int(nullptr, true), -1);
  EXPECT_EQ(InputEvents::mode2int("Menu", false), 1);
}

TEST_F(EngineTest, EventTableIsBounded) {
  int last = 0;
  while (InputEvents::getEventsCount() < InputEvents::MAX_EVENTS - 1)
    last = InputEvents::makeEvent(&InputEvents::eventNull, "");
  EXPECT_EQ(last, InputEvents::MAX_EVENTS - 1);
  EXPECT_EQ(InputEvents::makeEvent(&InputEvents::eventNull, ""), 0);
  EXPECT_EQ(InputEvents::getEvent(InputEvents::MAX_EVENTS), nullptr);
  EXPECT_EQ(InputEvents::getEvent(0), nullptr);
}

TEST_F(EngineTest, LabelsOutsideTheTableAreIgnored) {
  InputEvents::makeLabel(-1, "x", 1, 1);
  InputEvents::makeLabel(InputEvents::MAX_MODE, "x", 1, 1);
  InputEvents::makeLabel(1, "x", 0, 1);
  InputEvents::makeLabel(1, "x", 17, 1);
  EXPECT_EQ(InputEvents::getLabel(1, 0), nullptr);
  EXPECT_EQ(InputEvents::getLabel(1, 17), nullptr);
  EXPECT_EQ(InputEvents::getLabel(-1, 1), nullptr);
  EXPECT_STREQ(InputEvents::getLabel(1, 1)->label, "Trail");
}

// Ten events queued from another thread run on the main thread in arrival
// order; an eleventh is dropped.
TEST_F(EngineTest, GlideComputerQueueFromAnotherThread) {
  const int order[11] = {GCE_TAKEOFF,  GCE_LANDING, GCE_TASK_START, GCE_LANDING, GCE_TAKEOFF, GCE_TASK_START,
                         GCE_TAKEOFF,  GCE_LANDING, GCE_TAKEOFF,    GCE_TASK_START, GCE_LANDING};
  std::thread producer([&] {
    for (int gce : order) EXPECT_TRUE(InputEvents::processGlideComputer(gce));
  });
  producer.join();
  int queued[InputEvents::MAX_GCE_QUEUE];
  InputEvents::getGCEQueue(queued);
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i) EXPECT_EQ(queued[i], order[i]);

  InputEvents::DoQueuedEvents();
  const std::string log = zvtest::ReadWholeFile(user.file("RUNTIME.log"));
  const char* names[] = {"gce takeoff", "gce landing", "gce start"};
  size_t pos = 0;
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i) {
    const int which = order[i] == GCE_TAKEOFF ? 0 : order[i] == GCE_LANDING ? 1 : 2;
    pos = log.find(names[which], pos);
    ASSERT_NE(pos, std::string::npos) << "event " << i;
    ++pos;
  }
  EXPECT_EQ(LogCount("gce "), 10);
  InputEvents::getGCEQueue(queued);
  for (int slot : queued) EXPECT_EQ(slot, -1);
}

// A full queue (the main thread held up) gives a task event the slot of the
// oldest flight mode, and a new flight mode the slot of the newest, so the
// mode last run is still the newest; with no such slot the new event is
// dropped, and said.
TEST_F(EngineTest, AFullQueueKeepsTheTaskEventsAndTheNewestMode) {
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i)
    InputEvents::processGlideComputer(i % 2 == 0 ? GCE_TAKEOFF : GCE_FLIGHTMODE_CLIMB);
  InputEvents::processGlideComputer(GCE_TASK_NEXTWAYPOINT);
  InputEvents::processGlideComputer(GCE_FLIGHTMODE_CRUISE);
  int queued[InputEvents::MAX_GCE_QUEUE];
  InputEvents::getGCEQueue(queued);
  const int expected[InputEvents::MAX_GCE_QUEUE] = {
      GCE_TAKEOFF, GCE_TASK_NEXTWAYPOINT, GCE_TAKEOFF, GCE_FLIGHTMODE_CLIMB, GCE_TAKEOFF,
      GCE_FLIGHTMODE_CLIMB, GCE_TAKEOFF, GCE_FLIGHTMODE_CLIMB, GCE_TAKEOFF, GCE_FLIGHTMODE_CRUISE};
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i) EXPECT_EQ(queued[i], expected[i]) << i;
  EXPECT_EQ(LogCount("Glide-computer queue full: event 3 replaced by 13"), 1);
  EXPECT_EQ(LogCount("Glide-computer queue full: event 3 replaced by 4"), 1);

  // Nothing left to give up: the task event is the one dropped.
  InputEvents::DoQueuedEvents();
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i) InputEvents::processGlideComputer(GCE_TAKEOFF);
  InputEvents::processGlideComputer(GCE_TASK_FINISH);
  InputEvents::getGCEQueue(queued);
  for (int slot : queued) EXPECT_EQ(slot, GCE_TAKEOFF);
  EXPECT_EQ(LogCount("Glide-computer queue full: event 15 dropped"), 1);
}

TEST_F(EngineTest, ReadingFreesTheQueue) {
  InputEvents::processGlideComputer(GCE_TAKEOFF);
  Read();
  int queued[InputEvents::MAX_GCE_QUEUE];
  InputEvents::getGCEQueue(queued);
  EXPECT_EQ(queued[0], -1);
}

TEST_F(EngineTest, MenuTimeOut) {
  MenuTimeout_Config = 4;
  InputEvents::setMode("Menu");
  MenuTimeOut = 0;
  for (int tick = 0; tick < 4; ++tick) InputEvents::MenuTimeoutTick();
  EXPECT_STREQ(InputEvents::getMode(), "Menu");
  InputEvents::MenuTimeoutTick();
  EXPECT_STREQ(InputEvents::getMode(), "default");

  // While panning the menu stays open past the time-out; it closes at the
  // next time-out after the pilot's next action.
  InputEvents::setMode("Menu");
  MenuTimeOut = 0;
  MapWindow::mode._mode |= MapWindow::Mode::MODE_SPECIAL_PAN;
  for (int tick = 0; tick < 10; ++tick) InputEvents::MenuTimeoutTick();
  MapWindow::mode._mode &= ~MapWindow::Mode::MODE_SPECIAL_PAN;
  for (int tick = 0; tick < 10; ++tick) InputEvents::MenuTimeoutTick();
  EXPECT_STREQ(InputEvents::getMode(), "Menu");
  clock.AdvanceMS(1000);
  InputEvents::processButton(1);  // an event runs: the count starts again
  EXPECT_EQ(MenuTimeOut, 0);
  for (int tick = 0; tick < 5; ++tick) InputEvents::MenuTimeoutTick();
  EXPECT_STREQ(InputEvents::getMode(), "default");
  MenuTimeout_Config = 32;
}

TEST_F(EngineTest, PopupsRunOnThePump) {
  InputEvents::processPopupDetails(InputEvents::PopupWaypoint, 7);
  SelectedWaypoint = -1;
  LastDoCommon = 5;
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(SelectedWaypoint, 7);
  EXPECT_EQ(LastDoCommon, 0);
  SelectedWaypoint = -1;
}

}  // namespace
