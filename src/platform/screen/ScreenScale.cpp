#include "platform/screen/ScreenScale.h"

// The reference screen's values, until the screen set-up runs.
double ScreenScale::screen_scale_double = 1.0;
int ScreenScale::screen_scale_int = 1024;
bool UseHiresBitmap = false;
float ScreenPixelRatio = 1.0f;
