/*
 * Implements the base control of the dialogs together with the plain frame, the owner-drawn frame
 * and the push button. A control is created inside its owner's client area, which resolves its
 * position codes, keeps it in mClients and finally deletes it; the order of mClients therefore
 * decides layout, name lookup and focus stepping. Event handlers change state and ask for a
 * redraw, and painting starts with the background and ends, for a list row, with the selection
 * frame. ActiveControl and LastFocusControl are shared by all controls and are cleared when the
 * control they point to is destroyed.
 */
#include "ui/WindowControl.h"

#include <algorithm>
#include <cstring>

#include "platform/Tuning.h"
#include "draw/Pens.h"
#include "platform/font/FontSet.h"
#include "ui/WndListFrame.h"
#include "ui/dlgHelp.h"
#include "ui/TextFit.h"

// Null while no control has the focus, whereas LastFocusControl keeps its value when the focus is
// lost.
WindowControl* ActiveControl = nullptr;
WindowControl* LastFocusControl = nullptr;
// Raised in the constructor and lowered in Destroy, which does its work once per control.
int WindowControl::InstCount = 0;

// An entry holds a start colour, an end colour and the number of bands; WndButton::Paint turns the
// two colours into greys.
const _LEDCOLORRAMP LedRamp[9] = {
    {0, 0, 0, 140, 140, 140, 10},      {160, 0, 0, 255, 130, 130, 10},
    {0, 123, 0, 80, 255, 80, 10},      {0, 0, 160, 120, 120, 255, 10},
    {130, 130, 0, 255, 255, 0, 10},    {255, 128, 0, 255, 185, 140, 10},
    {164, 255, 164, 255, 255, 255, 5}, {0, 0, 0, 70, 140, 70, 10},
    {0, 90, 90, 0, 255, 255, 10},
};

namespace {

SingleWindow* forms_main_window = nullptr;
bool window_control_module_ready = false;

void InitWindowControlModule() {
  if (window_control_module_ready) return;
  window_control_module_ready = true;
  ActiveControl = nullptr;
}

// One scaled pixel.
int OnePixel() { return ScreenScale::screen_scale_int >> 10; }

// Moves and resizes a window in its parent, invalidating both places.
void PlaceWindow(Window& w, int x, int y, int cx, int cy) {
  // Compared before the size is overwritten. OnResize is called last, when the new size is in
  // place, and not for a mere move.
  const bool resized = cx != w.size.cx || cy != w.size.cy;
  w.Invalidate();
  w.position = {x, y};
  w.size = {cx, cy};
  w.Invalidate();
  if (resized) w.OnResize(w.size);
}

// Vertical bands from grey a (top) to grey b (bottom).
void FillBands(ZVSurface& surface, const PixelRect& rc, int a, int b, int bands) {
  if (bands < 1 || rc.bottom <= rc.top) return;
  const int h = rc.bottom - rc.top;
  for (int i = 0; i < bands; ++i) {
    // From 146 to 197 in 10 bands, the second band gets 146 + 51 / 9 = 151 and the last exactly
    // 197. A single band takes grey a, which also avoids a division by zero.
    const int grey = bands > 1 ? a + (b - a) * i / (bands - 1) : a;
    // Both edges come from the same formula, so neighbouring bands meet without a gap: 25 pixels
    // in 10 bands give edges at 0, 2, 5, 7, 10 and so on.
    PixelRect band{rc.left, rc.top + h * i / bands, rc.right, rc.top + h * (i + 1) / bands};
    // With fewer pixels than bands some bands are empty.
    if (band.bottom <= band.top) continue;
    ZVBrush brush(ZVColor::Grey(static_cast<uint8_t>(std::clamp(grey, 0, 255))));
    surface.FillRect(&band, &brush);
  }
}

}  // namespace

// This window becomes the parent of controls created without an owner, so it has to be set before
// the first form is made.
void SetFormsMainWindow(SingleWindow* window) { forms_main_window = window; }
SingleWindow* FormsMainWindow() { return forms_main_window; }

