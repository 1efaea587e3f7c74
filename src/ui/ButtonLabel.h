// The 16 menu buttons.
#pragma once

#include "platform/PixelTypes.h"

class ButtonLabel {
public:
  static void CreateButtonLabels(const PixelRect& rect);
  static void Destroy();
  // Shows the text on button index (0 to 15), hides it for a null text.
  static void SetLabelText(int index, const char* text);
  // The button's label expanded without being greyed.
  static bool IsEnabled(int index);
  static bool IsVisible(int index);
};
