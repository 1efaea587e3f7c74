// The controls every dialog is built of: the common base with its border,
// colours, focus, help and client list, the text frame, the owner-drawn frame
// and the push button. Main thread only.
#pragma once

#include <list>
#include <string>

#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVColor.h"
#include "platform/surface/ZVSurface.h"
#include "platform/window/ZVWindow.h"

class WindowControl;
class WndForm;
class WndButton;
class SingleWindow;

// A size of the 240 x 320 reference screen in pixels of this screen.
inline int DLGSCALE(int value) { return (value * ScreenScale::screen_scale_int) >> 10; }

// Grey of a colour given as red, green and blue bytes (the rounded luma).
inline unsigned char RGBToGrey(unsigned r, unsigned g, unsigned b) {
  return static_cast<unsigned char>((g * 3576 + r * 1063 + b * 361 + 2500) / 5000);
}

// The key codes the controls act on (Linux input codes, the space bar as
// the key table gives it).
namespace dlgkey {
constexpr unsigned Escape = 1, Return = 28, Space = ' ', Up = 103, Left = 105, Right = 106,
                   Down = 108, Power = 116;
}

using ClickNotifyCallback_t = void (*)(WndButton* sender);
using OnPaintCallback_t = void (*)(WindowControl* sender, ZVSurface& surface);
using OnHelpCallback_t = void (*)(WindowControl* sender);

// Marks a list's selected row (over what the row drew) and the focused
// control of a dialog (under what it draws): a thick frame just inside,
// black but on a dark form. A grey fill dithers to a checkerboard on e-paper, and
// black text on it is the hardest line to read; the frame leaves the row's
// text, pictures and colour swatches as the other rows show them.
void DrawSelectedRow(ZVSurface& surface, int width, int height, const ZVColor& colour = ZVColor::Grey(0));
// The frame's thickness, kept inside the inset the rows draw their text at.
int SelectedRowFrame();

// The window top-level forms open over (the program's main window); null
// leaves forms without a parent, as in tests that need no screen.
void SetFormsMainWindow(SingleWindow* window);
SingleWindow* FormsMainWindow();

class WndCtrlBase : public ZVWindow<ContainerWindow> {
public:
  std::string _szWndText;  // the caption; _szWndName is the name

  void SetWndText(const char* text) override { _szWndText = text ? text : ""; }
  const char* GetWndText() const override { return _szWndText.c_str(); }
  bool OnLButtonDown(const RasterPoint&) override { return true; }
  bool OnLButtonUp(const RasterPoint&) override { return true; }
};

class WindowControl : public WndCtrlBase {
public:
  enum BorderKind_t { bkNone = 0, bkTop = 1, bkRight = 2, bkBottom = 3, bkLeft = 4 };
  static constexpr int BORDER_TOP = 1 << bkTop, BORDER_RIGHT = 1 << bkRight,
                       BORDER_BOTTOM = 1 << bkBottom, BORDER_LEFT = 1 << bkLeft;

  WindowControl(WindowControl* owner, const char* name, int x, int y, int width, int height,
                bool visible = true);
  ~WindowControl() override;

  // Destroys the clients (deleting them), then the window.
  void Destroy() override;

  virtual void PaintBorder(ZVSurface& surface);
  virtual void PaintSelector(ZVSurface&) {}
  // Resolves the layout codes of a new child (negative positions and sizes).
  virtual void CalcChildRect(int& x, int& y, int& cx, int& cy) const;
  virtual void AddClient(WindowControl* client);
  virtual void Paint(ZVSurface& surface);
  virtual bool OnHelp();
  virtual bool SetReadOnly(bool value);
  virtual int SetBorderKind(int value);
  virtual ZVColor SetForeColor(const ZVColor& value);
  virtual ZVColor SetBackColor(const ZVColor& value);
  virtual void SetCaption(const char* value);
  virtual WindowControl* GetClientArea() { return this; }
  virtual WindowControl* GetParent() const { return mOwner; }
  virtual WndForm* GetParentWndForm() { return mParentWndForm; }

  bool OnPaint(ZVSurface& surface, const PixelRect& rect) override;
  bool OnClose() override;
  void OnSetFocus() override;
  void OnKillFocus() override;

