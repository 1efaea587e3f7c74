#include "platform/screen/ScreenScale.h"

int ScreenScale::screen_scale_int = 1024;
bool UseHiresBitmap = false;
float ScreenPixelRatio = 1.0f;
