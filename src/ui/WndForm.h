// The top-level window of a dialog: title bar, client area, border, one
// periodic timer, a key handler and the nested modal loop.
#pragma once

#include "platform/PeriodClock.h"
#include "ui/WindowControl.h"

class WndForm;

using OnTimerNotify_t = void (*)(WndForm* sender);
using OnKeyDownNotify_t = int (*)(WndForm* sender, unsigned key);
using OnKeyUpNotify_t = int (*)(WndForm* sender, unsigned key);
using OnUser_t = int (*)(WndForm* sender, unsigned id);

// Modal results the engine produces.
enum { mrNone = 0, mrOK = 2, mrCancel = 3 };

class WndForm : public WindowControl {
public:
  WndForm(const char* name, const char* caption, int x, int y, int width, int height,
          bool modal = true);
  ~WndForm() override;

  void Destroy() override;
  void Show() override;
  void OnDestroy() override;
  bool OnUser(unsigned id) override;
  void SetFont(const ZVFont* font) override;
  void OnTimer() override;
  bool OnClose() override;
  void AddClient(WindowControl* client) override;
  void Paint(ZVSurface& surface) override;
  int SetBorderKind(int value) override;
  ZVColor SetForeColor(const ZVColor& value) override;
  ZVColor SetBackColor(const ZVColor& value) override;
  void SetCaption(const char* value) override;
  // A form set to a new size keeps its title bar and client area across it.
  void OnResize(PixelSize size) override;
  WindowControl* GetClientArea() override {
    return mClientWindow != nullptr ? mClientWindow : this;
  }
  WndForm* GetParentWndForm() override { return this; }

  // Runs the modal loop until a result is set (or the program quits).
  int ShowModal();
  // The key handling of the modal loop for keys no control took.
  bool OnKeyDownNotify(Window* window, unsigned key);

  int GetModalResult() const { return mModalResult; }
  int SetModalResult(int value) {
    const int old = mModalResult;
    mModalResult = value;
    return old;
  }
  const ZVFont* SetTitleFont(const ZVFont* font);
  const ZVFont* GetTitleFont() const { return mhTitleFont; }
  void SetTimerNotify(OnTimerNotify_t cb) { mOnTimerNotify = cb; }
  void SetKeyDownNotify(OnKeyDownNotify_t cb) { mOnKeyDownNotify = cb; }
  void SetOnUser(OnUser_t cb) { mOnUser = cb; }
  bool IsModal() const { return mModal; }
  const PixelRect& GetClientRect() const { return mClientRect; }
  const PixelRect& GetTitleRect() const { return mTitleRect; }
  unsigned GetEnterTime() const { return enterTime.GetStamp(); }

  // Modal loops running now; the message queue draws nothing meanwhile.
  static int ModalDepth();

private:
  void UpdateClientRect(int kind);
  bool Contains(const Window* window) const;

  int mModalResult = 0;
  ZVColor mColorTitle = ZVColor::Grey(0);
  ZVBrush mhBrushTitle{ZVColor::Grey(0)};
  const ZVFont* mhTitleFont = nullptr;
  WindowControl* mClientWindow = nullptr;
  PixelRect mClientRect{0, 0, 0, 0};
  PixelRect mTitleRect{0, 0, 0, 0};
  bool mModal = true;
  OnTimerNotify_t mOnTimerNotify = nullptr;
  OnKeyDownNotify_t mOnKeyDownNotify = nullptr;
  OnKeyUpNotify_t mOnKeyUpNotify = nullptr;
  OnUser_t mOnUser = nullptr;
  PeriodClock enterTime;
};
