// The on-screen message queue under a manual clock: what shows together,
// when each goes, the history, a dialog holding the queue back, other
// threads adding.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/GlobalsState.h"
#include "lib/Clock.h"
#include "platform/window/TopWindow.h"
#include "ui/Message.h"
#include "ui/WindowControl.h"

namespace {

// Drives the message queue without real waiting: the fixture installs a manual clock, and each
// Tick moves it 500 ms and then calls Render, which updates what is shown. Tests add messages,
// tick, and compare the shown text, the waiting list and the history. The queue is reached through
// static calls and so shared by the tests, which is why it is cleared both before and after each
// one.
class MessageQueue : public ::testing::Test {
protected:
  void SetUp() override {
    zv::SetClockSource(&clock);
    running = GlobalRunning.load();
    GlobalRunning = true;
    main.size = {600, 800};
    SetFormsMainWindow(&main);
    Message::Clear();
    Message::Initialize(PixelRect{0, 0, 600, 800});
  }
  void TearDown() override {
    Message::Destroy();
    Message::Clear();
    SetFormsMainWindow(nullptr);
    GlobalRunning = running;
    // The clock is a member of the fixture, so the clock source must stop pointing at it before
    // the fixture goes.
    zv::SetClockSource(nullptr);
  }
  // One timer tick of 500 ms.
  void Tick() {
    clock.AdvanceMS(500);
    Message::Render();
  }

  zv::ManualClock clock;
  SingleWindow main;
  bool running = false;
};

TEST_F(MessageQueue, MessagesOfOneTickShowTogetherAndGoEachInItsTime) {
  // Counted from the start, these two first show at 0.5 s and last to 2.0 s; "third" shows at 1.0
  // s and lasts to 4.0 s. A message still shows at its exact end and goes at the tick after, here
  // 2.5 s.
  Message::AddMessage(1500, MSG_AIRSPACE, "first");
  Message::AddMessage(1500, MSG_AIRSPACE, "second");
  Tick();
  EXPECT_EQ(Message::ShownText(), "first\r\nsecond");
  EXPECT_TRUE(Message::Window().IsVisible());
  Message::AddMessage(3000, MSG_COMMS, "third");
  Tick();
  EXPECT_EQ(Message::ShownText(), "first\r\nsecond\r\nthird");
  Tick();
  Tick();  // 1.5 s after the first showing: still the last instant
  EXPECT_EQ(Message::ShownText(), "first\r\nsecond\r\nthird");
  Tick();
  EXPECT_EQ(Message::ShownText(), "third");
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_EQ(Message::ShownText(), "");
  EXPECT_FALSE(Message::Window().IsVisible());
  EXPECT_EQ(Message::History().size(), 3u);
  EXPECT_EQ(Message::History().front().text, "third");  // most recent first
}

TEST_F(MessageQueue, ADialogHoldsTheQueueBackAndItsTimeStartsAfter) {
  {
    // Holds rendering back until the closing brace. The ten ticks make 5 s, far more than the
    // message's 1.5 s, so it could not show afterwards if its time ran from when it was added.
    Message::ScopeBlockRender block;
    Message::AddMessage(1500, MSG_USERINTERFACE, "later");
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(Message::ShownText(), "");
  }
  Tick();
  EXPECT_EQ(Message::ShownText(), "later");
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(Message::ShownText(), "later");
}

TEST_F(MessageQueue, ATapDismissesEveryMessageShown) {
  Message::AddMessage(5000, MSG_AIRSPACE, "one");
  Message::AddMessage(5000, MSG_ALARM, "two");
  Tick();
  // Both messages have 5 s to run, so their going within one tick can only come from the tap.
  EXPECT_TRUE(const_cast<WndMessage&>(Message::Window()).OnLButtonUp({1, 1}));
  EXPECT_EQ(Message::Waiting().size(), 0u);
  Tick();
  EXPECT_FALSE(Message::Window().IsVisible());
  EXPECT_EQ(Message::History().size(), 2u);
  EXPECT_FALSE(Message::Acknowledge(MSG_ALARM));
}

TEST_F(MessageQueue, TheHistoryKeepsTwentyAndRepeatCallsTheLastBack) {
  Message::Repeat(0);  // an empty history: nothing
  EXPECT_TRUE(Message::Waiting().empty());
  for (int i = 0; i < 25; ++i) Message::AddMessage(500, MSG_AIRSPACE, std::to_string(i).c_str());
  Message::AddMessage(500, MSG_UNKNOWN, "never");
  Tick();
  EXPECT_EQ(Message::ShownText().find("never"), std::string::npos);
  // Ten ticks outlast the 500 ms of the messages and give the history time to shed five entries,
  // one a tick, from 25 to 20.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(Message::History().size(), 20u);
  EXPECT_EQ(Message::History().front().text, "24");
  Message::Repeat(0);
  Tick();
  EXPECT_EQ(Message::ShownText(), "24");
}

TEST_F(MessageQueue, OtherThreadsAddWhileTheMainThreadShows) {
  std::thread producer([] {
    for (int i = 0; i < 200; ++i) Message::AddMessage(500, MSG_GLIDECOMPUTER, "calc");
  });
  for (int i = 0; i < 50; ++i) Tick();
  // How the two threads interleave is not fixed, so nothing is checked until the producer has
  // ended and five more ticks have let the last messages run out.
  producer.join();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_TRUE(Message::Waiting().empty());
  // The history sheds one a tick down to its twenty.
  const size_t kept = Message::History().size();
  EXPECT_LE(kept, 200u);
  // One tick for each entry above twenty: with 200 kept, that is 180 ticks.
  for (size_t i = 20; i < kept; ++i) Tick();
  EXPECT_EQ(Message::History().size(), 20u);
}

TEST_F(MessageQueue, ALongJoinedTextStaysWhole) {
  const std::string line(400, 'x');
  for (int i = 0; i < 40; ++i) Message::AddMessage(5000, MSG_AIRSPACE, line.c_str());
  Tick();
  // 40 lines of 400 characters and 39 two-character line breaks between them: 16000 + 78 = 16078.
  EXPECT_EQ(Message::ShownText().size(), 40 * 400 + 39 * 2);
  EXPECT_LE(Message::Window().GetHeight(), 640);  // at most 0.8 of the screen
}

}  // namespace
