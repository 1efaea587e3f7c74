// The info pages, the list pages and the bottom bar: each value in its
// column, titles whole, fields clear of the icons.
#include "draw/PagesRenderSupport.h"

using namespace pagesrender;

namespace {

// A pilot must see each value with its unit ending at its column, clear of the next value and of
// the screen edge, and the subtitle between the header and the clock.
TEST_F(PagesRender, InfoPages) {
  struct Case {
    const char* name;
    short page, type;
  } const cases[] = {{"info1", PAGE_INFO_1, 0}, {"info2", PAGE_INFO_2, 1}, {"info3", PAGE_INFO_3, 2},
                     {"info4", PAGE_INFO_4, 3}, {"info5", PAGE_INFO_5, 4}, {"target", PAGE_TARGET_INFO, 0},
                     {"target-traffic", PAGE_TARGET_TRAFFIC, 0}};
  for (const Size& s : kSizes) {
    Screen(s);
    Traffic(MW::DrawInfo);
    ZVTargetIndex = 11;
    for (const Case& c : cases) {
      auto p = Page(s, c.page, c.page >= PAGE_TARGET_INFO ? 4 : 1, c.type);
      zvtest::ExpectMatchesReference(*p, Name(c.name, s));
    }
  }
}

// The dark pixels' columns of the page's top rows (above the separator).
PixelRect TopInk(const zvtest::Pixels& p, int left, int right) {
  PixelRect box{int(p.width()), int(p.height()), -1, -1};
  for (int y = 0; y < InfoPageTopLineSeparator - 1; ++y)
    for (int x = left; x < right; ++x)
      if (p.at(x, y) < 128) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Page 1.3's long header and its subtitle on each screen: the subtitle (the
// pixels a language without it lacks) starts right of the header's end.
TEST_F(PagesRender, InfoPageSubtitleClearsTheHeader) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    std::unique_ptr<zvtest::Pixels> with, without;
    for (bool subtitle : {true, false}) {
      zvtest::LanguageLoaded language(std::string("_@M907 \"Final glide\"\r\n_@M912 \"") +
                                      (subtitle ? "No target" : "") + "\"\r\n");
      Screen(s);
      (subtitle ? with : without) = Page(s, PAGE_INFO_3, 1, 2);
    }
    const PixelRect header = TopInk(*without, 0, s.w / 2);
    PixelRect sub{s.w, s.h, -1, -1};
    for (int y = 0; y < InfoPageTopLineSeparator - 1; ++y)
      for (int x = 0; x < s.w; ++x)
        if (with->at(x, y) != without->at(x, y)) {
          sub.left = std::min(sub.left, x);
          sub.right = std::max(sub.right, x);
        }
    ASSERT_GE(sub.right, sub.left) << s.w << "x" << s.h << ": no subtitle";
    EXPECT_GT(sub.left, header.right + 1) << s.w << "x" << s.h;
    EXPECT_LT(sub.right, s.w - 1) << s.w << "x" << s.h;
  }
}

// The custom page's values with their units: right of each value's unit
// the next column's value starts, and the right column's units stay on the
// screen: no ink in the last three columns of the value rows.
TEST_F(PagesRender, CustomPageUnitsStayInTheirColumns) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    Screen(s);
    MW::DerivedDrawInfo.NavAltitude = -1034;
    auto p = Page(s, PAGE_INFO_4, 1, 3);
    int edge = 0;
    for (int y = InfoPageTopLineSeparator + 1; y < s.h; ++y) {
      int dark = 0;
      for (int x = 0; x < s.w; ++x) dark += p->at(x, y) < 128;
      if (dark > s.w * 7 / 10) continue;  // the separator line
      for (int x = s.w - 3; x < s.w; ++x) edge += p->at(x, y) < 128;
    }
    EXPECT_EQ(edge, 0) << s.w << "x" << s.h;
    // Between the columns (at the quarters of the width) a blank gap of at
    // least four pixels through the first value row's height.
    const int top = InfoPageTopLineSeparator + 1, bottom = top + (s.h - top) / 6;
    for (int q = 1; q <= 3; ++q) {
      const int at = s.w * q / 4;
      int run = 0, longest = 0;
      for (int x = at - s.w / 16; x < at + s.w / 16; ++x) {
        bool blank = true;
        for (int y = top; y < bottom && blank; ++y) blank = p->at(x, y) >= 128;
        run = blank ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_GE(longest, 4) << s.w << "x" << s.h << " between columns " << q << " and " << q + 1;
    }
  }
}

