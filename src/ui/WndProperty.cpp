/*
 * Shows a data field's value as text in a box beside or below its caption and passes edits back to
 * the field. SetDataField takes a use count on the field and picks the style: a dialog opened by a
 * click or Return, or arrows that step the value in place. UpdateButtonData derives the box and
 * arrow rectangles from the size, caption width and button size, so it must run after a change to
 * any of these; Paint and the mouse handlers share its result. Edits change the field first, then
 * its text is copied into mValue, which is what gets drawn.
 */
#include "ui/WndProperty.h"

#include <algorithm>

#include "draw/Bitmaps.h"
#include "draw/Pens.h"
#include "lib/Clock.h"
#include "platform/screen/Canvas.h"
#include "ui/DataField.h"
#include "ui/TextFit.h"
#include "ui/dlgComboPicker.h"
#include "ui/dlgTextEntry.h"

namespace {

// The key being timed, 0 for none. Both variables are shared by every property, so one press is
// timed at a time.
unsigned timer_key = 0;
unsigned timer_start = 0;

int OnePixel() { return ScreenScale::screen_scale_int >> 10; }

bool Inside(const PixelRect& rc, const RasterPoint& p) {
  return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
}

}  // namespace

// Repeated key-downs of one key keep the first start time, which is how a held key reaches the
// limit. The unsigned difference stays right when the millisecond count wraps round to 0.
bool KeyTimer(bool isdown, unsigned key) {
  const unsigned now = MonotonicClockMS();
  bool long_press = false;
  if (key == timer_key && timer_key != 0 && now - timer_start >= 2000) {
    timer_start = now;
    // Clearing the key makes one long press report once; a key still held is then timed anew from
    // its next key-down.
    timer_key = 0;
    long_press = true;
  } else if (key != timer_key && isdown) {
    timer_key = key;
    timer_start = now;
  }
  // A release ends the press: the next press of the key starts timing anew.
  if (!isdown) timer_key = 0;
  return long_press;
}

WndProperty::WndProperty(WindowControl* owner, const char* name, const char* caption, int x,
                         int y, int width, int height, int caption_width, bool multiline)
    : WindowControl(owner, name, x, y, width, height, true),
      mCaptionWidth(caption_width),
      mMultiLine(multiline) {
  if (caption != nullptr) SetCaption(caption);
  mhValueFont = GetFont();
  // Set before UpdateButtonData, which places the arrows by it.
  mBitmapSize = DLGSCALE(16);
  UpdateButtonData();
  mCanFocus = true;
  if (mOwner != nullptr) {
    SetForeColor(mOwner->GetForeColor());
    SetBackColor(mOwner->GetBackColor());
  }
}

WndProperty::~WndProperty() { WndProperty::Destroy(); }

void WndProperty::Destroy() {
  if (mDataField != nullptr) {
    // The last user deletes the field. Clearing the pointer keeps a Destroy followed by the
    // destructor from giving up the same use twice.
    if (mDataField->Unuse() <= 0) delete mDataField;
    mDataField = nullptr;
  }
  WindowControl::Destroy();
}

void WndProperty::UpdateButtonData() {
  const int s = OnePixel(), b = mBitmapSize, w = GetWidth(), h = GetHeight();
  if (mCaptionWidth != 0) {
    // For a 200 by 30 control with caption width 80, button 16 and a one-pixel scale, the box
    // spans 80 to 182 across and 2 to 28 down.
    mEditRect = PixelRect{mCaptionWidth, s + 1, w - b - s - 1, h - s - 1};
  } else {
    // A caption width of 0 puts the caption above: at height 60 and a one-pixel scale the box runs
    // from 26 to 56, and its left edge leaves room for the down arrow.
    const int t = h / 2 - 2 * s - 2;
    mEditRect = PixelRect{s + b + 2, t, w - b - s, h / 2 + t};
  }
  // The arrows sit centred on the edit box.
  const int a = mEditRect.top + (mEditRect.bottom - mEditRect.top) / 2 - b / 2;
  // The down arrow takes its room from the caption's side, which CaptionRoom and Paint subtract.
  // With a button size of 0 both rectangles are empty and no click hits them.
  mHitRectDown = PixelRect{mEditRect.left - b, a, mEditRect.left, a + b};
  mHitRectUp = PixelRect{w - b - 2, a, w - 2, a + b};
}

