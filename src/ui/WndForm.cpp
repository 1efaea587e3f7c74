/*
 * Builds a dialog from two nested windows: an outer form that draws the title bar and border, and
 * an inner client window that takes the controls added to the form. Changes of caption, border or
 * size run through UpdateClientRect, which fits the client window into the space that title and
 * border leave. ShowModal shows the form and runs its own event loop, where a key goes to the
 * focused control first and then to the form's handler. A nonzero mModalResult ends that loop, so
 * closing, cancelling and destroying the form work by setting it.
 */
#include "ui/WndForm.h"

#include <algorithm>

#include "draw/Pens.h"
#include "platform/event/EventLoop.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/TopCanvas.h"
#include "platform/window/TopWindow.h"
#include "ui/Message.h"

namespace {

int modal_depth = 0;

// Line thickness in device pixels from a fixed-point scale where 1024 is 1.0: 1024 gives 1, 2560
// gives 2.
int OnePixel() { return ScreenScale::screen_scale_int >> 10; }

// The client area: white and never focusable itself.
class WndFormClient : public WindowControl {
public:
  explicit WndFormClient(WndForm* form, int width, int height)
      : WindowControl(form, nullptr, 0, 0, width, height, true) {
    mBrushBk.Create(ZVColor::Grey(255));
  }
};

void CancelForm(WndForm& form) { form.SetModalResult(mrCancel); }

void RequestUnghost() {
  if (SingleWindow* main = FormsMainWindow(); main != nullptr && main->screen != nullptr)
    main->screen->RequestUnghost();
}

void PlaceWindow(Window& w, const PixelRect& rc) {
  // Invalidated before and after the move, so both the area left behind and the new one are
  // repainted.
  w.Invalidate();
  w.position = {rc.left, rc.top};
  const PixelSize size{rc.GetWidth(), rc.GetHeight()};
  const bool resized = size != w.size;
  w.size = size;
  w.Invalidate();
  if (resized) w.OnResize(size);
}

// Whether the window is still part of the tree under root (a remembered
// focus may have been destroyed while the loop ran).
bool InTree(const ContainerWindow& root, const Window* w) {
  // w is compared by address and not dereferenced, so it may point to a window already deleted.
  for (const Window* child : root.children.Items()) {
    if (child == w) return true;
    if (auto* c = dynamic_cast<const ContainerWindow*>(child); c != nullptr && InTree(*c, w)) return true;
  }
  return false;
}

}  // namespace

int WndForm::ModalDepth() { return modal_depth; }

WndForm::WndForm(const char* name, const char* caption, int x, int y, int width, int height,
                 bool modal)
    : WindowControl(nullptr, name, x, y, width, height, false), mModal(modal) {
  SingleWindow::SetDialogCanceller(CancelForm);
  mClientRect = PixelRect{0, 0, width, height};
  mTitleRect = PixelRect{0, 0, width, 0};
  mhTitleFont = GetFont();
  mClientWindow = new WndFormClient(this, width, height);
  // Has to follow the title font and the client window: it measures the one and moves the other
  // below the title.
  SetCaption(caption);
  mModalResult = 0;
}

WndForm::~WndForm() { WndForm::Destroy(); }

void WndForm::Destroy() {
  Timer::Cancel();
  if (SingleWindow* main = FormsMainWindow()) main->dialogs.remove(this);
  WindowControl::Destroy();
  // The base call deleted the client window along with the other clients; the null checks in the
  // setters rely on this reset.
  mClientWindow = nullptr;
}

void WndForm::OnDestroy() {
  mModalResult = mrCancel;
  WindowControl::OnDestroy();
}

void WndForm::AddClient(WindowControl* client) {
  // While no client window is stored, during its construction or after Destroy, the form itself
  // takes the client.
  if (mClientWindow != nullptr) mClientWindow->AddClient(client);
  else WindowControl::AddClient(client);
}

// With a title, the client starts one line below it whatever BORDER_TOP says. A 240 x 320 form
// with all borders, a title 20 high and a line of 1 gives left 1, top 21, right 239, bottom 319.
// Too small a form gives an empty rectangle, not a negative one.
void WndForm::UpdateClientRect(int kind) {
  const int s = OnePixel();
  PixelRect rc;
  if (mTitleRect.bottom > mTitleRect.top) rc.top = mTitleRect.bottom + s;
  else rc.top = (kind & BORDER_TOP) ? s : 0;
  rc.left = (kind & BORDER_LEFT) ? s : 0;
  rc.right = GetWidth() - ((kind & BORDER_RIGHT) ? s : 0);
  rc.bottom = GetHeight() - ((kind & BORDER_BOTTOM) ? s : 0);
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc == mClientRect) return;
  mClientRect = rc;
  if (mClientWindow != nullptr) {
    PlaceWindow(*mClientWindow, mClientRect);
    mClientWindow->BringToTop();
  }
}

void WndForm::OnResize(PixelSize size) {
  WindowControl::OnResize(size);
  mTitleRect.right = mTitleRect.left + size.cx;
  UpdateClientRect(mBorderKind);
}

void WndForm::SetCaption(const char* value) {
  SetWndText(value != nullptr ? value : "");
  const int th = (!_szWndText.empty() && mhTitleFont != nullptr) ? int(mhTitleFont->GetHeight()) : 0;
  // At least 1 for a caption without a font, because UpdateClientRect takes a height of 0 as no
  // title.
  mTitleRect.bottom = mTitleRect.top + (_szWndText.empty() ? 0 : std::max(th, 1));
  UpdateClientRect(mBorderKind);
  Redraw();
}

int WndForm::SetBorderKind(int value) {
  const int old = mBorderKind;
  UpdateClientRect(value);
  mBorderKind = value;
  Redraw();
  return old;
}

