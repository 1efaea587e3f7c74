// The waypoint picture of the dialogs' rows stays inside the square it is
// given: the row's name begins right beside it (at 1072 x 1448 the icon's
// own size ran over the first digit of every name).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

struct ScaleKept {
  int saved = ScreenScale::screen_scale_int;
  ~ScaleKept() { ScreenScale::screen_scale_int = saved; }
};

TEST(WaypointPicto, StaysInsideItsSquare) {
  ScaleKept kept;
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  // The row height of the waypoint list at 240 x 320, 600 x 800 and 1072 x 1448.
  for (const int scale : {1024, 2560, 4573}) {
    ScreenScale::screen_scale_int = scale;
    const int h = 18 * scale / 1024, w = 3 * h;
    for (const int style : {1, 5, 7, 16}) {
      WAYPOINT wp{};
      wp.Style = style;
      std::vector<uint8_t> px(size_t(w * h), 255);
      Canvas canvas(WritableImageBuffer{px.data(), unsigned(w), unsigned(w), unsigned(h)});
      ZVPaintSurface surface(canvas);
      MapWindow::DrawWaypointPicto(surface, PixelRect{0, 0, h, h}, &wp);
      int inside = 0, outside = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (px[size_t(y * w + x)] < 128) ++(x < h ? inside : outside);
      EXPECT_GT(inside, 0) << "scale " << scale << " style " << style << ": the picture is drawn";
      EXPECT_EQ(outside, 0) << "scale " << scale << " style " << style;
    }
  }
  ZVUnloadProfileBitmaps();
  ZVUnloadFixedBitmaps();
}

}  // namespace
