// Keys and touch records written into FIFOs that stand in for the devices.
#include "platform/event/EventLoop.h"
#include "platform/event/EventQueue.h"
#include "platform/event/Timer.h"
#include "platform/input/KeyTable.h"
#include "platform/input/MergeMouse.h"
#include "platform/PlatformTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>
#undef KEY_UP
#undef KEY_DOWN

#include <limits>
#include <vector>

namespace {

using zvtest::InputDevicesAt;
using zvtest::TempDir;
using zvtest::Watchdog;

struct Record {
  unsigned short type, code;
  int value;
};

// A FIFO device with its writing end.
class FifoDevice {
public:
  explicit FifoDevice(const std::string& path) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  ~FifoDevice() {
    if (fd_ >= 0) close(fd_);
  }
  const std::string& path() const { return path_; }
  // Opened once the queue holds the reading end.
  void Write(const std::vector<Record>& records) {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd_, 0);
    std::vector<input_event> raw;
    for (const Record& r : records) {
      input_event e{};
      e.type = r.type;
      e.code = r.code;
      e.value = r.value;
      raw.push_back(e);
    }
    WriteBytes(raw.data(), raw.size() * sizeof(input_event));
  }
  void WriteBytes(const void* data, size_t size) {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_EQ(write(fd_, data, size), static_cast<ssize_t>(size));
  }

private:
  std::string path_;
  int fd_ = -1;
};

const Record kSyn{EV_SYN, SYN_REPORT, 0};

class InputDeviceTest : public ::testing::Test {
protected:
  TempDir dir;
  FifoDevice keys{dir.file("event0")};
  FifoDevice touch{dir.file("event1")};
  InputDevicesAt devices{keys.path(), touch.path()};
  EventQueue queue;
  EventLoop loop{queue, nullptr};
  Watchdog watchdog{queue};

  void SetUp() override {
    ASSERT_TRUE(queue.GetInputQueue().IsKeyboardOpen());
    ASSERT_TRUE(queue.GetInputQueue().IsMouseOpen());
    queue.GetInputQueue().SetScreenSize(600, 800);
    queue.GetInputQueue().SetMouseRotation(DisplayOrientation_t::LANDSCAPE);
  }

  Event Next() {
    Event e;
    EXPECT_TRUE(loop.Get(e));
    return e;
  }
  // The next n events as (type, x, y).
  void ExpectMouse(std::initializer_list<std::tuple<Event::Type, int, int>> expected) {
    for (const auto& [type, x, y] : expected) {
      Event e = Next();
      EXPECT_EQ(e.type, type);
      EXPECT_EQ(e.point, (RasterPoint{x, y})) << "event type " << e.type;
    }
  }
  // A key record as a marker: the next event must be it, so nothing of the
  // pointer is pending before it.
  void ExpectNothingPending() {
    keys.Write({{EV_KEY, 30, 1}, kSyn});
    Event e = Next();
    EXPECT_EQ(e.type, Event::KEY_DOWN);
    EXPECT_EQ(e.param, unsigned('A'));
  }
};

TEST_F(InputDeviceTest, KeysArriveTranslatedWithAutoRepeat) {
  keys.Write({{EV_KEY, 102, 1}, kSyn, {EV_KEY, 102, 2}, kSyn, {EV_KEY, 102, 0}, kSyn, {EV_KEY, 28, 1}, kSyn});
  const std::vector<std::pair<Event::Type, unsigned>> expected = {
      {Event::KEY_DOWN, 139u}, {Event::KEY_DOWN, 139u}, {Event::KEY_UP, 139u}, {Event::KEY_DOWN, 28u}};
  for (const auto& [type, key] : expected) {
    Event e = Next();
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.param, key);
  }
}

TEST_F(InputDeviceTest, TouchPressMoveAndReleaseOfSlotZero) {
  touch.Write({{EV_ABS, ABS_MT_TRACKING_ID, 7}, {EV_ABS, ABS_MT_POSITION_X, 100}, {EV_ABS, ABS_MT_POSITION_Y, 200},
               {EV_KEY, BTN_TOUCH, 1}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 100, 200}, {Event::MOUSE_DOWN, 100, 200}});
  // Only x moves: y stays.
  touch.Write({{EV_ABS, ABS_MT_POSITION_X, 150}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 150, 200}});
  // A second finger moves nothing.
  touch.Write({{EV_ABS, ABS_MT_SLOT, 1}, {EV_ABS, ABS_MT_TRACKING_ID, 8}, {EV_ABS, ABS_MT_POSITION_X, 500},
               {EV_ABS, ABS_MT_POSITION_Y, 700}, kSyn, {EV_ABS, ABS_MT_SLOT, 0}, kSyn});
  ExpectNothingPending();
  // A lift reported twice (tracking id and BTN_TOUCH) is one release, at the
  // last reported place; the lift's own coordinates are dropped.
  touch.Write({{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_ABS, ABS_MT_POSITION_X, 300}, {EV_KEY, BTN_TOUCH, 0}, kSyn});
  ExpectMouse({{Event::MOUSE_UP, 150, 200}});
  // A repeated "no contact" is not a tap.
  touch.Write({{EV_ABS, ABS_MT_TRACKING_ID, -1}, kSyn});
  ExpectNothingPending();
}