  const char* GetCaption() const { return GetWndText(); }
  const char* GetWndName() const { return _szWndName.c_str(); }
  int GetBorderKind() const { return mBorderKind; }
  bool GetReadOnly() const { return mReadOnly; }
  ZVColor GetForeColor() const { return mColorFore; }
  ZVColor GetBackColor() const { return mColorBack; }
  const ZVBrush& GetBackBrush() const { return mBrushBk; }
  bool SetCanFocus(bool value) {
    const bool old = mCanFocus;
    mCanFocus = value;
    return old;
  }
  void SetHelpText(const char* text);
  const char* GetHelpText() const { return mHelpText.empty() ? nullptr : mHelpText.c_str(); }
  void SetOnHelpCallback(OnHelpCallback_t cb) { mOnHelpCallback = cb; }
  // A help text or a help callback: the help button has something to show.
  bool HasHelp() const { return !mHelpText.empty() || mOnHelpCallback != nullptr; }
  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }
  void SetDontPaintSelector(bool value) { mDontPaintSelector = value; }

  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  int GetLeft() const { return position.x; }
  int GetTop() const { return position.y; }

  // Depth first, this control first; case-sensitive.
  WindowControl* FindByName(const char* name);
  // The control that takes the focus here: this one, or the first client
  // holding a focusable control; null when none.
  WindowControl* GetCanFocus();
  WindowControl* FocusNext(WindowControl* sender);
  WindowControl* FocusPrev(WindowControl* sender);
  // Controls whose caption holds '*' are shown only in advanced mode.
  void FilterAdvanced(bool advanced);

  const std::list<WindowControl*>& Clients() const { return mClients; }

  static int InstCount;

protected:
  WindowControl* mOwner = nullptr;
  WndForm* mParentWndForm = nullptr;
  int mBorderKind = 0;
  ZVColor mColorBack = ZVColor::Grey(255);
  ZVColor mColorFore = ZVColor::Grey(0);
  ZVBrush mBrushBk{ZVColor::Grey(255, Color::TRANSPARENT)};
  ZVBrush mBrushBorder{ZVColor::Grey(0)};
  std::string mHelpText;
  OnHelpCallback_t mOnHelpCallback = nullptr;
  int mTag = 0;
  bool mReadOnly = false;
  bool mCanFocus = false;
  bool mDontPaintSelector = false;
  std::list<WindowControl*> mClients;

private:
  bool mDestroyed = false;
};

// The control with the keyboard focus, and the last one that took it.
extern WindowControl* ActiveControl;
extern WindowControl* LastFocusControl;

class WndFrame : public WindowControl {
public:
  WndFrame(WindowControl* owner, const char* name, int x, int y, int width, int height);

  bool OnKeyDown(unsigned key) override;
  bool OnLButtonDown(const RasterPoint& point) override;
  void Paint(ZVSurface& surface) override;

  unsigned SetCaptionStyle(unsigned value);
  unsigned GetCaptionStyle() const { return mCaptionStyle; }
  int GetLastDrawTextHeight() const { return mLastDrawTextHeight; }
  void SetIsListItem(bool value) { mIsListItem = value; }
  // The row child of a list, painting the list's selected item with the focus.
  bool IsSelectedListRow() const;

protected:
  // The frame's paint; false when it is a list row past the last item,
  // which is left blank.
  bool PaintFrame(ZVSurface& surface);

  bool mIsListItem = false;
  int mLastDrawTextHeight = 0;
  unsigned mCaptionStyle = 0x150;
  bool mLButtonDown = false;
};

class WndOwnerDrawFrame : public WndFrame {
public:
  WndOwnerDrawFrame(WindowControl* owner, const char* name, int x, int y, int width, int height,
                    OnPaintCallback_t paint)
      : WndFrame(owner, name, x, y, width, height), mOnPaintCallback(paint) {}

  void SetOnPaintNotify(OnPaintCallback_t paint) { mOnPaintCallback = paint; }
  void Paint(ZVSurface& surface) override;

private:
  OnPaintCallback_t mOnPaintCallback;
};

// One entry of the LED colour ramps: colour 1 to colour 2 in l steps.
struct _LEDCOLORRAMP {
  unsigned char r1, g1, b1, r2, g2, b2;
  unsigned short l;
};
extern const _LEDCOLORRAMP LedRamp[9];

class WndButton : public WindowControl {
public:
  WndButton(WindowControl* owner, const char* name, const char* caption, int x, int y, int width,
            int height, ClickNotifyCallback_t click);

  bool OnKeyDown(unsigned key) override;
  bool OnKeyUp(unsigned key) override;
  bool OnLButtonDown(const RasterPoint& point) override;
  bool OnLButtonUp(const RasterPoint& point) override;
  bool OnLButtonDblClick(const RasterPoint& point) override;
  void Paint(ZVSurface& surface) override;

  virtual void LedSetMode(unsigned short value) { mLedMode = value; }
  virtual void LedSetSize(unsigned short value) { mLedSize = value; }
  virtual void LedSetColor(unsigned short value) { mLedColor = value; }
  virtual void LedSetOnOff(bool value) { mLedOnOff = value; }
  bool LedGetOnOff() const { return mLedOnOff; }

  void SetOnClickNotify(ClickNotifyCallback_t click) { mOnClickNotify = click; }
  ClickNotifyCallback_t GetOnClickNotify() const { return mOnClickNotify; }
  bool IsDown() const { return mDown; }

private:
  bool mDown = false;
  unsigned short mLedMode = 0;
  bool mLedOnOff = false;
  unsigned short mLedSize = 5;
  unsigned short mLedColor = 0;
  int mLastDrawTextHeight = -1;
  ClickNotifyCallback_t mOnClickNotify;
};
