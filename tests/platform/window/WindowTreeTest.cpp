/*
 * Checks how a tree of windows passes on presses, keys, focus, capture, invalidation and painting,
 * and how windows leave the tree again. Probe writes what reaches it to a shared log, so a test
 * can compare both the receiver and the order. Most tests hang probes below Root, which needs no
 * screen and only counts invalidations, while the ScreenWindow tests put a real top window on an
 * emulated framebuffer. Parents and children hold plain pointers to each other, so the tests on
 * destruction check that neither side keeps one to a window that is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/screen/Canvas.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/TopCanvas.h"
#include "platform/window/ContainerWindow.h"
#include "platform/window/TopWindow.h"
#include "platform/screen/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

// A window that records what reaches it and paints itself in one grey.
struct Probe : ContainerWindow {
  bool OnKeyDown(unsigned key) override {
    log->push_back(name + " key " + std::to_string(key));
    return true;
  }
  std::string name;
  // Not owned. The log has to be declared before the windows that write to it, so that it outlives
  // them.
  std::vector<std::string>* log;
  uint8_t grey = 0;
  bool take_press = true;
  Probe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  bool OnMouseDown(int x, int y) override {
    // The children are asked first, so a probe logs only the presses that none of them took, in
    // its own coordinates.
    if (ContainerWindow::OnMouseDown(x, y)) return true;
    log->push_back(name + " down " + std::to_string(x) + "," + std::to_string(y));
    return take_press;
  }
  void OnPaint(Canvas& c) override {
    log->push_back(name + " paint");
    c.Clear(Color(grey, Color::OPAQUE));
    // The base class paints the children, so it has to come after Clear or their pixels would be
    // wiped out.
    ContainerWindow::OnPaint(c);
  }
};

// A root without a screen: invalidations end in a flag.
struct Root : ContainerWindow {
  int invalidations = 0;
  // The base class is not called: the count is where an invalidation ends, and a test reads it to
  // see whether one got this far.
  void Invalidate() override { ++invalidations; }
};

TEST(WindowTree, LaterChildIsBelowAndBringToTopReverses) {
  std::vector<std::string> log;
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  Probe a("a", &log), b("b", &log);
  a.Create(&root, {10, 10, 50, 50});
  b.Create(&root, {10, 10, 50, 50});
  // Both windows cover the same area and a was created first, so it lies on top and gets (20, 30)
  // less (10, 10).
  root.OnMouseDown(20, 30);
  EXPECT_EQ(log, (std::vector<std::string>{"a down 10,20"}));
  log.clear();
  // Four ways follow to let the press through to b: a hidden, a disabled, b raised, and a lowered.
  // After each of the first two, a is restored, so that the next one is tested alone.
  a.Hide();
  root.OnMouseDown(20, 30);
  a.Show();
  a.SetEnabled(false);
  root.OnMouseDown(20, 30);
  a.SetEnabled(true);
  b.BringToTop();
  root.OnMouseDown(20, 30);
  // Raising a first undoes the raise of b, so BringToBottom really has to move it.
  a.BringToTop();
  a.BringToBottom();
  root.OnMouseDown(20, 30);
  EXPECT_EQ(log, (std::vector<std::string>(4, "b down 10,20")));
}

TEST(WindowTree, CaptureGetsPressesOutsideInItsOwnCoordinates) {
  std::vector<std::string> log;
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  Probe panel("panel", &log), button("button", &log), other("other", &log);
  panel.Create(&root, {20, 20, 80, 80});
  button.Create(&panel, {10, 10, 30, 30});
  other.Create(&root, {0, 0, 10, 10});
  button.SetCapture();
  // The capture is noted at each level as the child to follow, which is how the root finds the
  // button without looking at the position.
  EXPECT_EQ(root.capture_child, &panel);
  EXPECT_EQ(panel.capture_child, &button);
  // (5, 5) lies on the window named other, but the capture wins: 5 - 20 - 10 = -25 in the button's
  // coordinates. Negative positions are passed on as they are.
  root.OnMouseDown(5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"button down -25,-25"}));
  // Disabling the capturing window releases the capture.
  button.SetEnabled(false);
  EXPECT_FALSE(button.HasCapture());
  // The whole path must be released: a leftover at the root would still send the next press
  // towards the panel.
  EXPECT_EQ(root.capture_child, nullptr);
  log.clear();
  root.OnMouseDown(5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"other down 5,5"}));
}

TEST(WindowTree, FocusPathAndDestroyingTheFocusedChild) {
  std::vector<std::string> log;
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  Probe form("form", &log), edit("edit", &log), list("list", &log);
  form.Create(&root, {0, 0, 100, 100});
  edit.Create(&form, {0, 0, 10, 10});
  list.Create(&form, {0, 20, 10, 30});
  edit.SetFocus();
  EXPECT_EQ(root.GetFocusedWindow(), &edit);
  // The root knows only its direct child on the way to the focus; GetFocusedWindow follows these
  // links down to the end.
  EXPECT_EQ(root.active_child, &form);
  list.SetFocus();
  EXPECT_FALSE(edit.HasFocus());
  EXPECT_EQ(root.GetFocusedWindow(), &list);
  list.Destroy();
  // The parent must forget a destroyed child, or the walk along the focus path would end in a
  // window that is gone.
  EXPECT_EQ(form.active_child, nullptr);
  EXPECT_EQ(root.GetFocusedWindow(), nullptr);
  // The root has no parent: taking the focus there is safe.
  root.SetFocus();
  EXPECT_EQ(root.GetFocusedWindow(), &root);
}

// A form with a tab stop, a group (a control parent) of two tab stops and a
// last tab stop, in keyboard order; the label takes no focus.
struct Form {
  // The order of these members matters: they are destroyed from last to first, so children go
  // before their parents and the log goes last of all.
  std::vector<std::string> log;
  Root root;
  Probe form{"form", &log}, first{"first", &log}, label{"label", &log}, group{"group", &log}, inner1{"inner1", &log},
      inner2{"inner2", &log}, last{"last", &log};
  Form() {
    WindowStyle stop;
    stop.tab_stop = true;
    WindowStyle parent;
    parent.control_parent = true;
    root.Create(nullptr, {0, 0, 100, 100});
    form.Create(&root, {0, 0, 100, 100}, parent);
    first.Create(&form, {0, 0, 10, 10}, stop);
    // Created without a style, so it is no tab stop and the keyboard search has to step over it.
    label.Create(&form, {0, 10, 10, 20});
    group.Create(&form, {0, 20, 50, 50}, parent);
    inner1.Create(&group, {0, 0, 10, 10}, stop);
    inner2.Create(&group, {0, 10, 10, 20}, stop);
    last.Create(&form, {0, 60, 10, 70}, stop);
  }
};

TEST(WindowTree, KeyboardOrderRunsIntoAndOutOfGroups) {
  Form f;
  // The search goes into the group from either side: first leads to inner1, and last leads back to
  // inner2. Started from the group itself it does not go in, so the next control is last. At both
  // ends it gives null instead of starting over.
  struct Case {
    Window* from;
    Window* next;
    Window* previous;
  } cases[] = {
      {&f.first, &f.inner1, nullptr},    {&f.label, &f.inner1, &f.first},   {&f.inner1, &f.inner2, &f.first},
      {&f.inner2, &f.last, &f.inner1},   {&f.last, nullptr, &f.inner2},     {&f.group, &f.last, &f.first},
  };
  for (const Case& c : cases) {
    // The cast to Probe holds only because each starting window in the table is one; the root
    // could not be added as a row.
    EXPECT_EQ(f.root.FindNextControl(c.from), c.next) << static_cast<Probe*>(c.from)->name;
    EXPECT_EQ(f.root.FindPreviousControl(c.from), c.previous) << static_cast<Probe*>(c.from)->name;
  }
  // Seen from the group, the search ends at its own edge.
  EXPECT_EQ(f.group.FindNextControl(&f.inner2), nullptr);
  // A hidden control is passed over; a window of another tree has no neighbours.
  f.inner2.Hide();
  // With inner2 hidden, inner1 is the last usable stop of its group, so the search has to leave
  // the group.
  EXPECT_EQ(f.root.FindNextControl(&f.inner1), &f.last);
  Root other;
  other.Create(nullptr, {0, 0, 10, 10});
  EXPECT_EQ(other.FindNextControl(&f.first), nullptr);
  EXPECT_EQ(f.root.FindNextControl(&f.root), nullptr);
  EXPECT_EQ(f.root.FindNextControl(nullptr), nullptr);
}

TEST(WindowTree, FocusedWindowReferenceHoldsWhileItsPathDoes) {
  Form f;
  EXPECT_FALSE(f.root.GetFocusedWindowReference().IsDefined());
  f.inner2.SetFocus();
  const WindowReference r = f.root.GetFocusedWindowReference();
  ASSERT_TRUE(r.IsDefined());
  EXPECT_EQ(r.Get(), &f.inner2);
  // Focus moving on does not change what the reference names.
  f.first.SetFocus();
  EXPECT_EQ(r.Get(), &f.inner2);
  // Once a container on the way goes, the window is not found again.
  f.group.Destroy();
  // inner2 itself still exists as a member of the form; only the way to it from the root is
  // broken, and that is enough for null.
  EXPECT_EQ(r.Get(), nullptr);

  // A focused window more than six containers down is not referenced.
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  // The pointers keep each window at a fixed address while the vector grows, which the tree needs
  // because parents and children point at each other.
  std::vector<std::unique_ptr<Probe>> chain;
  ContainerWindow* parent = &root;
  for (int i = 0; i < 8; ++i) {
    chain.push_back(std::make_unique<Probe>("level" + std::to_string(i), &f.log));
    chain.back()->Create(parent, {0, 0, 50, 50});
    parent = chain.back().get();
  }
  chain[6]->SetFocus();  // six containers above it below the root
  EXPECT_EQ(root.GetFocusedWindowReference().Get(), chain[6].get());
  // chain[7] has seven containers between itself and the root, one more than a reference can hold.
  // The result is an undefined reference, not one to a window nearer the root.
  chain[7]->SetFocus();
  EXPECT_FALSE(root.GetFocusedWindowReference().IsDefined());
  while (!chain.empty()) chain.pop_back();  // the innermost goes first
}

TEST(WindowTree, InvalidatingACoveredChildDoesNotReachTheTop) {
  std::vector<std::string> log;
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  Probe cover("cover", &log), below("below", &log);
  cover.Create(&root, {0, 0, 60, 60});
  below.Create(&root, {10, 10, 50, 50});
  // Creating the windows may have counted already, so only the change from here on matters. The
  // count is read again after Hide for the same reason.
  const int before = root.invalidations;
  below.Invalidate();
  // cover was created first and so lies above; it contains all of below, so nothing visible would
  // change.
  EXPECT_EQ(root.invalidations, before);
  cover.Hide();
  const int hidden = root.invalidations;
  below.Invalidate();
  EXPECT_EQ(root.invalidations, hidden + 1);
}

TEST(WindowTree, ClearingChildrenEndsWithAZeroWidthChild) {
  std::vector<std::string> log;
  Root root;
  root.Create(nullptr, {0, 0, 100, 100});
  Probe flat("flat", &log), normal("normal", &log);
  flat.Create(&root, {5, 5, 5, 50});  // 0 pixels wide: never "exists"
  normal.Create(&root, {0, 0, 10, 10});
  // Emptying the list must not depend on whether a child exists: flat is in the list although it
  // never did, and it has to be unlinked like the others.
  root.Destroy();
  EXPECT_TRUE(root.children.IsEmpty());
  EXPECT_FALSE(normal.IsDefined());
  EXPECT_EQ(flat.parent, nullptr);
}

// A window created 0 pixels wide never exists, but it joined its parent's
// list all the same: destroyed or deleted, it must leave it, or the parent
// later reaches a window that is gone.
TEST(WindowTree, AZeroWidthChildLeavesItsParentWhenDestroyedOrDeleted) {
  // Destroy leaves the object alive and the destructor does not, so the two ways out of the
  // parent's list are tried one after the other.
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "destroyed");
    std::vector<std::string> log;
    Root root;
    root.Create(nullptr, {0, 0, 100, 100});
    auto flat = std::make_unique<Probe>("flat", &log);
    flat->Create(&root, {5, 5, 5, 50});
    // Without this the later checks would pass for a window that never joined the list.
    ASSERT_TRUE(root.children.Contains(*flat));
    if (deleted) flat.reset();
    else flat->Destroy();
    EXPECT_TRUE(root.children.IsEmpty());
    // Only the destroyed window can still be looked at; in the deleted case the pointer is null.
    if (flat) {
      EXPECT_EQ(flat->parent, nullptr);
    }
    root.Destroy();
  }
}

TEST(WindowTree, AZeroWidthContainerReleasesItsChildrenWhenDeleted) {
  // Without a parent there is no list for the container to leave, but its child must be released
  // all the same.
  for (bool parented : {true, false}) {
    SCOPED_TRACE(parented ? "in a parent" : "at the top");
    std::vector<std::string> log;
    Root root;
    root.Create(nullptr, {0, 0, 100, 100});
    Probe child("child", &log);
    auto flat = std::make_unique<Probe>("flat", &log);
    flat->Create(parented ? &root : nullptr, {5, 5, 5, 50});
    child.Create(flat.get(), {0, 0, 10, 10});
    // Deleted while the child is still attached. The child lives on and would use its parent
    // pointer later, so the container has to clear it.
    flat.reset();
    EXPECT_TRUE(root.children.IsEmpty());
    EXPECT_EQ(child.parent, nullptr) << "the child must not point at the gone container";
  }
}

TEST(WindowTree, FullCoverHidesEveryChildBelowFromPainting) {
  std::vector<std::string> log;
  // The fill of 7 is a grey no window here uses, so a pixel left unpainted would differ from the
  // expected values.
  std::vector<uint8_t> px(40 * 40, 7);
  Canvas canvas(WritableImageBuffer{px.data(), 40, 40, 40});
  Root root;
  root.Create(nullptr, {0, 0, 40, 40});
  Probe back("back", &log), full("full", &log), top("top", &log);
  back.Create(&root, {0, 0, 40, 40});
  // It reaches past the root on every side, so it covers the whole visible area and back need not
  // be painted at all.
  full.Create(&root, {-5, -5, 50, 50});
  top.Create(&root, {10, 10, 20, 20});
  // Children were added at the back: bring them to the order top, full, back.
  top.BringToTop();
  // Creation gave back, full, top; raising top makes it top, back, full, and this call makes it
  // top, full, back.
  back.BringToBottom();
  full.grey = 100;
  top.grey = 200;
  root.children.Paint(canvas);
  // Painting runs from the lowest window that can be seen upwards, so top comes last and keeps its
  // pixels.
  EXPECT_EQ(log, (std::vector<std::string>{"full paint", "top paint"}));
  EXPECT_EQ(px[15 * 40 + 15], 200);
  EXPECT_EQ(px[0], 100);
  // (9, 9) is the pixel just outside the corner of top at (10, 10), so it shows the grey of full.
  EXPECT_EQ(px[9 * 40 + 9], 100);
}

// The main window on an emulated screen in a temporary folder.
struct ScreenWindow : ::testing::Test {
  zvtest::TempDir dir;
  std::unique_ptr<EmulatedFramebuffer> Device(unsigned w = 40, unsigned h = 30) {
    return zvtest::EmulatedScreen(dir.path(), w, h);
  }
};

TEST_F(ScreenWindow, TopWindowTakesTheFramebufferSizeAndBlanksAtTheEnd) {
  SingleWindow top;
  auto dev = Device(40, 30);
  // Create takes over the device, so this pointer is kept to look at it and is used only up to
  // Destroy.
  EmulatedFramebuffer* fb = dev.get();
  top.Create(std::move(dev));
  ASSERT_TRUE(top.IsDefined());
  EXPECT_EQ(top.GetSize(), (PixelSize{40, 30}));
  EXPECT_TRUE(top.screen->enable_dither);
  top.Refresh();
  const size_t pictures = fb->Pictures().size();
  EXPECT_EQ(pictures, 1u);
  top.Refresh();  // nothing invalidated: no update
  EXPECT_EQ(fb->Pictures().size(), 1u);
  top.Destroy();
  EXPECT_EQ(top.screen, nullptr);
  // The exit sequence: a black update, a wait, then white.
  const std::string log = zvtest::ReadWholeFile(dir.file("updates.log"));
  // The one effective Refresh was update 1, so black is 2 and white is 3. A fourth would mean that
  // the idle Refresh or the exit had updated the screen once too often.
  EXPECT_NE(log.find("update 3 marker 3"), std::string::npos);
  EXPECT_EQ(log.find("update 4"), std::string::npos);
}

TEST_F(ScreenWindow, WithoutAScreenTheWindowIsNotCreated) {
  ScreenSettings s = zvtest::EmulatedScreenSettings(dir.path(), 40, 30);
  // No file can be created below /proc, so opening the device fails whatever rights the test runs
  // with.
  s.video_memory = "/proc/none/fb0.raw";
  // Catching stderr keeps the expected error message out of the test output; the text itself is
  // not checked.
  testing::internal::CaptureStderr();
  TopWindow top;
  top.Create(std::make_unique<EmulatedFramebuffer>(s));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(top.IsDefined());
  EXPECT_EQ(top.screen, nullptr);
  top.RunEventLoop();  // returns at once
}

TEST_F(ScreenWindow, ModalFilterDropsPointerEventsOutsideTheDialog) {
  std::vector<std::string> log;
  SingleWindow top;
  top.Create(Device(100, 100));
  Probe map("map", &log), dialog("dialog", &log);
  map.Create(&top, {0, 0, 100, 100});
  dialog.Create(&top, {20, 20, 60, 60});
  // The dialog was created second and so lies below the map; it has to be raised for the press at
  // (30, 30) to reach it.
  dialog.BringToTop();
  EXPECT_FALSE(top.FilterEvent(Event(Event::MOUSE_DOWN, RasterPoint{5, 5}), &dialog));
  EXPECT_TRUE(top.FilterEvent(Event(Event::MOUSE_DOWN, RasterPoint{30, 30}), &dialog));
  // A wheel event passes although (5, 5) is outside the dialog, and so do keys; presses and
  // releases there are dropped.
  EXPECT_TRUE(top.FilterEvent(Event(Event::MOUSE_WHEEL, RasterPoint{5, 5}), &dialog));
  EXPECT_TRUE(top.FilterEvent(Event(Event::KEY_DOWN, 13u), &dialog));
  // Without a child under the point the event is dropped too.
  map.Hide();
  EXPECT_FALSE(top.FilterEvent(Event(Event::MOUSE_UP, RasterPoint{5, 5}), &dialog));
}

TEST_F(ScreenWindow, PressesAndDoubleClicksRouteThroughTheTree) {
  std::vector<std::string> log;
  SingleWindow top;
  top.Create(Device(100, 100));
  Probe button("button", &log);
  button.Create(&top, {10, 10, 30, 30});
  zv::ManualClock clock;
  // Set before the first press, so that both presses are timed by the same clock and exactly 700
  // ms lie between them.
  zv::SetClockSource(&clock);
  top.OnEvent(Event(Event::MOUSE_DOWN, RasterPoint{15, 15}));
  clock.AdvanceMS(700);
  top.OnEvent(Event(Event::MOUSE_DOWN, RasterPoint{16, 16}));  // double: a press without double_clicks
  // The clock is a local object, so the global source must let go of it before the test ends.
  zv::SetClockSource(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"button down 5,5", "button down 6,6"}));
}

TEST_F(ScreenWindow, KeysGoToTheFocusedWindowElseToTheTop) {
  std::vector<std::string> log;
  struct Top : SingleWindow {
    std::vector<std::string>* log;
    bool OnKeyDown(unsigned key) override {
      log->push_back("top key " + std::to_string(key));
      return true;
    }
  } top;
  top.log = &log;
  top.Create(Device(50, 50));
  Probe edit("edit", &log);
  edit.Create(&top, {0, 0, 10, 10});
  // Nothing has the focus yet, so the key stays with the top window; after SetFocus the next one
  // goes to edit alone.
  top.OnEvent(Event(Event::KEY_DOWN, 13u));
  edit.SetFocus();
  top.OnEvent(Event(Event::KEY_DOWN, 27u));
  EXPECT_EQ(log, (std::vector<std::string>{"top key 13", "edit key 27"}));
}

TEST_F(ScreenWindow, RotationResizesTheTopWindowOnce) {
  struct Top : SingleWindow {
    std::vector<PixelSize> sizes;
    void OnResize(PixelSize s) override {
      sizes.push_back(s);
      // The base class still has to see the new size; the override only records it.
      SingleWindow::OnResize(s);
    }
  } top;
  auto dev = Device(40, 30);
  EmulatedFramebuffer* fb = dev.get();
  top.Create(std::move(dev));
  fb->Rotate(30, 40);
  // Cleared by hand, so the check at the end shows that the resize itself asks for a repaint.
  top.invalidated = false;
  top.CheckResize();
  // The second call finds the size unchanged and must not resize again. The recorded sizes are
  // therefore one from Create and one from the rotation.
  top.CheckResize();
  EXPECT_EQ(top.sizes, (std::vector<PixelSize>{{40, 30}, {30, 40}}));
  EXPECT_EQ(top.GetSize(), (PixelSize{30, 40}));
  EXPECT_TRUE(top.invalidated);
}

}  // namespace