TEST_F(InputDeviceTest, LiftByTrackingIdAloneReleases) {
  touch.Write({{EV_ABS, ABS_MT_TRACKING_ID, 3}, {EV_ABS, ABS_MT_POSITION_X, 10}, {EV_ABS, ABS_MT_POSITION_Y, 20}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 10, 20}, {Event::MOUSE_DOWN, 10, 20}});
  touch.Write({{EV_ABS, ABS_MT_TRACKING_ID, -1}, kSyn});
  ExpectMouse({{Event::MOUSE_UP, 10, 20}});
}

TEST_F(InputDeviceTest, TapInOneReportPressesAndReleasesAtThePreviousPlace) {
  touch.Write({{EV_ABS, ABS_X, 40}, {EV_ABS, ABS_Y, 50}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 40, 50}});
  touch.Write({{EV_ABS, ABS_X, 400}, {EV_ABS, ABS_Y, 500}, {EV_KEY, BTN_TOUCH, 1}, {EV_KEY, BTN_TOUCH, 0}, kSyn});
  ExpectMouse({{Event::MOUSE_DOWN, 40, 50}, {Event::MOUSE_UP, 40, 50}});
}

// Reports that pile up before the loop reads them: every press and release
// is reported in order, each at its own place.
TEST_F(InputDeviceTest, TapsArrivingFasterThanReadAreAllReported) {
  touch.Write({{EV_KEY, BTN_TOUCH, 1}, {EV_ABS, ABS_X, 100}, {EV_ABS, ABS_Y, 200}, kSyn,
               {EV_KEY, BTN_TOUCH, 0}, kSyn,
               {EV_KEY, BTN_TOUCH, 1}, {EV_ABS, ABS_X, 300}, {EV_ABS, ABS_Y, 500}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 100, 200},
               {Event::MOUSE_DOWN, 100, 200},
               {Event::MOUSE_UP, 100, 200},
               {Event::MOUSE_MOTION, 300, 500},
               {Event::MOUSE_DOWN, 300, 500}});
  ExpectNothingPending();
  // A release and the next press, read together after the first press.
  touch.Write({{EV_KEY, BTN_TOUCH, 0}, kSyn, {EV_KEY, BTN_TOUCH, 1}, {EV_ABS, ABS_X, 50}, kSyn});
  ExpectMouse({{Event::MOUSE_UP, 300, 500}, {Event::MOUSE_MOTION, 50, 500}, {Event::MOUSE_DOWN, 50, 500}});
  ExpectNothingPending();
}

TEST_F(InputDeviceTest, RotationAppliesToAbsoluteAndRelativeMoves) {
  // The default orientation swaps the axes and inverts x.
  queue.GetInputQueue().SetMouseRotation(DisplayOrientation_t::DEFAULT);
  touch.Write({{EV_ABS, ABS_X, 100}, {EV_ABS, ABS_Y, 200}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 400, 100}});
  // Raw x + 10 is screen y + 10 in this orientation, as an absolute move of
  // the same amount would be.
  touch.Write({{EV_REL, REL_X, 10}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 400, 110}});
  touch.Write({{EV_REL, REL_Y, 10}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 390, 110}});
}

TEST_F(InputDeviceTest, CoordinatesStopAtTheScreenEdges) {
  queue.GetInputQueue().SetMouseRotation(DisplayOrientation_t::REVERSE_LANDSCAPE);
  // Inverted raw 0 lies one past the last column and row.
  touch.Write({{EV_ABS, ABS_X, 0}, {EV_ABS, ABS_Y, 0}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 599, 799}});
  // Inverted raw values beyond the screen would go below 0.
  touch.Write({{EV_ABS, ABS_X, 5000}, {EV_ABS, ABS_Y, 5000}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 0, 0}});
  queue.GetInputQueue().SetMouseRotation(DisplayOrientation_t::LANDSCAPE);
  // Already at the top left corner: a move further out stays there.
  touch.Write({{EV_REL, REL_X, -10000}, {EV_REL, REL_Y, -1}, kSyn});
  ExpectNothingPending();
  touch.Write({{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 5, 0}});
}

TEST_F(InputDeviceTest, WheelStepsAreReportedTogether) {
  touch.Write({{EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL, 2}, kSyn});
  Event e = Next();
  EXPECT_EQ(e.type, Event::MOUSE_WHEEL);
  EXPECT_EQ(static_cast<int>(e.param), 3);
}

