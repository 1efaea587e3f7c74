// The screen's size factor against the 240 x 320 reference screen, set by the
// screen set-up. Sizes written for the reference screen are scaled as
// (size x screen_scale_int) >> 10.
#pragma once

namespace ScreenScale {
extern int screen_scale_int;        // 1024 on the reference screen
extern double screen_scale_double;  // 1.0 on the reference screen
}  // namespace ScreenScale