WindowControl::WindowControl(WindowControl* owner, const char* name, int x, int y, int width,
                             int height, bool visible) {
  _szWndName = name ? name : "";
  if (owner != nullptr) {
    // The control hangs on the owner's client area, which need not be the control that was passed
    // in.
    mOwner = owner->GetClientArea();
    mParentWndForm = owner->GetParentWndForm();
    // Position codes refer to the client added last, so they are resolved before this control
    // joins the list at the end of the constructor.
    mOwner->CalcChildRect(x, y, width, height);
  }
  InitWindowControlModule();
  ++InstCount;

  WindowStyle style;
  style.visible = visible;
  ContainerWindow* parent = mOwner != nullptr ? static_cast<ContainerWindow*>(mOwner)
                                              : static_cast<ContainerWindow*>(forms_main_window);
  Create(parent, PixelRect{x, y, x + std::max(width, 0), y + std::max(height, 0)}, style);
  if (parent != nullptr) BringToTop();
  // Only a default: AddClient replaces it with the owner's font.
  if (MapWindowFont.IsDefined()) font = &MapWindowFont;
  if (mOwner != nullptr) mOwner->AddClient(this);
}

// The flag set by Destroy keeps the clean-up from running twice when the control was destroyed
// explicitly before.
WindowControl::~WindowControl() {
  if (!mDestroyed) WindowControl::Destroy();
}

void WindowControl::Destroy() {
  if (mDestroyed) return;
  mDestroyed = true;
  // The owner deletes its clients, so they must be allocated with new and not be deleted elsewhere
  // while they are listed here.
  for (WindowControl* client : mClients) {
    client->Destroy();
    delete client;
  }
  mClients.clear();
  // Without this the shared focus pointers would dangle after the control is deleted.
  if (LastFocusControl == this) LastFocusControl = nullptr;
  if (ActiveControl == this) ActiveControl = nullptr;
  Window::Destroy();
  --InstCount;
}

// Turns the codes of a form layout into real coordinates. Negative positions are relative to the
// client added last, and negative sizes to this control's far edge; values that are not negative
// pass unchanged up to the limit.
void WindowControl::CalcChildRect(int& x, int& y, int& cx, int& cy) const {
  // In 64 bits, and held far beyond any screen but far from int's bounds:
  // a code that reaches too far must not wrap around to the other side.
  static constexpr long long kFarthest = 1 << 24;
  // Also raises negative results to 0. A position code without an earlier client to refer to thus
  // ends at 0.
  auto hold = [](long long v) { return int(std::clamp(v, 0LL, kFarthest)); };
  const long long s = OnePixel();
  long long nx = x, ny = y;
  if (!mClients.empty()) {
    const WindowControl* prev = mClients.back();
    const long long top = prev->GetTop(), left = prev->GetLeft();
    const long long h = prev->GetHeight(), w = prev->GetWidth();
    if (ny < 0) {
      // With the previous client at top 20, height 30 and a scaled pixel of 1, -999 gives 20 (same
      // row), -998 gives 53 and -1 gives 50, directly below. -2 leaves room for one more control
      // of that height.
      switch (y) {
        case -999: ny = top; break;
        case -998: ny = top + h + 3 * s; break;
        case -997: ny = top + h + 6 * s; break;
        case -992: ny = top + h + 2 * s; break;
        case -991: ny = top + h + s; break;
        default: ny = top + std::min(-ny, kFarthest) * h; break;
      }
    }
    if (nx < 0) {
      // Unlike the vertical codes, -999 moves past the previous client: with left 10 and width 50
      // it gives 60. The default case counts one width more, so -1 gives 110.
      switch (x) {
        case -999: nx = left + w; break;
        case -998: nx = left + w + 3 * s; break;
        case -997: nx = left + w + 6 * s; break;
        case -992: nx = left + w + 2 * s; break;
        case -991: nx = left + w + s; break;
        default: nx = left + (std::min(-nx, kFarthest) + 1) * w; break;
      }
    }
  }
  // The position is settled first, because a negative size is measured from it.
  x = hold(nx);
  y = hold(ny);
  // A negative size ends that far short of this control's edge; a control
  // never has a negative size, however far the codes reach.
  cx = hold(cx < 0 ? GetWidth() - static_cast<long long>(x) + cx : cx);
  // In a control 200 high, y = 50 and cy = -10 give 200 - 50 - 10 = 140, so the child ends 10
  // above the lower edge.
  cy = hold(cy < 0 ? GetHeight() - static_cast<long long>(y) + cy : cy);
}

void WindowControl::AddClient(WindowControl* client) {
  client->SetFont(GetFont());
  mClients.push_back(client);
}

bool WindowControl::OnPaint(ZVSurface& surface, const PixelRect&) {
  Paint(surface);
  return true;
}

