#include "core/MessageBox.h"

#include <cstring>

#include "core/Language.h"
#include "ui/AppHooks.h"
#include "core/RuntimeLog.h"
#include "platform/event/EventQueue.h"
#include "platform/font/FontSet.h"
#include "platform/window/TopWindow.h"
#include "ui/WndForm.h"

namespace {

MessageBoxAnswerer answerer = nullptr;

struct ButtonSpec {
  const char* name;
  unsigned token;  // 0: the caption "OK"
  int result;
};

// The form's own tag marks that a button answered: the modal result 3 of a
// closed form would otherwise read as IdYes.
constexpr int kAnswered = 1;

void Answer(WndForm* form, int result) {
  form->SetTag(kAnswered);
  form->SetModalResult(result);
}

void OnButtonClick(WndButton* button) {
  if (WndForm* form = button->GetParentWndForm()) Answer(form, button->GetTag());
}

// The button Escape stands for: the first "CANCEL", else the first "OK".
WindowControl* CancelButton(WndForm* form) {
  WindowControl* c = form->FindByName("CANCEL");
  return c != nullptr ? c : form->FindByName("OK");
}

int FormKeyDown(WndForm* form, unsigned key) {
  WindowControl* answer = nullptr;
  if (key == dlgkey::Escape || key == dlgkey::Power) answer = CancelButton(form);
  else if (key == dlgkey::Return) answer = form->FindByName("OK");
  if (answer == nullptr) return 0;
  Answer(form, answer->GetTag());
  return 1;
}

int ButtonsOf(MsgType_t type, ButtonSpec (&b)[3]) {
  switch (type) {
    case mbOk: b[0] = {"OK", 0, IdOk}; return 1;
    case mbOkCancel: b[0] = {"OK", 0, IdOk}; b[1] = {"CANCEL", 161, IdCancel}; return 2;
    case mbYesNo: b[0] = {"OK", 827, IdYes}; b[1] = {"CANCEL", 890, IdNo}; return 2;
    case mbYesNoCancel:
      b[0] = {"OK", 827, IdYes}; b[1] = {"CANCEL", 890, IdNo}; b[2] = {"CANCEL", 161, IdCancel};
      return 3;
    case mbAbortRetryIgnore:
      b[0] = {"OK", 566, IdRetry}; b[1] = {"CANCEL", 47, IdAbort}; b[2] = {"", 349, IdIgnore};
      return 3;
    case mbRetryCancel: b[0] = {"OK", 566, IdRetry}; b[1] = {"CANCEL", 161, IdCancel}; return 2;
  }
  return 0;
}

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer a) { answerer = a; }

int MessageBoxX(const char* text, const char* caption, MsgType_t type, bool wfullscreen) {
  if (answerer != nullptr) return answerer(text, caption, type);
  ButtonSpec specs[3];
  const int n = ButtonsOf(type, specs);
  // Boxes are shown by the main thread's loop only; without it nobody can
  // answer: the text goes to the run-time log and the first button stands,
  // as the callers were written for before boxes could be shown.
  if (event_queue == nullptr || !event_queue->IsMainThread()) {
    StartupStore(". Message box not shown (%s): %s", caption != nullptr ? caption : "",
                 text != nullptr ? text : "");
    return n > 0 ? specs[0].result : 0;
  }

  SingleWindow* main = FormsMainWindow();
  const PixelSize screen = main != nullptr ? main->GetSize() : MainWindowSize();
  const bool landscape = screen.cx > screen.cy;
  int x, y, w, h, row;
  if (wfullscreen) {
    x = y = 0;
    w = screen.cx;
    h = screen.cy;
    row = DLGSCALE(landscape ? 160 : 200);
  } else {
    w = DLGSCALE(landscape ? 280 : 230);
    h = DLGSCALE(120);
    x = (screen.cx - w) / 2;
    y = (screen.cy - DLGSCALE(160)) / 2;
    row = DLGSCALE(60);
  }

  WndForm form("frmOrvaneMessageDlg", caption, x, y, w, h, true);
  form.SetFont(&MapWindowBoldFont);
  form.SetTitleFont(&MapWindowBoldFont);
  form.SetCaption(caption);
  form.SetBackColor(ZVColor::Grey(255));
  form.SetBorderKind(30);

  auto* frame = new WndFrame(&form, "frmMessageDlgText", 0, DLGSCALE(5), w, h - DLGSCALE(5));
  frame->SetCaption(text);
  frame->SetFont(&MapWindowBoldFont);
  frame->SetCaptionStyle(0x151);

  const int bw = DLGSCALE(60), bh = DLGSCALE(32);
  if (n > 0) {
    const int d = w / n;
    for (int i = 0; i < n; ++i) {
      const char* label = specs[i].token != 0 ? MsgToken(specs[i].token) : "OK";
      auto* b = new WndButton(&form, specs[i].name, label, d / 2 - bw / 2 + i * d, row, bw, bh,
                              OnButtonClick);
      b->SetTag(specs[i].result);
    }
  }
  form.SetKeyDownNotify(FormKeyDown);
  int result = form.ShowModal();
  if (result != 0 && form.GetTag() != kAnswered) {
    // Ended without a button (closed, or Escape on a box without buttons):
    // the answer Escape gives, never a yes.
    const WindowControl* cancel = CancelButton(&form);
    result = cancel != nullptr ? cancel->GetTag() : IdCancel;
  }
  form.Destroy();
  return result;
}
