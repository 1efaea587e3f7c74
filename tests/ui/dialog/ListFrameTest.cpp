/*
 * Checks how a list of rows selects, scrolls, paints and answers keys and taps. Make builds a form
 * with one list and a single child row. The list gets its item count and has its rows painted
 * through OnList, which answers from item_count and records the painted items in drawn. The tests
 * then send keys, taps or index calls and read the outcome back from the list's ListInfo_t. The
 * counters are shared by all tests, so each one starts with Make, which resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "DialogTestSupport.h"
#include "ui/WndForm.h"
#include "ui/WndListFrame.h"

namespace {

// Globals, because OnList and OnEnter are plain functions without a pointer to the fixture.
int item_count = 0;
int enters = 0;
std::vector<int> drawn;  // absolute items the dialog was asked to paint

// A DrawIndex of -1 asks for the item count; any other value is a row of the page to paint. Adding
// ScrollIndex gives the absolute item: row 1 at scroll 5 is item 6.
void OnList(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) {
    info->ItemCount = item_count;
    return;
  }
  drawn.push_back(info->DrawIndex + info->ScrollIndex);
}
void OnEnter(WindowControl*, ListInfo_t*) { ++enters; }

struct ListFrame : zvtest::DialogTest {
  std::unique_ptr<WndForm> form;
  WndListFrame* list = nullptr;
  WndOwnerDrawFrame* row = nullptr;

  // item_count has to be set before ResetList, whose count query OnList answers with it. A
  // repeated call replaces the form, so list and row must be assigned anew each time; the fixture
  // itself deletes only the form.
  void Make(int items, int list_height, int row_height) {
    item_count = items;
    enters = 0;
    drawn.clear();
    form = std::make_unique<WndForm>("frm", "", 0, 0, 240, 320);
    list = new WndListFrame(form.get(), "lst", 0, 0, 240, list_height, OnList);
    row = new WndOwnerDrawFrame(list, "row", 0, 0, -1, row_height, nullptr);
    list->SetEnterCallback(OnEnter);
    list->ResetList();
  }
  const ListInfo_t& info() const { return list->GetListInfo(); }
  // ItemIndex counts from the top of the page, so item 19 at scroll 13 has ItemIndex 6.
  int Selected() const { return info().ItemIndex + info().ScrollIndex; }
  void TearDown() override {
    form.reset();
    DialogTest::TearDown();
  }
};

}  // namespace

TEST_F(ListFrame, PageRowsAndTheLastItem) {
  Make(3, 200, 25);
  EXPECT_EQ(info().ItemInPageCount, 7) << "ceil(200 / 25) - 1";
  EXPECT_EQ(info().BottomIndex, 3);
  EXPECT_TRUE(list->OnItemKeyDown(row, dlgkey::Down));
  EXPECT_TRUE(list->OnItemKeyDown(row, dlgkey::Down));
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(list->OnItemKeyDown(row, dlgkey::Down)) << "the form takes the focus on";
  EXPECT_EQ(Selected(), 2);
  // Two steps up lead from item 2 to item 0 and the third is refused, which makes the chain false.
  // A refusal on an earlier step would also make it false, so the check on item 0 below is needed
  // as well.
  EXPECT_FALSE(list->OnItemKeyDown(row, dlgkey::Up) && list->OnItemKeyDown(row, dlgkey::Up) &&
               list->OnItemKeyDown(row, dlgkey::Up));
  EXPECT_EQ(Selected(), 0);
}

TEST_F(ListFrame, ScrollingKeepsTheLastPageFull) {
  Make(20, 200, 25);
  list->SetItemIndex(19);
  EXPECT_EQ(Selected(), 19);
  EXPECT_EQ(info().ScrollIndex, 13) << "items 13 to 19 fill the page";
  list->SetItemIndex(0);
  // Pages of 7 rows start at 0, 7 and then 14, but 14 would leave the last page short, so the
  // scroll stops at 20 - 7 = 13. One page back from there is 6.
  list->OnItemKeyDown(row, dlgkey::Right);
  list->OnItemKeyDown(row, dlgkey::Right);
  list->OnItemKeyDown(row, dlgkey::Right);
  EXPECT_EQ(info().ScrollIndex, 13) << "page down near the end";
  list->OnItemKeyDown(row, dlgkey::Left);
  EXPECT_EQ(info().ScrollIndex, 6);
  list->SetItemIndexPos(10);
  EXPECT_EQ(Selected(), 10);
  // Nine steps reach item 19 from item 10; the other 21 must change nothing.
  for (int i = 0; i < 30; ++i) list->OnItemKeyDown(row, dlgkey::Down);
  EXPECT_EQ(Selected(), 19);
  EXPECT_EQ(info().ScrollIndex, 13);
}

TEST_F(ListFrame, ReturnEntersTheSelectedItem) {
  Make(5, 100, 20);
  EXPECT_TRUE(list->OnItemKeyDown(row, dlgkey::Return));
  EXPECT_EQ(enters, 1);
  // Without a callback the list must report Return as not handled.
  list->SetEnterCallback(nullptr);
  EXPECT_FALSE(list->OnItemKeyDown(row, dlgkey::Return));
}

TEST_F(ListFrame, TappingSelectsTappingAgainEntersDraggingDoesNot) {
  Make(10, 100, 20);  // 4 rows a page
  // Rows are 20 high, so y = 45 falls in row 2.
  list->OnLButtonDown({10, 45});
  list->OnLButtonUp({10, 45});
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(enters, 0);
  list->OnLButtonDown({10, 45});
  list->OnLButtonUp({10, 45});
  EXPECT_EQ(enters, 1);
  // A drag of two rows' height scrolls and does not enter on release.
  list->OnLButtonDown({10, 90});
  // The pointer moves 50 pixels, two and a half rows, before the release.
  list->OnMouseMove({10, 40});
  list->OnLButtonUp({10, 45});
  EXPECT_EQ(enters, 1);
}

TEST_F(ListFrame, DegenerateListsNeitherDivideByZeroNorAskForMissingItems) {
  // By ceil(height / row) - 1, a row as high as the list or higher leaves 0 rows a page, and a
  // list of height 0 gives -1. A row height of 0 would be a division by zero.
  struct Case {
    int items, height, row;
  } cases[] = {{0, 100, 20}, {1, 100, 20}, {4, 100, 100}, {5, 100, 0}, {3, 0, 20}, {50, 10, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, list " << c.height << ", row " << c.row);
    Make(c.items, c.height, c.row);
    for (unsigned key : {dlgkey::Down, dlgkey::Right, dlgkey::Left, dlgkey::Up}) list->OnItemKeyDown(row, key);
    list->SetItemIndex(c.items + 5);
    list->SetItemIndexPos(-3);
    // x = 235 is at the right edge, where a scroll bar lies if there is one; x = 5 further down is
    // on the rows.
    list->OnLButtonDown({235, 5});
    list->OnMouseMove({235, 60});
    list->OnLButtonUp({235, 60});
    list->OnLButtonDown({5, 5});
    list->OnMouseMove({5, 90});
    list->OnLButtonUp({5, 90});
    EXPECT_GE(info().ScrollIndex, 0);
    EXPECT_GE(info().ItemIndex, 0);

    std::vector<uint8_t> px(240 * 320, 255);
    Canvas canvas(WritableImageBuffer{px.data(), 240, 240, 320});
    ZVPaintSurface surface(canvas);
    // Forgets earlier paint requests, so that only this Paint is judged.
    drawn.clear();
    list->Paint(surface);
    for (int item : drawn) {
      EXPECT_GE(item, 0);
      EXPECT_LT(item, c.items);
    }
  }
}

TEST_F(ListFrame, PaintsEveryVisibleRowButTheSelectedOne) {
  Make(20, 100, 20);
  list->SetItemIndex(5);
  std::vector<uint8_t> px(240 * 320, 255);
  Canvas canvas(WritableImageBuffer{px.data(), 240, 240, 320});
  ZVPaintSurface surface(canvas);
  drawn.clear();
  list->Paint(surface);
  const std::set<int> items(drawn.begin(), drawn.end());
  // Four rows fit and item 5 is at the top, so the page holds items 5 to 8.
  EXPECT_EQ(items, (std::set<int>{6, 7, 8})) << "the row child paints item 5 itself";
  EXPECT_GT(list->GetScrollBarRect().right, 0) << "more items than rows: a scroll bar";
}

// The keys go to the row here, not to the list, and nothing has been painted since Make, so
// passing them on must not depend on a first paint.
TEST_F(ListFrame, RowKeysReachTheListBeforeAnyPaint) {
  Make(5, 100, 20);
  EXPECT_TRUE(row->OnKeyDown(dlgkey::Down));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(row->OnKeyDown(dlgkey::Up));
  EXPECT_FALSE(row->OnKeyDown(dlgkey::Up)) << "the first item: the form moves the focus";
}

namespace {

// The selected row as it paints itself: marked by a solid black frame, its
// inside left as white as the other rows (a grey fill dithers to a
// checkerboard on e-paper, under black text), at the scales of 600 x 800
// and 1072 x 1448.
TEST_F(ListFrame, TheSelectedRowIsFramedNotGreyed) {
  for (const int scale : {2560, 4573}) {
    ScreenScale::screen_scale_int = scale;
    // The scale is in 1024ths: 2560 is 2.5 and makes the list 250 high with rows of 50.
    Make(3, 100 * scale / 1024, 20 * scale / 1024);
    row->SetCanFocus(true);
    row->SetFocus();
    ASSERT_TRUE(row->HasFocus());
    const int w = row->GetWidth(), h = row->GetHeight();
    // Starts as mid-grey, so a pixel the row leaves unpainted is counted as grey too.
    std::vector<uint8_t> px(size_t(w * h), 128);
    Canvas canvas(WritableImageBuffer{px.data(), unsigned(w), unsigned(w), unsigned(h)});
    ZVPaintSurface surface(canvas);
    row->Paint(surface);
    const int t = SelectedRowFrame();
    EXPECT_GE(t, scale / 1024) << "a frame of at least a scaled pixel";
    int grey = 0, frame_white = 0, inside_black = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t v = px[size_t(y * w + x)];
        // The outermost t pixels on each side belong to the frame.
        const bool edge = x < t || y < t || x >= w - t || y >= h - t;
        if (v != 0 && v != 255) ++grey;
        if (edge && v != 0) ++frame_white;
        if (!edge && v != 255) ++inside_black;
      }
    }
    EXPECT_EQ(grey, 0) << "scale " << scale;
    EXPECT_EQ(frame_white, 0) << "scale " << scale;
    EXPECT_EQ(inside_black, 0) << "scale " << scale;
    // The frame stays out of the inset the rows draw their text at.
    EXPECT_LT(t, DLGSCALE(2)) << "scale " << scale;
  }
}

// A row laid out beside the scroll bar spans the list when every item fits
// and no bar is drawn, and gives the bar its room back when one is.
TEST_F(ListFrame, TheRowSpansTheListWithoutAScrollBar) {
  ScreenScale::screen_scale_int = 4573;
  // Four rows of 80 fit a page of this list, so 3 items need no bar and the 30 set below do.
  Make(3, 400, 80);
  const int bar = list->GetScrollBarWidth();
  EXPECT_LT(list->GetWidth() - (row->GetLeft() + row->GetWidth()), bar / 4) << "three items fit";
  // Text wraps to the width beside the bar: a count that then brings the bar
  // in cannot leave lines wider than their row.
  const int wrap = RowTextWidth(row);
  EXPECT_LE(row->GetLeft() + wrap, list->GetWidth() - bar);
  item_count = 30;
  list->ResetList();
  EXPECT_LE(row->GetLeft() + row->GetWidth(), list->GetWidth() - bar) << "a bar is drawn";
  EXPECT_EQ(RowTextWidth(row), wrap);
  // The row must also widen again once the bar goes.
  item_count = 2;
  list->ResetList();
  EXPECT_LT(list->GetWidth() - (row->GetLeft() + row->GetWidth()), bar / 4);
}

}  // namespace