ZVColor WndForm::SetForeColor(const ZVColor& value) {
  if (mClientWindow != nullptr) mClientWindow->SetForeColor(value);
  return WindowControl::SetForeColor(value);
}

ZVColor WndForm::SetBackColor(const ZVColor& value) {
  if (mClientWindow != nullptr) mClientWindow->SetBackColor(value);
  return WindowControl::SetBackColor(value);
}

void WndForm::SetFont(const ZVFont* f) {
  if (mClientWindow != nullptr) mClientWindow->SetFont(f);
  WindowControl::SetFont(f);
}

const ZVFont* WndForm::SetTitleFont(const ZVFont* f) {
  const ZVFont* old = mhTitleFont;
  mhTitleFont = f;
  return old;
}

void WndForm::Show() {
  RequestUnghost();
  WindowControl::Show();
  BringToTop();
  Redraw();
}

void WndForm::OnTimer() {
  if (mOnTimerNotify != nullptr) mOnTimerNotify(this);
}

bool WndForm::OnUser(unsigned id) { return mOnUser != nullptr && mOnUser(this, id) != 0; }

bool WndForm::OnClose() {
  mModalResult = mrCancel;
  // Hidden, not destroyed, so the caller of ShowModal can still read the form and its controls.
  Hide();
  return true;
}

void WndForm::Paint(ZVSurface& surface) {
  if (!IsVisible()) return;
  if (!_szWndText.empty()) {
    surface.SetTextColor(ZVColor::Grey(255));
    surface.SetBkColor(mColorTitle);
    surface.SetBackgroundTransparent();
    surface.SelectObject(mhTitleFont);
    surface.FillRect(&mTitleRect, &mhBrushTitle);
    // The line UpdateClientRect left between title and client area.
    PixelRect strip{0, mTitleRect.bottom, GetWidth(), mClientRect.top};
    if (strip.bottom > strip.top) surface.FillRect(&strip, &ZVBrush_Green);
    surface.DrawText(mTitleRect.left + DLGSCALE(2), mTitleRect.top, _szWndText.c_str());
  }
  PaintBorder(surface);
}

bool WndForm::Contains(const Window* window) const {
  // Follows the parent links, so the window must still exist; null gives false.
  for (const Window* w = window; w != nullptr; w = w->GetParent())
    if (w == this) return true;
  return false;
}

bool WndForm::OnKeyDownNotify(Window*, unsigned key) {
  // The callback comes first and can override the arrow keys and Escape by returning nonzero.
  if (mOnKeyDownNotify != nullptr && mOnKeyDownNotify(this, key) != 0) return true;
  if (ActiveControl != nullptr && ActiveControl->GetParent() != nullptr) {
    if (key == dlgkey::Up) {
      ActiveControl->GetParent()->FocusPrev(ActiveControl);
      return true;
    }
    if (key == dlgkey::Down) {
      ActiveControl->GetParent()->FocusNext(ActiveControl);
      return true;
    }
  }
  if (key == dlgkey::Escape) {
    mModalResult = mrCancel;
    return true;
  }
  return false;
}

int WndForm::ShowModal() {
  // Messages wait until the dialog closes; their time starts then.
  Message::ScopeBlockRender blockMessages;
  enterTime.Update();
  ++modal_depth;
  SingleWindow* main = FormsMainWindow();
  if (main != nullptr) main->AddDialog(*this);

  Show();
  // Clears a result left from an earlier run, which would end the loop at once.
  mModalResult = 0;
  // Read before FocusNext moves the focus into this form.
  Window* old_focus = main != nullptr ? main->GetFocusedWindow() : nullptr;

  FocusNext(nullptr);
  Redraw();

  if (event_queue != nullptr) {
    EventLoop loop(*event_queue, main != nullptr ? static_cast<EventWindow*>(main) : this);
    Event event;
    while (mModalResult == 0 && IsDefined() && loop.Get(event)) {
      if (event.IsMouse()) {
        if (main != nullptr) {
          if (mModal && !main->FilterEvent(event, this)) continue;
          loop.Dispatch(event);
        } else {
          // No main window: the form is the top of the tree.
          const int x = event.point.x - position.x, y = event.point.y - position.y;
          if (event.type == Event::MOUSE_DOWN) OnMouseDown(x, y);
          else if (event.type == Event::MOUSE_UP) OnMouseUp(x, y);
          else if (event.type == Event::MOUSE_MOTION) OnMouseMove(x, y, 0);
        }
        continue;
      }
      if (event.IsKey()) {
        Window* target = main != nullptr ? main->GetFocusedWindow() : GetFocusedWindow();
        // Focus may lie outside this form; its keys then go to the form, not to a window beneath.
        if (!Contains(target)) target = this;
        if (event.type == Event::KEY_UP) {
          target->OnKeyUp(event.param);
          continue;
        }
        if (target->OnKeyDown(event.param)) continue;
        if (OnKeyDownNotify(target, event.param)) continue;
        // Reached when neither the control nor the form's handler took the key; Power cancels
        // here.
        if (event.param == dlgkey::Escape || event.param == dlgkey::Power) mModalResult = mrCancel;
        continue;
      }
      loop.Dispatch(event);
    }
  }

  if (main != nullptr) {
    // InTree must come before Contains, which dereferences the pointer.
    if (old_focus != nullptr && (old_focus == main || InTree(*main, old_focus)) && !Contains(old_focus))
      old_focus->SetFocus();
    main->dialogs.remove(this);
  }
  RequestUnghost();
  --modal_depth;
  // Still 0 if the event loop ended without a result being set.
  return mModalResult;
}