void WindowControl::Paint(ZVSurface& surface) {
  if (!IsVisible()) return;
  surface.SetBackgroundTransparent();
  const ZVBrush* brush = nullptr;
  // The nearest control upwards with a brush of its own supplies the background, so one without a
  // brush looks like its parent.
  for (const WindowControl* c = this; c != nullptr; c = c->GetParent()) {
    if (c->mBrushBk) {
      brush = &c->mBrushBk;
      break;
    }
  }
  if (brush == nullptr) brush = &ZVBrush_FormBackGround;
  PixelRect all{0, 0, GetWidth() + 2, GetHeight() + 2};
  surface.FillRect(&all, brush);
  const auto* list = dynamic_cast<const WndListFrame*>(GetParent());
  const bool row = list != nullptr && list->IsRow(this);
  // The focus is the selected row's frame, drawn under the control's text
  // (a grey fill dithers to a checkerboard into which black text melts),
  // white on a dark form. A list's row is marked after it painted.
  if (!row && !mDontPaintSelector && mCanFocus && HasFocus())
    DrawSelectedRow(surface, GetWidth(), GetHeight(), ZVColor::Grey(brush->color.luminosity < 128 ? 255 : 0));
  PaintBorder(surface);
}

// mBorderKind is a set of bits, one for each side. The strips lie inside the control, one scaled
// pixel thick, so neighbours are not painted over.
void WindowControl::PaintBorder(ZVSurface& surface) {
  const int s = OnePixel(), w = GetWidth(), h = GetHeight();
  if (mBorderKind & BORDER_TOP) {
    PixelRect rc{0, 0, w, s};
    surface.FillRect(&rc, &mBrushBorder);
  }
  if (mBorderKind & BORDER_RIGHT) {
    PixelRect rc{w - s, 0, w, h};
    surface.FillRect(&rc, &mBrushBorder);
  }
  if (mBorderKind & BORDER_BOTTOM) {
    PixelRect rc{0, h - s, w, h};
    surface.FillRect(&rc, &mBrushBorder);
  }
  if (mBorderKind & BORDER_LEFT) {
    PixelRect rc{0, 0, s, h};
    surface.FillRect(&rc, &mBrushBorder);
  }
}

// Colours are compared by luminosity alone, so two that differ only in hue count as the same and
// cause no redraw. The old colour is returned so that a caller can restore it.
ZVColor WindowControl::SetForeColor(const ZVColor& value) {
  const ZVColor old = mColorFore;
  if (value.luminosity != mColorFore.luminosity) {
    mColorFore = value;
    if (IsVisible()) Redraw();
  }
  return old;
}

ZVColor WindowControl::SetBackColor(const ZVColor& value) {
  const ZVColor old = mColorBack;
  if (value.luminosity != mColorBack.luminosity) {
    mColorBack = value;
    // The brush is renewed together with the colour, as Paint fills with the brush and not with
    // mColorBack. A call with the present luminosity creates no brush.
    mBrushBk.Create(value);
    if (IsVisible()) Redraw();
  }
  return old;
}

int WindowControl::SetBorderKind(int value) {
  const int old = mBorderKind;
  if (value != mBorderKind) {
    mBorderKind = value;
    Redraw();
  }
  return old;
}

bool WindowControl::SetReadOnly(bool value) {
  const bool old = mReadOnly;
  if (value != mReadOnly) {
    mReadOnly = value;
    Redraw();
  }
  return old;
}

void WindowControl::SetCaption(const char* value) {
  if (value == nullptr) value = "";
  // An unchanged caption costs no redraw, so callers may set it repeatedly. Null has become the
  // empty text by now.
  if (_szWndText == value) return;
  SetWndText(value);
  Redraw();
}

void WindowControl::SetHelpText(const char* text) {
  mHelpText = text != nullptr ? text : "";
}

// A help text takes precedence over the callback; false tells the caller that the control has
// neither.
bool WindowControl::OnHelp() {
  if (!mHelpText.empty()) {
    dlgHelpShowModal(GetCaption(), mHelpText.c_str());
    return true;
  }
  if (mOnHelpCallback != nullptr) {
    mOnHelpCallback(this);
    return true;
  }
  return false;
}