// The grid of the info pages as the page draws it: columns from the left
// margin in sixteenths of the width, the value line of each band.
struct InfoGrid {
  int col[17], valueRow[5];
  explicit InfoGrid(const Size& s) {
    auto sc = [](int v) { return (v * ScreenScale::screen_scale_int) >> 10; };
    const int q = (s.w - 2 * sc(3)) / 4;
    col[0] = sc(3);
    col[16] = s.w - sc(3);
    for (int k = 1; k < 4; ++k) col[4 * k] = col[0] + k * q;
    for (int b = 0; b < 16; b += 4) {
      col[b + 2] = col[b] + (col[b + 4] - col[b]) / 2;
      col[b + 1] = col[b] + (col[b + 2] - col[b]) / 2;
      col[b + 3] = col[b + 2] + (col[b + 4] - col[b + 2]) / 2;
    }
    // Band k's value line starts at grid row 3k: three quarters down the
    // first band, then three quarters of a band further each, each band
    // after the first pushed 6 further down than the one above.
    const int b0 = sc(1), h = (s.h - BottomSize - sc(2) - b0) / 4;
    auto mid = [](int a, int b) { return a + (b - a) / 2; };
    const int b4 = b0 + h, b8 = b0 + 2 * h, b12 = b0 + 3 * h;
    valueRow[1] = mid(h / 2, b4);
    valueRow[2] = mid(b4, b8) + sc(6);
    valueRow[3] = mid(b8, mid(b8, b12)) + sc(12);
    valueRow[4] = b12 + sc(18);
  }
};

// Pilots read a row of an info page as values side by side: between each
// value (with its unit) and the value right of it a blank gap, and the
// values of a row in one font (their digits stand equally tall). The
// fixture's values are long ones: a fast flight at 1500 m.
TEST_F(PagesRender, InfoPageRowsKeepTheirValuesApart) {
  struct InfoPage {
    const char* name;
    short page, type;
    short ids[4][4];  // by band, left to right (-1 a title of its own)
    short cols[4][4];
  } const pages[] = {
      {"1.1", PAGE_INFO_1, 0,
       {{11, 47, 72, 71}, {12, 3, 5, 4}, {0, 23, 6, 73}, {141, 7, 63, 10}},
       {{4, 9, 12, 16}, {4, 9, 12, 16}, {4, 9, 12, 16}, {5, 9, 13, 16}}},
      {"1.2", PAGE_INFO_2, 1,
       {{11, 3, 12, 72}, {0, 6, 24, 73}, {22, 2, 21, 63}, {141, 254, 254, 254}},
       {{4, 8, 12, 16}, {4, 8, 12, 16}, {4, 8, 12, 16}, {5, 9, 13, 16}}},
  };
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}, Size{240, 320}}) {
    Screen(s);
    MW::DrawInfo.Speed = 69.5;  // 250 km/h
    MW::DrawInfo.TrackBearing = 352;
    MW::DrawInfo.Vario = -3.5;
    MW::DerivedDrawInfo.Flying = true;
    MW::DerivedDrawInfo.LD = 95.3;
    MW::DerivedDrawInfo.CruiseLD = 128.9;
    MW::DerivedDrawInfo.Average30s = -3.4;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    for (const InfoPage& pg : pages) {
      auto p = Page(s, pg.page, 1, pg.type);
      const std::string where = std::string(pg.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
      p->surface.SelectObject(ZVXPanelBigFont);
      const int big = p->surface.GetTextHeight("0");
      const int gap = std::max(4, (4 * ScreenScale::screen_scale_int) >> 10);
      const InfoGrid grid(s);
      for (int band = 0; band < 4; ++band) {
        const int y0 = grid.valueRow[band + 1], y1 = y0 + big;
        int tops[4];
        for (int c = 0; c < 4; ++c) {
          const int right = grid.col[pg.cols[band][c]];
          const int left = c == 0 ? 0 : grid.col[pg.cols[band][c - 1]] + 1;
          tops[c] = -1;
          for (int y = y0; y < y1 && tops[c] < 0; ++y)
            for (int x = left; x <= right && tops[c] < 0; ++x)
              if (p->at(x, y) < 128) tops[c] = y;
          if (c == 3) continue;
          int inked = 0;
          for (int y = y0; y < y1; ++y)
            for (int x = right + 1; x <= right + gap; ++x) inked += p->at(x, y) < 128;
          EXPECT_EQ(inked, 0) << where << " band " << band + 1 << ": no gap right of column " << c + 1;
        }
        // Digits start their line equally high in one font.
        int first = -1;
        for (int c = 0; c < 4; ++c) {
          char value[ZVFORMAT_BUFFER_SIZE] = "", unit[ZVFORMAT_BUFFER_SIZE] = "", title[ZVFORMAT_BUFFER_SIZE] = "";
          MW::ZVFormatValue(pg.ids[band][c], false, value, unit, title);
          const char* v = value + (value[0] == '+' || value[0] == '-');
          if (!std::isdigit(static_cast<unsigned char>(v[0])) || tops[c] < 0) continue;
          if (first < 0) first = tops[c];
          EXPECT_NEAR(tops[c], first, 1) << where << " band " << band + 1 << " column " << c + 1 << " (" << value
                                         << ") in another font; digit height " << big;
        }
      }
    }
  }
}