// Absurd relative values in one report, or in reports that arrive before
// the pointer is read, add up without overflowing.
TEST_F(InputDeviceTest, AbsurdRelativeValuesSaturate) {
  constexpr int kBig = std::numeric_limits<int>::max();
  touch.Write({{EV_REL, REL_X, kBig}, {EV_REL, REL_X, kBig}, {EV_REL, REL_Y, -kBig - 1},
               {EV_REL, REL_Y, -kBig - 1}, kSyn});
  ExpectMouse({{Event::MOUSE_MOTION, 599, 0}});
  touch.Write({{EV_REL, REL_WHEEL, kBig}, {EV_REL, REL_WHEEL, kBig}, kSyn,
               {EV_REL, REL_WHEEL, kBig}, kSyn});
  Event e = Next();
  EXPECT_EQ(e.type, Event::MOUSE_WHEEL);
  EXPECT_EQ(static_cast<int>(e.param), kBig);
}

TEST_F(InputDeviceTest, ARecordSplitBetweenTwoWritesIsReadWhole) {
  input_event records[2]{};
  records[0].type = EV_KEY;
  records[0].code = 48;
  records[0].value = 1;
  records[1].type = EV_SYN;
  const char* bytes = reinterpret_cast<const char*>(records);
  const size_t half = sizeof(input_event) / 2;
  touch.WriteBytes(bytes, half);
  // The partial record is kept until its rest arrives.
  keys.Write({{EV_KEY, 46, 1}, kSyn});
  Event first = Next();
  EXPECT_EQ(first.param, unsigned('C'));
  touch.WriteBytes(bytes + half, sizeof(records) - half);
  Event second = Next();
  EXPECT_EQ(second.type, Event::KEY_DOWN);
  EXPECT_EQ(second.param, unsigned('B'));
}

TEST(InputEventQueue, ADeviceThatEndsIsClosedInsteadOfSpinningTheLoop) {
  TempDir dir;
  const std::string path = dir.file("recorded");
  std::vector<input_event> raw(2);
  raw[0].type = EV_KEY;
  raw[0].code = 37;
  raw[0].value = 1;
  raw[1].type = EV_SYN;
  zvtest::WriteWholeFile(path, std::string(reinterpret_cast<const char*>(raw.data()), raw.size() * sizeof(input_event)));
  InputDevicesAt devices(path, "");
  EventQueue queue;
  event_queue = &queue;
  Watchdog watchdog(queue);
  EventLoop loop(queue, nullptr);
  Event e;
  ASSERT_TRUE(loop.Get(e));
  EXPECT_EQ(e.param, unsigned('K'));
  EXPECT_TRUE(queue.GetInputQueue().IsKeyboardOpen());
  class Once : public Timer {
  public:
    void OnTimer() override { Cancel(); }
  } sentinel;
  sentinel.Schedule(0);
  ASSERT_TRUE(loop.Get(e));  // the poll that finds the end
  EXPECT_EQ(e.type, Event::TIMER);
  EXPECT_FALSE(queue.GetInputQueue().IsKeyboardOpen());
  sentinel.Cancel();
  event_queue = nullptr;
}

TEST(InputEventQueue, MissingDevicesStayClosed) {
  TempDir dir;
  InputDevicesAt devices(dir.file("none0"), "");
  EventQueue queue;
  EXPECT_FALSE(queue.GetInputQueue().IsKeyboardOpen());
  EXPECT_FALSE(queue.GetInputQueue().IsMouseOpen());
}

TEST(KeyTable, HomeDigitsAndLettersTranslateOtherCodesPass) {
  const std::pair<unsigned, unsigned> cases[] = {{102, 139}, {11, '0'}, {2, '1'}, {10, '9'}, {30, 'A'},
                                                 {44, 'Z'},  {16, 'Q'}, {28, 28},  {1, 1},    {116, 116},
                                                 {57, ' '},  {51, ','}, {52, '.'}, {53, '/'}, {54, 42}};
  for (const auto& [linux_code, key] : cases) EXPECT_EQ(TranslateKeyCode(linux_code), key) << linux_code;
}

TEST(MergeMouse, ResizeCentresThePointerAndUnknownAxesDoNotMove) {
  MergeMouse m;
  m.MoveAbsolute(10, 10);
  EXPECT_EQ(m.Generate().type, Event::NOP);  // no screen size yet
  m.SetScreenSize(600, 800);
  EXPECT_EQ(m.GetPosition(), (RasterPoint{300, 400}));
  m.SetScreenSize(480, 800);
  EXPECT_EQ(m.GetPosition(), (RasterPoint{240, 400}));
}

}  // namespace
