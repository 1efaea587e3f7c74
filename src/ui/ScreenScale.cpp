/*
 * Defines the shared size factors, which start at no scaling.
 */
#include "ui/ScreenScale.h"

namespace ScreenScale {
int screen_scale_int = 1024;
double screen_scale_double = 1.0;
}  // namespace ScreenScale