// The traffic list with n targets spread around, one or two lines a row.
void ListTraffic(int n) {
  NMEA_INFO& info = MW::DrawInfo;
  for (FLARM_TRAFFIC& t : info.FLARM_Traffic) t = FLARM_TRAFFIC{};
  for (int k = 0; k < n; ++k) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[k];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 7.0 * k, 300 + 170.0 * k, &t.Latitude, &t.Longitude);
    t.ID = 0xDE0000 + k;
    t.Status = k % 7 == 3 ? PAGE_STATUS_GHOST : k % 7 == 5 ? PAGE_STATUS_ZOMBIE : PAGE_STATUS_LIVE;
    t.Altitude = 900 + 13.0 * k;
    t.Average30s = -2 + 0.1 * k;
    t.Locked = k == 2;
    if (k % 4 != 1) snprintf(t.Name, sizeof(t.Name), "D-%04u", static_cast<unsigned short>(1000 + k));
    else snprintf(t.Name, sizeof(t.Name), "X");
    if (k % 3 == 0) snprintf(t.Cn, sizeof(t.Cn), "%c%c", 'A' + k % 26, 'K');
  }
}

// A pilot must see every row of an empty or short list as dashes in the page's own ink (white on
// black, black on white), ghosts in italics as black as the others, and the title "Traffic" with
// its page count whole before the sort box.
TEST_F(PagesRender, ListPages) {
  for (const Size& s : kSizes)
    for (bool twoLines : {false, true}) {
      if (twoLines && s.w > s.h) continue;  // landscape rows are one line
      for (int n : {0, 8, 50}) {
        UseTwoLines = twoLines;
        Screen(s, n == 8 && s.w == 480);
        ListTraffic(n);
        LastDoTraffic = 0;
        ZVevent = 9;  // the page entered
        Page(s, PAGE_TRAFFIC);
        auto p = Page(s, PAGE_TRAFFIC);
        const std::string name = std::string("traffic") + std::to_string(n) + (twoLines ? "-2l" : "");
        zvtest::ExpectMatchesReference(*p, Name(name.c_str(), s, n == 8 && s.w == 480));
      }
    }
  UseTwoLines = false;
}

