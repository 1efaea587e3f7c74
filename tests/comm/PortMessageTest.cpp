// The ports' message boxes: never shown on the thread that asks for them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "comm/StatusMessage.h"
#include "core/MessageBox.h"
#include "platform/event/EventQueue.h"

namespace {

// Text and caption are copied into strings, so a test can read them after the callback has
// returned; the thread id tells on which thread the box came up.
struct ShownBox {
  std::string text, caption;
  MsgType_t type;
  std::thread::id thread;
};
// Has no lock: the tests look at it only after joining the thread that asked for the boxes.
std::vector<ShownBox> shown;

// Stands in for the real box and answers IdOk at once, so Drain never waits for a user.
int Record(const char* text, const char* caption, MsgType_t type) {
  shown.push_back({text, caption, type, std::this_thread::get_id()});
  return IdOk;
}

class PortMessageTest : public ::testing::Test {
protected:
  EventQueue queue;
  void SetUp() override {
    shown.clear();
    SetMessageBoxAnswerer(Record);
    // With this pointer set, boxes wait in the queue until Drain; the last test runs without the
    // fixture and gets its box at once.
    event_queue = &queue;
  }
  void TearDown() override {
    // Leftover callbacks run while Record and the queue are still in place, so no box leaks into
    // the next test.
    Drain();
    event_queue = nullptr;
    SetMessageBoxAnswerer(nullptr);
  }
  // Runs the queued callbacks as the main loop does.
  void Drain() {
    Event e;
    while (queue.Pop(e))
      if (e.type == Event::CALLBACK && e.callback) e.callback(e.ptr);
  }
};

TEST_F(PortMessageTest, BoxOfAnotherThreadIsShownByTheMainThreadInOrder) {
  std::thread rx([] {
    ComShowMessage("Error", "Failed to start Rx Thread TCPClient");
    ComShowMessage("Warning", "second", mbOkCancel);
  });
  // Only this thread drains the queue, so a ComShowMessage that waited for its answer would hang
  // here.
  rx.join();  // returned without anyone answering
  EXPECT_TRUE(shown.empty());
  Drain();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[0].text, "Failed to start Rx Thread TCPClient");
  EXPECT_EQ(shown[0].type, mbOk);
  EXPECT_EQ(shown[1].text, "second");
  EXPECT_EQ(shown[1].type, mbOkCancel);
  for (const auto& b : shown) EXPECT_EQ(b.thread, std::this_thread::get_id());
}

TEST_F(PortMessageTest, MainThreadCallerDoesNotWaitEither) {
  // The caller may hold the comm lock: the box waits for the loop.
  ComShowMessage("Error", "text");
  EXPECT_TRUE(shown.empty());
  Drain();
  ASSERT_EQ(shown.size(), 1u);
}

TEST_F(PortMessageTest, BoxesWaitingForThePilotAreBounded) {
  std::thread rx([] {
    for (int i = 0; i < 50; ++i) ComShowMessage("Error", std::to_string(i).c_str());
  });
  rx.join();
  Drain();
  // Of 50 requests the first 8 are kept, "0" to "7", and the 42 later ones are dropped; a box
  // already waiting is not pushed out by a newer one.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.front().text, "0");
  EXPECT_EQ(shown.back().text, "7");
  // Shown boxes make room again.
  ComShowMessage("Error", "later");
  Drain();
  EXPECT_EQ(shown.back().text, "later");
}

TEST_F(PortMessageTest, WithoutCaptionNoBox) {
  ComShowMessage(nullptr, "Unable to open port /dev/ttyS0");
  Drain();
  EXPECT_TRUE(shown.empty());
}

TEST(PortMessageNoQueue, WithoutMainLoopTheBoxIsAskedAtOnce) {
  shown.clear();
  SetMessageBoxAnswerer(Record);
  ComShowMessage("Error", "now");
  SetMessageBoxAnswerer(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Error");
}

}  // namespace
