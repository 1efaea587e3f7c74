// The 16 menu buttons.
#pragma once

#include "platform/PixelTypes.h"

class ButtonLabel {
public:
  static void CreateButtonLabels(const PixelRect& rect);
  static void Destroy();
};