// The nearest-airspace list's title with its page count ends before the
// first column's header on each screen: right of the title's pixels (those
// a language without its name lacks) a blank gap, then the header "Type".
TEST_F(PagesRender, ListTitleClearsTheFirstColumnHeader) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    std::unique_ptr<zvtest::Pixels> full, noTitle;
    for (bool title : {true, false}) {
      zvtest::LanguageLoaded language(std::string("_@M1642 \"") + (title ? "Airspaces" : "") +
                                      "\"\r\n_@M752 \"Type\"\r\n_@M1300 \"Dist\"\r\n_@M1301 \"Dir\"\r\n"
                                      "_@M2186 \"Flags\"\r\n");
      Screen(s);
      ZVevent = 9;
      Page(s, PAGE_NEAREST_AIRSPACES);
      (title ? full : noTitle) = Page(s, PAGE_NEAREST_AIRSPACES);
    }
    // The header's rows: above the line under it.
    int line = 0;
    for (int y = 0; y < s.h / 4 && line == 0; ++y) {
      int dark = 0;
      for (int x = 0; x < s.w; ++x) dark += full->at(x, y) < 128;
      if (dark > s.w * 9 / 10) line = y;
    }
    ASSERT_GT(line, 0) << s.w << "x" << s.h;
    int end = -1;
    for (int y = 0; y < line; ++y)
      for (int x = 0; x < s.w; ++x)
        if (full->at(x, y) != noTitle->at(x, y)) end = std::max(end, x);
    ASSERT_GE(end, 0) << s.w << "x" << s.h;
    auto inkAt = [&](int x) {
      for (int y = 0; y < line; ++y)
        if (full->at(x, y) < 128) return true;
      return false;
    };
    for (int x = end + 1; x <= end + 3; ++x) EXPECT_FALSE(inkAt(x)) << s.w << "x" << s.h << " column " << x;
  }
}

// Every list page's title word reaches the screen whole, at each size: with
// its last letter dropped the page looks different (a title cut to fit the
// header would look the same).
TEST_F(PagesRender, ListTitlesAreWhole) {
  const unsigned titles[] = {1309, 1310, 1311, 1312, 1313, 1314, 1315, 1331, 1642, 1670};
  const unsigned headers[] = {1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1673, 1334, 752, 2186};
  std::string common;
  for (unsigned t : headers) common += "_@M" + std::to_string(t) + " \"" + MsgToken(t) + "\"\r\n";
  std::string whole = common, shortened = common;
  for (unsigned t : titles) {
    const std::string text = MsgToken(t);
    whole += "_@M" + std::to_string(t) + " \"" + text + "\"\r\n";
    shortened += "_@M" + std::to_string(t) + " \"" + text.substr(0, text.size() - 1) + "\"\r\n";
  }
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}, Size{1072, 1448}})
    for (short page : {PAGE_NEAREST_AIRPORTS, PAGE_NEAREST_LANDABLES, PAGE_NEAREST_TURNPOINTS, PAGE_NEAREST_AIRSPACES,
                       PAGE_COMMONS, PAGE_RECENT, PAGE_THERMALS, PAGE_TRAFFIC}) {
      std::unique_ptr<zvtest::Pixels> full, cut;
      for (bool all : {true, false}) {
        zvtest::LanguageLoaded language(all ? whole : shortened);
        Screen(s);
        ZVevent = 9;
        Page(s, page);
        (all ? full : cut) = Page(s, page);
      }
      EXPECT_NE(full->px, cut->px) << s.w << "x" << s.h << " page " << page;
    }
}