// This and the next three setters change one measure and keep the others. Values are taken as they
// are: the negative codes of CalcChildRect have no meaning here.
void WindowControl::SetLeft(int value) {
  if (value != position.x) PlaceWindow(*this, value, position.y, size.cx, size.cy);
}
void WindowControl::SetTop(int value) {
  if (value != position.y) PlaceWindow(*this, position.x, value, size.cx, size.cy);
}
void WindowControl::SetWidth(int value) {
  if (value != size.cx) PlaceWindow(*this, position.x, position.y, value, size.cy);
}
void WindowControl::SetHeight(int value) {
  if (value != size.cy) PlaceWindow(*this, position.x, position.y, size.cx, value);
}

// Depth first, the control itself before its clients and these in the order they were added, so
// the first of several equal names wins. Unnamed controls carry the empty name.
WindowControl* WindowControl::FindByName(const char* name) {
  if (name == nullptr) return nullptr;
  if (_szWndName == name) return this;
  for (WindowControl* client : mClients) {
    if (WindowControl* found = client->FindByName(name)) return found;
  }
  return nullptr;
}

// A hidden control rules out everything inside it. When the control itself cannot take the focus,
// the result is its direct client that is focusable or contains a focusable control, not the
// control deep inside.
WindowControl* WindowControl::GetCanFocus() {
  if (!IsVisible()) return nullptr;
  if (mCanFocus && !mReadOnly) return this;
  for (WindowControl* client : mClients) {
    if (client->GetCanFocus() != nullptr) return client;
  }
  return nullptr;
}

namespace {

// The focus search of FocusNext (forward) and FocusPrev: the clients after
// (before) the sender, or the first (last) one without a sender, then up.
template <bool forward>
WindowControl* FocusStep(WindowControl* container, WindowControl* sender) {
  while (true) {
    const auto& clients = container->Clients();
    // Reverse iterators let the same loop serve FocusPrev; only the start and end differ.
    auto first = [&] {
      if constexpr (forward) return clients.begin();
      else return clients.rbegin();
    }();
    auto last = [&] {
      if constexpr (forward) return clients.end();
      else return clients.rend();
    }();
    // A sender that is not among the clients gives the end of the list, so the search goes
    // straight to the parent.
    auto it = sender != nullptr ? std::find(first, last, sender) : first;
    if (sender != nullptr && it != last) ++it;
    for (; it != last; ++it) {
      if (WindowControl* target = (*it)->GetCanFocus()) {
        target->SetFocus();
        return target;
      }
      if (sender == nullptr) break;  // only the first (last) client is asked
    }
    // The exhausted container becomes the sender one level up, so the search goes on behind it
    // among its siblings. With clients A and B, stepping on from B leaves the container. At the
    // top the search ends with null and does not wrap around.
    WindowControl* up = container->GetParent();
    if (up == nullptr) return nullptr;
    sender = container;
    container = up;
  }
}

}  // namespace

WindowControl* WindowControl::FocusNext(WindowControl* sender) { return FocusStep<true>(this, sender); }
WindowControl* WindowControl::FocusPrev(WindowControl* sender) { return FocusStep<false>(this, sender); }

// An asterisk in the caption marks a control for advanced users. Others keep their visibility, but
// their clients are still visited.
void WindowControl::FilterAdvanced(bool advanced) {
  if (std::strchr(GetCaption(), '*') != nullptr) {
    if (advanced) Show();
    else Hide();
  }
  for (WindowControl* client : mClients) client->FilterAdvanced(advanced);
}

void WindowControl::OnSetFocus() {
  WndCtrlBase::OnSetFocus();
  Redraw();
  ActiveControl = this;
  LastFocusControl = this;
}

void WindowControl::OnKillFocus() {
  WndCtrlBase::OnKillFocus();
  Redraw();
  ActiveControl = nullptr;
}

bool WindowControl::OnClose() {
  // Closing only hides the control; the object remains and can be shown again.
  Hide();
  return true;
}

// --- WndFrame ---------------------------------------------------------------

WndFrame::WndFrame(WindowControl* owner, const char* name, int x, int y, int width, int height)
    : WindowControl(owner, name, x, y, width, height, true) {
  // The colours are copied once, so a later change of the owner's colours does not reach the
  // frame.
  if (mOwner != nullptr) {
    SetForeColor(mOwner->GetForeColor());
    SetBackColor(mOwner->GetBackColor());
  }
}

void WndFrame::Paint(ZVSurface& surface) {
  if (!IsVisible() || !PaintFrame(surface)) return;
  // Drawn after the text so that the caption cannot cover the frame; WindowControl::Paint leaves
  // list rows out for this reason.
  if (IsSelectedListRow()) DrawSelectedRow(surface, GetWidth(), GetHeight());
}

