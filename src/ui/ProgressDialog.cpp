// The progress screen start-up and long loading steps show their step in:
// a form without a modal loop, the splash picture and one line of text,
// repainted at once because no event loop runs while they work.
#include "core/ProgressDialog.h"

#include <memory>

#include "core/GlobalsState.h"
#include "draw/Bitmaps.h"
#include "draw/Pens.h"
#include "platform/font/FontSet.h"
#include "ui/WindowControl.h"
#include "ui/dlgTools.h"

namespace {

// Filled by the first splash paint and kept for later repaints, until CloseProgressDialog releases
// it.
ZVBitmap SplashBitmap;

void OnSplashPaint(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  // As long as no bitmap is defined, each paint tries the load again.
  if (!SplashBitmap.IsDefined()) SplashBitmap = LoadSplash("ZVSTART");
  DrawSplash(surface, PixelRect{0, 0, sender->GetWidth(), sender->GetHeight()}, SplashBitmap);
}

// Paints from the outside in: petrol ground, grey frame on the edge, black frame DLGSCALE(2)
// further in, then the caption.
void OnProgressPaint(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  // At least 1, so a small scale cannot give a pen of width 0.
  const int one = std::max(1, DLGSCALE(1));
  surface.FillRect(&rc, &ZVBrush_Petrol);
  ZVPen outer;
  outer.Set(255, unsigned(one), ZVColor::Grey(182));
  // Rectangle fills with the selected brush; a transparent one leaves the petrol ground visible
  // inside both frames.
  const ZVBrush hollow{ZVColor::Grey(0, Color::TRANSPARENT)};
  surface.SelectObject(outer);
  surface.SelectObject(hollow);
  surface.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
  ZVPen inner;
  inner.Set(255, unsigned(one), ZVColor::Grey(0));
  surface.SelectObject(inner);
  const int two = DLGSCALE(2);
  surface.Rectangle(rc.left + two, rc.top + two, rc.right - two, rc.bottom - two);
  // Twice the inner frame's inset: if DLGSCALE(2) is 4, the frame lies 4 pixels in and the text 8.
  PixelRect text{rc.left + 2 * two, rc.top + 2 * two, rc.right - 2 * two, rc.bottom - 2 * two};
  surface.SelectObject(MapWindowBoldFont);
  surface.SetTextColor(ZVColor::Grey(255));
  surface.SetBackgroundTransparent();
  surface.DrawText(sender->GetCaption(), &text, 0x24);
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnSplashPaint),
    OnPaintCallbackEntry(OnProgressPaint),
    EndCallBackEntry(),
};

// Owns the form. A form that failed to load leaves the pointer null, which each method has to
// allow for.
class dlgProgress {
public:
  // The form is chosen by the orientation at construction; a later turn of the screen needs a new
  // dialog.
  dlgProgress() : _WndForm(dlgLoadFromXML(CallBackTable, ScreenLandscape ? 693 : 692)) {
    if (_WndForm == nullptr) return;
    const int w = _WndForm->GetWidth();
    const int h = _WndForm->GetHeight();
    if (WindowControl* splash = _WndForm->FindByName("frmSplash")) {
      splash->SetLeft(0);
      splash->SetTop(0);
      splash->SetWidth(w);
      splash->SetHeight(h);
    }
    if (WindowControl* text = _WndForm->FindByName("frmText")) {
      text->SetLeft(0);
      text->SetWidth(w);
      // Docks the text at the bottom with its own height: a form 320 high and a text 40 high give
      // a top of 280.
      text->SetTop(h - text->GetHeight());
    }
    _WndForm->Show();
    _WndForm->Redraw();
  }
  ~dlgProgress() {
    // Destroy comes before the unique_ptr deletes the object.
    if (_WndForm != nullptr) _WndForm->Destroy();
  }
  dlgProgress(const dlgProgress&) = delete;
  dlgProgress& operator=(const dlgProgress&) = delete;

  void SetProgressText(const char* text) {
    if (_WndForm == nullptr) return;
    if (WindowControl* frame = _WndForm->FindByName("frmText")) {
      // A null text clears the line.
      frame->SetCaption(text != nullptr ? text : "");
      frame->Redraw();
    }
    if (SingleWindow* main = FormsMainWindow()) main->Refresh();
  }
  WndForm* Form() const { return _WndForm.get(); }

private:
  std::unique_ptr<WndForm> _WndForm;
};

std::unique_ptr<dlgProgress> pWndProgress;

}  // namespace

void CreateProgressDialog(const char* text) {
  // Without a main window (tests of the loaders, the command line) there is
  // nothing to show the step on.
  if (FormsMainWindow() == nullptr) return;
  if (!pWndProgress) pWndProgress = std::make_unique<dlgProgress>();
  pWndProgress->SetProgressText(text);
}

void CloseProgressDialog() {
  // The form goes first, so none of its paints can load the picture again after the release.
  pWndProgress.reset();
  SplashBitmap.Release();
}

// The pointer is only lent: it is null without a dialog or a loaded form, and no longer valid
// after CloseProgressDialog.
WndForm* ProgressDialogForm() { return pWndProgress ? pWndProgress->Form() : nullptr; }