TEST_F(PagesRender, ListPageCounts) {
  // A page rectangle of eight lines: 50 items need 7 pages, and two-line
  // rows (4 items a page) would need 13, held at 9.
  for (bool twoLines : {false, true}) {
    UseTwoLines = twoLines;
    Screen({240, 320});
    ListTraffic(50);
    int eight = 0;
    for (int h = 60; h < 320 && eight == 0; ++h) {
      Reset_Single_DoInits(MDI_DRAWNEAREST);
      LastDoTraffic = 0;
      zvtest::Pixels p(240, 320, 100);
      MapSpaceMode = PAGE_TRAFFIC;
      MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, h});
      // Up from the first row selects the last row of the page.
      ZVevent = 4;
      MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, h});
      if (SelectedRaw[PAGE_TRAFFIC] + 1 == (twoLines ? 4 : 8)) eight = h;
    }
    ASSERT_NE(eight, 0) << twoLines;
    EXPECT_EQ(Numpages, twoLines ? 9 : 7) << twoLines;
  }
  UseTwoLines = false;
}

TEST_F(PagesRender, BottomBarStripes) {
  for (const Size& s : kSizes)
    for (short stripe = 0; stripe <= 9; ++stripe) {
      if (s.w != 600 && stripe > 1) continue;
      Screen(s);
      BottomMode = stripe;
      for (bool& c : ConfBB) c = true;
      MapSpaceMode = PAGE_INFO_1;
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawBottomBar(p.surface, PixelRect{0, 0, s.w, s.h});
      // Stripe 6 shows the machine's own CPU load: drawn, not compared.
      if (stripe != 6) zvtest::ExpectMatchesReference(p, Name(("bottombar" + std::to_string(stripe)).c_str(), s));
    }
}

// The icons of the lower right corner (page, logger, battery) are drawn over
// the bottom bar: the pilot must read every field's value and unit whole
// left of them, in every stripe and at every e-paper size, with long
// values (heights in feet, distances over 100 km).
TEST_F(PagesRender, BottomBarFieldsStayLeftOfTheIcons) {
  ZVLoadFixedBitmaps();
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}})
    for (short stripe = 0; stripe <= 9; ++stripe) {
      Screen(s);
      AltitudeUnit_Config = 1;
      Units::NotifyUnitChanged();
      MW::DerivedDrawInfo.NavAltitude = 3555;
      MW::DrawInfo.Altitude = 3555;
      MW::DrawInfo.BaroAltitude = 3555;
      MW::DrawInfo.BaroAltitudeAvailable = true;
      MW::DerivedDrawInfo.AltitudeAGL = 3333;
      MW::DerivedDrawInfo.TerrainValid = true;
      MW::DerivedDrawInfo.MaxHeightGain = 2222;
      MW::DerivedDrawInfo.Odometer = 123456;
      MW::DerivedDrawInfo.Flying = true;
      BottomMode = stripe;
      for (bool& c : ConfBB) c = true;
      MapSpaceMode = PAGE_INFO_1;
      const PixelRect rc{0, 0, s.w, s.h};
      const FlightModeLayout icons =
          LayoutFlightModeIcons(rc, BottomSize, hMM0.GetSize(), hLogger.GetSize(), hBattery12.GetSize());
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawBottomBar(p.surface, rc);
      const uint8_t ground = p.at(s.w - 1, s.h - 1);
      const struct {
        const char* name;
        RasterPoint at;
        PixelSize size;
      } boxes[] = {{"battery", icons.batteryPoint, icons.batteryNewSize},
                   {"logger", icons.loggerPoint, icons.loggerNewSize},
                   {"page", icons.mmPoint, icons.mmNewSize}};
      for (const auto& b : boxes) {
        ASSERT_GT(b.size.cx, 0) << b.name;
        int inked = 0;
        for (int y = std::max(b.at.y, s.h - BottomSize + 2); y < std::min(b.at.y + b.size.cy, s.h); ++y)
          for (int x = b.at.x; x < std::min(b.at.x + b.size.cx, s.w); ++x) inked += p.at(x, y) != ground;
        EXPECT_EQ(inked, 0) << s.w << "x" << s.h << " stripe " << stripe << ": under the " << b.name << " icon";
      }
      AltitudeUnit_Config = 0;
      Units::NotifyUnitChanged();
    }
  ZVUnloadFixedBitmaps();
}


}  // namespace