void WndProperty::SetCaptionWidth(int value) {
  // 0 stands for the caption-above layout, so this setter neither leaves nor enters it.
  if (mCaptionWidth == 0 || value <= 0 || value == mCaptionWidth) return;
  mCaptionWidth = value;
  UpdateButtonData();
  Invalidate();
}

PixelSize WndProperty::CaptionRoom() const {
  if (mCaptionWidth != 0)
    return PixelSize{std::max(0, mCaptionWidth - mBitmapSize - DLGSCALE(2) - 1), GetHeight()};
  return PixelSize{std::max(0, GetWidth() - 1), std::max(0, int(mEditRect.top))};
}

namespace {

// Two lines beside the box only when their font is clearly larger than the
// one line's: a caption that barely misses stays on one line.
struct CaptionLayout {
  const ZVFont* font;
  std::vector<std::string> lines;
};

CaptionLayout LayCaption(const ZVFont* own, const char* caption, PixelSize room, bool beside) {
  const ZVFont* one = textfit::Fit(own, caption, room.cx, room.cy, false);
  CaptionLayout layout{one, {caption}};
  // A caption that fits in its own font needs no second line, and above the box there is no height
  // set aside for one.
  if (!beside || one == own || one == nullptr) return layout;
  std::vector<std::string> lines;
  const ZVFont* two = textfit::FitTwoLines(own, caption, room.cx, room.cy, lines);
  // Two lines must gain more than a tenth in height: against a one-line font of 20, a height of 22
  // is refused and 23 accepted.
  if (two != nullptr && two->GetHeight() * 10 > one->GetHeight() * 11) layout = CaptionLayout{two, lines};
  return layout;
}

}  // namespace

// Runs the same layout as Paint and CaptionLines, so the font reported is the font drawn.
const ZVFont* WndProperty::CaptionFont() const {
  return LayCaption(GetFont(), GetCaption(), CaptionRoom(), mCaptionWidth != 0).font;
}

std::vector<std::string> WndProperty::CaptionLines() const {
  return LayCaption(GetFont(), GetCaption(), CaptionRoom(), mCaptionWidth != 0).lines;
}

const ZVFont* WndProperty::ValueFont() const {
  if (mMultiLine) return mhValueFont;
  const int s = OnePixel();
  // Three scaled pixels on each side, the same inset Paint gives the text.
  const int w = mEditRect.right - mEditRect.left - 6 * s;
  const int h = mEditRect.bottom - mEditRect.top;
  return textfit::Fit(mhValueFont, mValue.c_str(), w, std::max(h, 1), false);
}

textfit::Layout WndProperty::ValueLayout() const {
  if (mMultiLine) return textfit::Layout{mhValueFont, {mValue}};
  const int s = OnePixel();
  const int w = mEditRect.right - mEditRect.left - 6 * s;
  // Two pixels less than the box, matching the text rectangle in Paint.
  const int h = mEditRect.bottom - mEditRect.top - 2;
  const ZVFont* one = ValueFont();
  // The width is checked again because the fitted font may still be too wide for the value; the
  // layout then starts over from the value font.
  if (one != nullptr && textfit::Width(one, mValue.c_str()) <= w) return textfit::Layout{one, {mValue}};
  return textfit::Lay(mhValueFont, mValue.c_str(), w, std::max(h, 1), true);
}

int WndProperty::SetButtonSize(int value) {
  const int old = mBitmapSize;
  if (value != mBitmapSize) {
    mBitmapSize = value;
    UpdateButtonData();
    if (IsVisible()) Redraw();
  }
  return old;
}

DataField* WndProperty::SetDataField(DataField* field) {
  DataField* old = mDataField;
  // Setting the same field again leaves its use count alone.
  if (field == mDataField) return old;
  if (old != nullptr && old->Unuse() <= 0) {
    delete old;
    // The caller gets null instead of a pointer to the field just deleted; a non-null result is
    // still in use elsewhere.
    old = nullptr;
  }
  mDataField = field;
  if (field != nullptr) {
    field->Use();
    field->GetData();
    // A field with a list of choices is edited in a dialog and needs no arrows. For the others
    // mUseKeyboard is read here, so SetUseKeyboard has to be called before the field is set.
    if (field->GetSupportCombo()) {
      mDialogStyle = true;
      mBitmapSize = 0;
    } else {
      mDialogStyle = mUseKeyboard;
      mBitmapSize = (!mReadOnly && !mUseKeyboard) ? DLGSCALE(16) : 0;
    }
    mCanFocus = true;
    UpdateButtonData();
  }
  RefreshDisplay();
  return old;
}

