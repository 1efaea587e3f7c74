// The labelled value editor: a caption and an edit box showing a data field,
// edited through the picker or keyboard (dialog style) or with arrows.
#pragma once

#include <string>
#include <vector>

#include "ui/TextFit.h"
#include "ui/WindowControl.h"

class DataField;

class WndProperty : public WindowControl {
public:
  WndProperty(WindowControl* owner, const char* name, const char* caption, int x, int y,
              int width, int height, int caption_width, bool multiline = false);
  ~WndProperty() override;

  void Destroy() override;
  bool OnKeyDown(unsigned key) override;
  bool OnKeyUp(unsigned key) override;
  void SetFont(const ZVFont* font) override;
  bool OnLButtonDown(const RasterPoint& point) override;
  bool OnLButtonUp(const RasterPoint& point) override;
  bool OnLButtonDblClick(const RasterPoint& point) override;
  void Paint(ZVSurface& surface) override;
  bool SetReadOnly(bool value) override;
  void OnSetFocus() override;
  void OnKillFocus() override;

  DataField* SetDataField(DataField* field);
  DataField* GetDataField() const { return mDataField; }
  void RefreshDisplay();
  void SetText(const char* text);
  const char* GetText() const { return mValue.c_str(); }
  void SetUseKeyboard(bool value) { mUseKeyboard = value; }
  bool GetUseKeyboard() const { return mUseKeyboard; }
  int SetButtonSize(int value);
  int GetButtonSize() const { return mBitmapSize; }
  bool IsDialogStyle() const { return mDialogStyle; }
  const PixelRect& GetEditRect() const { return mEditRect; }
  int GetCaptionWidth() const { return mCaptionWidth; }
  // Moves the edit box's left edge (a caption beside the box only).
  void SetCaptionWidth(int value);
  // The room the caption has (beside the box: left of it; above: the whole
  // width over the box) and the font it is drawn in to fit there.
  PixelSize CaptionRoom() const;
  // The caption's font and lines: one line in the largest font that holds
  // it, or, beside the box, two lines when that gives a larger font.
  const ZVFont* CaptionFont() const;
  std::vector<std::string> CaptionLines() const;
  // The font the value is drawn in: the value font, or a smaller one that
  // holds a one-line value in the box.
  const ZVFont* ValueFont() const;
  // The value as drawn: one line in ValueFont, or two in a box high enough
  // when no legible font holds it on one, else shortened with an ellipsis.
  textfit::Layout ValueLayout() const;
  const PixelRect& GetHitRectUp() const { return mHitRectUp; }
  const PixelRect& GetHitRectDown() const { return mHitRectDown; }
  void IncValue();
  void DecValue();
  void CallSpecial();

private:
  void UpdateButtonData();

  PixelRect mEditRect{0, 0, 0, 0};
  const ZVFont* mhValueFont = nullptr;
  int mBitmapSize = 0;
  int mCaptionWidth = 0;
  PixelRect mHitRectUp{0, 0, 0, 0};
  PixelRect mHitRectDown{0, 0, 0, 0};
  bool mDownDown = false;
  bool mUpDown = false;
  bool mUseKeyboard = false;
  bool mMultiLine = false;
  DataField* mDataField = nullptr;
  std::string mValue;
  bool mDialogStyle = false;
};

// The long press of Return on a property: true once a key held down since
// its press reaches 2000 ms; it forgets the key on every key-up.
bool KeyTimer(bool isdown, unsigned key);
