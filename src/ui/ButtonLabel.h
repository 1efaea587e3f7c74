// The 16 menu buttons over the map and their label macros.
#pragma once

#include <cstddef>

#include "lib/PixelTypes.h"
#include "ui/WndTextLabel.h"

// One menu button: a press that begins on it and ends on it runs the
// current menu mode's event for its number.
class MenuButton : public WndTextLabel {
public:
  unsigned _MenuId = ~0u;  // 1 to 16 once created
  bool _EnableMenu = false;
  bool _LButtonDown = false;

  bool OnLButtonDown(const RasterPoint&) override;
  bool OnLButtonUp(const RasterPoint&) override;
  bool OnLButtonDblClick(const RasterPoint&) override;
  // A greyed label stays black on white, haloed, on a dotted face.
  bool OnPaint(ZVSurface& surface, const PixelRect& rc) override;
  using WndTextLabel::OnPaint;
};

class ButtonLabel {
public:
  static constexpr int NUMBUTTONLABELS = 16;

  // Creates the 16 windows, hidden, as children of the main window.
  static void CreateButtonLabels(const PixelRect& rect);
  static void SetFont(const ZVFont* font);
  // Destroys the windows only: the buttons live on, so a button whose
  // handler shut the program down returns into a live object.
  static void Destroy();
  // Shows the expanded text on button 1 to 16, hides it for a null or blank
  // text; other numbers are ignored.
  static void SetLabelText(int button, const char* text);
  static bool IsVisible(int button);
  // The button's label expanded without being greyed; false outside 1 to 16.
  static bool IsEnabled(int button);
  // The button's window (tests); null outside 1 to 16.
  static MenuButton* Button(int button);
};

// The rectangle of menu button 1 to 16 on that screen.
PixelRect GetButtonPosition(unsigned button, const PixelRect& rc);

// Copies in into out (at most size - 1 characters) expanding the label
// macros; true when the label is greyed.
bool ExpandMacros(const char* in, char* out, size_t size);