bool WndFrame::IsSelectedListRow() const {
  if (mDontPaintSelector || !mCanFocus || !HasFocus()) return false;
  const auto* list = dynamic_cast<const WndListFrame*>(GetParent());
  return list != nullptr && list->IsRow(this);
}

// At least 2 pixels, so the frame stays visible on small screens: a scaled 3 gives 1 and is raised
// to 2, a scaled 8 gives 4.
int SelectedRowFrame() { return std::max(2, DLGSCALE(3) / 2); }

void DrawSelectedRow(ZVSurface& surface, int width, int height, const ZVColor& colour) {
  // Limited to half of each side so that opposite strips cannot cross. A row 3 high gets a frame
  // of 1, and an empty one none.
  const int t = std::min({SelectedRowFrame(), width / 2, height / 2});
  if (t <= 0) return;
  const ZVBrush brush(colour);
  // The upper and lower strips take the full width and the side strips only the height between
  // them, so no corner is filled twice.
  const PixelRect sides[] = {{0, 0, width, t}, {0, height - t, width, height}, {0, t, t, height - t},
                             {width - t, t, width, height - t}};
  for (const PixelRect& rc : sides) surface.FillRect(&rc, &brush);
}

bool WndFrame::PaintFrame(ZVSurface& surface) {
  bool in_range = true;
  if (mIsListItem) {
    // The list is asked before anything is drawn. On false the background is still painted, which
    // wipes the old row, but the caption and selection frame are left out.
    if (auto* list = dynamic_cast<WndListFrame*>(GetParent())) in_range = list->PrepareItemDraw();
  }
  WindowControl::Paint(surface);
  if (!in_range) return false;
  if (_szWndText.empty()) return true;
  surface.SetTextColor(mColorFore);
  surface.SetBkColor(mColorBack);
  surface.SetBackgroundTransparent();
  surface.SelectObject(GetFont());
  PixelRect rc{2, 2, GetWidth() - 2, GetHeight() - 2};
  surface.DrawText(_szWndText.c_str(), &rc, mCaptionStyle);
  mLastDrawTextHeight = rc.bottom - rc.top;
  return true;
}

// A row leaves its keys to the list; elsewhere false reports the key as not handled.
bool WndFrame::OnKeyDown(unsigned key) {
  auto* list = dynamic_cast<WndListFrame*>(GetParent());
  if (list != nullptr && (mIsListItem || list->IsRow(this))) return list->OnItemKeyDown(this, key);
  return false;
}

bool WndFrame::OnLButtonDown(const RasterPoint&) {
  mLButtonDown = true;
  if (!HasFocus()) {
    SetFocus();
    Redraw();
  }
  // The press is noted but not reported as handled, unlike in WndButton.
  return false;
}

unsigned WndFrame::SetCaptionStyle(unsigned value) {
  const unsigned old = mCaptionStyle;
  if (value != mCaptionStyle) {
    mCaptionStyle = value;
    Redraw();
  }
  return old;
}

void WndOwnerDrawFrame::Paint(ZVSurface& surface) {
  if (!IsVisible() || !PaintFrame(surface)) return;
  // PaintFrame returns before selecting a font when the caption is empty, so the callback would
  // otherwise draw with whatever font was selected before.
  surface.SelectObject(GetFont());
  if (mOnPaintCallback != nullptr) mOnPaintCallback(this, surface);
  if (IsSelectedListRow()) DrawSelectedRow(surface, GetWidth(), GetHeight());
}

// --- WndButton --------------------------------------------------------------

WndButton::WndButton(WindowControl* owner, const char* name, const char* caption, int x, int y,
                     int width, int height, ClickNotifyCallback_t click)
    : WindowControl(owner, name, x, y, width, height, true), mOnClickNotify(click) {
  mCanFocus = true;
  mColorFore = ZVColor::Grey(0);
  if (mOwner != nullptr) {
    // Colour and brush are copied as a pair; SetBackColor would create no brush if the owner's
    // luminosity equalled the button's initial one.
    mColorBack = mOwner->GetBackColor();
    mBrushBk = mOwner->GetBackBrush();
  }
  if (caption != nullptr) SetCaption(caption);
}

bool WndButton::OnLButtonDown(const RasterPoint&) {
  mDown = true;
  // With the capture, the release reaches the button even when the pointer has left it, so mDown
  // is reset in any case.
  SetCapture();
  // Gaining the focus redraws the control through OnSetFocus; without a focus change the pressed
  // look needs its own redraw.
  if (!HasFocus()) SetFocus();
  else Redraw();
  return true;
}

