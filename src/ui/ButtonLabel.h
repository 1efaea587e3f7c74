// The 16 menu buttons.
#pragma once

#include "lib/PixelTypes.h"

class ButtonLabel {
public:
  static void CreateButtonLabels(const PixelRect& rect);
  static void Destroy();
  // Shows the text on button 1 to 16, hides it for a null text; other
  // numbers are ignored.
  static void SetLabelText(int button, const char* text);
  // The button's label expanded without being greyed; false outside 1 to 16.
  static bool IsEnabled(int button);
  static bool IsVisible(int button);
};