void WndProperty::RefreshDisplay() {
  if (mDataField == nullptr) return;
  // A field edited in a picker or keyboard of its own keeps its unit while
  // selected: only a field stepped in place shows the bare edit text.
  const bool editedInPlace = HasFocus() && !mDialogStyle;
  SetText(editedInPlace ? mDataField->GetAsString() : mDataField->GetAsDisplayString());
  // Redraws even when the text is unchanged, since a change of focus also shows or hides the
  // arrows.
  Redraw();
}

void WndProperty::SetText(const char* text) {
  if (text == nullptr) text = "";
  if (mValue == text) return;
  mValue = text;
  Redraw();
}

bool WndProperty::SetReadOnly(bool value) {
  const bool old = mReadOnly;
  if (value == mReadOnly) return old;
  mReadOnly = value;
  if (value) {
    mBitmapSize = 0;
    mCanFocus = true;
  } else if (mDataField != nullptr && !mDialogStyle) {
    mBitmapSize = DLGSCALE(16);
  }
  UpdateButtonData();
  Redraw();
  return old;
}

void WndProperty::SetFont(const ZVFont* f) {
  if (f != nullptr && f->IsDefined()) {
    font = f;
    Invalidate();
  }
  mhValueFont = f;
}

void WndProperty::OnSetFocus() {
  WindowControl::OnSetFocus();
  // Focus decides between bare text and text with its unit, so the text is fetched again after the
  // base class has handled the change.
  RefreshDisplay();
}

void WndProperty::OnKillFocus() {
  WindowControl::OnKillFocus();
  RefreshDisplay();
}

void WndProperty::IncValue() {
  if (mDataField == nullptr) return;
  mDataField->Inc();
  // Read back from the field, so the box shows what the field holds after the step, without its
  // unit.
  SetText(mDataField->GetAsString());
}

void WndProperty::DecValue() {
  if (mDataField == nullptr) return;
  mDataField->Dec();
  SetText(mDataField->GetAsString());
}

void WndProperty::CallSpecial() {
  if (mDataField == nullptr) return;
  mDataField->Special();
  SetText(mDataField->GetAsString());
}

bool WndProperty::OnLButtonDown(const RasterPoint& point) {
  if (mDialogStyle) {
    if (mReadOnly) {
      OnHelp();
    } else if (!(mUseKeyboard && dlgKeyboard(this))) {
      dlgComboPicker(this);
    }
    return true;
  }
  // The first click just takes the focus. The arrows are drawn only with focus, so a click can't
  // step a value whose arrows weren't visible.
  if (!HasFocus()) {
    SetFocus();
    return true;
  }
  if (Inside(mHitRectDown, point)) {
    mDownDown = true;
    DecValue();
    Redraw();
  } else if (Inside(mHitRectUp, point)) {
    mUpDown = true;
    IncValue();
    Redraw();
  }
  return true;
}

bool WndProperty::OnLButtonUp(const RasterPoint&) {
  if (mDialogStyle) return true;
  if (mDownDown || mUpDown) {
    mDownDown = mUpDown = false;
    Redraw();
  }
  return true;
}

bool WndProperty::OnLButtonDblClick(const RasterPoint& point) { return OnLButtonDown(point); }

bool WndProperty::OnKeyDown(unsigned key) {
  switch (key) {
    case dlgkey::Left:
      DecValue();
      return true;
    case dlgkey::Right:
      IncValue();
      return true;
    case dlgkey::Return:
      // In dialog style the click position isn't looked at, so any point will do.
      if (mDialogStyle) return OnLButtonDown(RasterPoint{0, 0});
      if (KeyTimer(true, key)) return OnHelp();
      return false;
    default:
      return false;
  }
}

