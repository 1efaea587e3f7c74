// Drives a modal dialog from inside its own loop: steps queued as events run
// one after the other (each step's clicks are handled before the next), on a
// main window over an emulated screen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/Language.h"
#include "core/DoInit.h"
#include "lib/Clock.h"
#include "platform/font/FontSet.h"
#include "platform/text/TextTestSupport.h"
#include "ui/dialog/DialogTestSupport.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace zvtest {

// The centre of a window in the coordinates of the top window.
inline RasterPoint Centre(const Window* w) {
  RasterPoint p{w->GetWidth() / 2, w->GetHeight() / 2};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return p;
}

// The rectangle of a control in the coordinates of its form's client area.
inline PixelRect InForm(WindowControl* w, WindowControl* client) {
  PixelRect r = w->GetPositionRect();
  for (WindowControl* p = w->GetParent(); p != nullptr && p != client; p = p->GetParent()) {
    const PixelRect o = p->GetPositionRect();
    r.left += o.left;
    r.right += o.left;
    r.top += o.top;
    r.bottom += o.top;
  }
  return r;
}

inline bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

inline bool Apart(const PixelRect& a, const PixelRect& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// The steps of a test that drive the dialogs from inside their own modal
// loops, over any fixture with a main window (main) and an event queue
// (queue).
template <class Base>
class DialogSteps : public Base {
protected:
  void TearDown() override {
    steps.clear();
    Base::TearDown();
  }
  void Then(std::function<void()> step) {
    if (steps.empty()) this->queue->Push(Event(RunNext, this));
    steps.push_back(std::move(step));
  }
  void Click(const char* name) {
    Then([this, name] {
      WindowControl* b = Form()->FindByName(name);
      ASSERT_NE(b, nullptr) << name;
      const RasterPoint p = Centre(b);
      this->queue->Push(Event(Event::MOUSE_DOWN, p));
      this->queue->Push(Event(Event::MOUSE_UP, p));
    });
  }
  void Key(unsigned key) {
    Then([this, key] { this->queue->PushKeyPress(key); });
  }
  static void RunNext(void* self) {
    auto* test = static_cast<DialogSteps*>(self);
    if (test->steps.empty()) return;
    std::function<void()> step = std::move(test->steps.front());
    test->steps.pop_front();
    const int me = ++test->runs;
    step();
    if (test->handedOver == me) return;  // the step queued the next itself
    if (!test->steps.empty()) test->queue->Push(Event(RunNext, test));
  }
  // Called by a step that opens another modal dialog: the next steps run
  // inside that dialog's loop.
  void HandOver() {
    handedOver = runs;
    this->queue->Push(Event(RunNext, this));
  }
  // The dialog in front (the newest).
  WndForm* Form() { return this->main->dialogs.empty() ? nullptr : this->main->dialogs.front(); }
  WndProperty* Property(const char* name) { return dynamic_cast<WndProperty*>(Form()->FindByName(name)); }

  std::deque<std::function<void()>> steps;
  int runs = 0, handedOver = 0;
};

// A dialog test with a main window of its own.
struct MainWindowTest : DialogTest {
  std::unique_ptr<SingleWindow> main;
};

// Fonts, English texts, a manual clock and answered message boxes.
class ScriptedDialogTest : public DialogSteps<MainWindowTest> {
protected:
  void SetUp() override {
    DialogSteps::SetUp();
    SetMessageBoxAnswerer(RecordBox);
    installed = std::make_unique<ClockInstalled>(clock);
    InitFonts();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    const tagLOGFONT map = Request(14), bold = Request(14, 700), title = Request(12, 700);
    MapWindowFont.Create(&map);
    MapWindowBoldFont.Create(&bold);
    TitleWindowFont.Create(&title);
    savedLandscape = ScreenLandscape;
  }
  void TearDown() override {
    ScreenLandscape = savedLandscape;
    SetFormsMainWindow(nullptr);
    main.reset();
    MapWindowFont.Release();
    MapWindowBoldFont.Release();
    TitleWindowFont.Release();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    installed.reset();
    DialogSteps::TearDown();
  }

  void OpenScreen(unsigned w, unsigned h) {
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(w, h, true));
    SetFormsMainWindow(main.get());
    ScreenLandscape = w > h;
  }
  // The screen as it is now against its reference image (rewritten with
  // ZV_UPDATE_DIALOG_REFERENCES=1).
  void ExpectScreen(const std::string& reference) {
    main->Invalidate();
    main->Refresh();
    ExpectReferenceImage(NewestUpdate(dir.path()), "dialogs/" + reference);
  }

  zv::ManualClock clock;
  std::unique_ptr<ClockInstalled> installed;
  bool savedLandscape = false;
};

}  // namespace zvtest