bool WndButton::OnLButtonUp(const RasterPoint& point) {
  const bool was_down = mDown;
  mDown = false;
  ReleaseCapture();
  Redraw();
  // A release outside the button cancels the click. The callback comes last and no member is used
  // after it, as it may close the form.
  if (was_down && mOnClickNotify != nullptr && point.x >= 0 && point.x < GetWidth() &&
      point.y >= 0 && point.y < GetHeight())
    mOnClickNotify(this);
  return true;
}

bool WndButton::OnLButtonDblClick(const RasterPoint&) {
  // The second press of a double click arms the button like the first, so its release clicks
  // again.
  mDown = true;
  Redraw();
  return true;
}

bool WndButton::OnKeyDown(unsigned key) {
  if (key != dlgkey::Return && key != dlgkey::Space) return false;
  // Repeats of a held key do not press the button again.
  if (mDown) return false;
  mDown = true;
  Redraw();
  return true;
}

bool WndButton::OnKeyUp(unsigned key) {
  if (key != dlgkey::Return && key != dlgkey::Space) return false;
  if (!Debounce()) {
    // Swallowed: the button must not stay drawn (and armed) as pressed.
    if (mDown) {
      mDown = false;
      Redraw();
    }
    return true;
  }
  // A release without a press seen by this button, such as that of a key pressed down in another
  // control, must not click.
  if (!mDown) return false;
  // Reset before the callback, so the button is no longer armed while the callback runs.
  mDown = false;
  Redraw();
  if (mOnClickNotify == nullptr) return false;
  mOnClickNotify(this);
  return true;
}

void WndButton::Paint(ZVSurface& surface) {
  if (!IsVisible()) return;
  WindowControl::Paint(surface);
  const int w = GetWidth(), h = GetHeight();
  surface.DrawPushButton(PixelRect{2, 2, w - 2, h - 2}, mDown);

  if (mLedMode != 0) {
    // A strip along the lower edge, ending 5 pixels above it, with its height scaled from
    // mLedSize.
    PixelRect led{4, h - 5 - DLGSCALE(mLedSize), w - 5, h - 5};
    switch (mLedMode) {
      case 1:
        if (mLedOnOff) FillBands(surface, led, 229, 255, 5);
        else FillBands(surface, led, 146, 197, 10);
        break;
      case 2:
        if (mLedOnOff) FillBands(surface, led, 229, 255, 5);
        else FillBands(surface, led, 12, 130, 10);
        break;
      case 3: {
        // An index beyond the nine ramps falls back to the first.
        const _LEDCOLORRAMP& r = LedRamp[mLedColor < 9 ? mLedColor : 0];
        FillBands(surface, led, RGBToGrey(r.r1, r.g1, r.b1), RGBToGrey(r.r2, r.g2, r.b2), r.l);
        break;
      }
      default: FillBands(surface, led, 0, 140, 10); break;
    }
  }

  if (_szWndText.empty()) return;
  surface.SetTextColor(mDown ? ZVColor::Grey(255) : ZVColor::Grey(0));
  surface.SetBkColor(mDown ? ZVColor::Grey(0) : ZVColor::Grey(255));
  surface.SetBackgroundTransparent();
  // A word wider than the button, or more lines than it holds, takes a
  // smaller font instead of being cut at the edges.
  surface.SelectObject(textfit::Fit(GetFont(), _szWndText.c_str(), w - 4, h - 4, true));
  // The pressed caption sits 2 pixels further right and down, which goes with the pushed look.
  PixelRect rc = mDown ? PixelRect{4, 4, w, h} : PixelRect{2, 2, w - 2, h - 2};
  // A negative height asks for a measurement; afterwards the value is kept for later paints.
  if (mLastDrawTextHeight < 0) {
    PixelRect measure = rc;
    surface.DrawText(_szWndText.c_str(), &measure, 0x551);
    mLastDrawTextHeight = measure.bottom - measure.top;
  }
  // With h = 40 and a text 16 high, the top moves by (40 - 16 - 4) / 2 = 10 from 2 to 12. The text
  // then fills 12 to 28, which is centred.
  rc.top += (h - mLastDrawTextHeight - 4) / 2;
  surface.DrawText(_szWndText.c_str(), &rc, 0x151);
}