bool WndProperty::OnKeyUp(unsigned key) {
  // Called before the key is tested, so the release of any key ends the timing.
  const bool long_press = KeyTimer(false, key);
  if (key != dlgkey::Return) return false;
  if (long_press) return OnHelp();
  // A Return released before the long-press limit runs the field's special action.
  CallSpecial();
  return false;
}

void WndProperty::Paint(ZVSurface& surface) {
  if (!IsVisible()) return;
  WindowControl::Paint(surface);
  const int s = OnePixel(), b = mBitmapSize, h = GetHeight();

  surface.SetTextColor(mColorFore);
  if (!HasFocus()) surface.SetBkColor(mColorBack);
  surface.SetBackgroundTransparent();
  // A caption wider than its room is drawn in a smaller font (and one above
  // the box may start left of it) rather than under the box.
  const char* caption = GetCaption();
  const CaptionLayout layout = LayCaption(GetFont(), caption, CaptionRoom(), mCaptionWidth != 0);
  surface.SelectObject(layout.font);
  PixelSize tsize{0, 0};
  // Measured after the layout's font is selected, since the line height below comes from this
  // size.
  if (caption[0] != '\0') surface.GetTextSize(caption, &tsize);
  if (mCaptionWidth != 0) {
    const int lh = tsize.cy;
    // Centres the block of lines: two lines of 20 in a height of 60 start at 10 and 30.
    int y = (h - lh * int(layout.lines.size())) / 2;
    for (const std::string& line : layout.lines) {
      // Right-aligned, ending just before the down arrow; a line too wide for that starts at 1.
      const int x = std::max(1, mCaptionWidth - b - DLGSCALE(2) - surface.GetTextWidth(line.c_str()));
      surface.DrawText(x, y, line.c_str());
      y += lh;
    }
  } else {
    int x = mEditRect.left;
    // In a control 200 wide, a caption of 190 starting at 19 would end at 209, so it moves left to
    // 10.
    if (x + tsize.cx > GetWidth()) x = GetWidth() - tsize.cx;
    surface.DrawText(std::max(1, x), mEditRect.top - tsize.cy, caption);
  }

  if (mEditRect.right - mEditRect.left > b) {
    if (HasFocus() && !mReadOnly && !mDialogStyle && b > 0) {
      hBmpLeft32.Draw(surface, mHitRectDown.left, mHitRectDown.top, b, b);
      hBmpRight32.Draw(surface, mHitRectUp.left, mHitRectUp.top, b, b);
    }
    surface.SelectObject(ZV_BLACK_PEN);
    surface.SelectObject(ZV_WHITE_BRUSH);
    surface.Rectangle(mEditRect.left, mEditRect.top, mEditRect.right, mEditRect.bottom);
    // A grey fill dithers to dots that eat into the text on e-paper: a
    // read-only box is white and tells itself by a dashed frame.
    if (Canvas* canvas = surface.GetCanvas(); mReadOnly && canvas != nullptr) {
      // Paints over the solid black frame in white first, or the gaps between the dashes would
      // show black.
      canvas->DrawOutlineRectangle(mEditRect.left, mEditRect.top, mEditRect.right, mEditRect.bottom,
                                   Color(255, Color::OPAQUE));
      canvas->DrawOutlineRectangle(mEditRect.left, mEditRect.top, mEditRect.right, mEditRect.bottom,
                                   Pen(Pen::DASH, uint8_t(std::max(1, s)), Color(0, Color::OPAQUE)));
    }

    surface.SetTextColor(ZVColor::Grey(0));
    surface.SelectObject(ValueFont());
    PixelRect rc{mEditRect.left + 3 * s, mEditRect.top + 1, mEditRect.right - 3 * s,
                 mEditRect.bottom - 1};
    if (rc.right > rc.left && rc.bottom > rc.top) {
      const textfit::Layout lay = ValueLayout();
      // The fitted layout is drawn when it split or shortened the value; a value that fits whole
      // on one line takes the plain path in the font selected above.
      if (!mMultiLine && (lay.lines.size() > 1 || (lay.lines.size() == 1 && lay.lines[0] != mValue)))
        textfit::Draw(surface, lay, rc);
      else surface.DrawText(mValue.c_str(), &rc, mMultiLine ? 0x50 : 0x64);
    }
  }
}
