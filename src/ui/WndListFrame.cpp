/*
 * Scrolls, selects and paints a list whose items live with the caller: a callback receives the
 * shared mListInfo record, gives the item count and supplies the item of DrawIndex. ResetList
 * comes first, because it sizes the page and asks for the count that later steps rely on. Keys,
 * taps and the SetItemIndex calls change ItemIndex (row on the page) and ScrollIndex (first
 * visible item), whose sum is the selected item, and RecalculateIndices brings the pair back into
 * range. Paint then draws the single row child once per unselected row and stores the scroll bar
 * rectangles that the mouse handlers test against.
 */
#include "ui/WndListFrame.h"

#include <algorithm>
#include <cstdint>

#include "draw/Bitmaps.h"
#include "draw/Pens.h"
#include "platform/screen/Canvas.h"

namespace {

// Clamp that stays defined when the bounds cross (an empty or short list):
// the lower bound wins.
int ClampIndex(int value, int low, int high) {
  // With 3 items and a page of 5 the highest scroll is -2; it is raised to 0 here, because
  // std::clamp is undefined for crossed bounds.
  if (high < low) high = low;
  return std::clamp(value, low, high);
}

// Right and bottom edges are outside, so an all-zero rectangle holds no point. DrawScrollBar
// relies on this to switch off hits on a bar that isn't drawn.
bool Inside(const PixelRect& rc, const RasterPoint& p) {
  return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
}

}  // namespace

WndListFrame::WndListFrame(WindowControl* owner, const char* name, int x, int y, int width,
                           int height, OnListCallback_t list_callback)
    : WndFrame(owner, name, x, y, width, height), mOnListCallback(list_callback) {
  SetForeColor(ZVColor::Grey(0));
  SetBackColor(ZVColor::Grey(255));
  mCaptionStyle = 0x150;
}

// The row is the first child, and null when there is none or it is no WndFrame, so callers test
// the result.
WndFrame* WndListFrame::Row() const {
  return mClients.empty() ? nullptr : dynamic_cast<WndFrame*>(mClients.front());
}

int WndListFrame::RowHeight() const {
  const WndFrame* row = Row();
  return row != nullptr ? row->GetHeight() : 0;
}

// The scale is fixed point with 10 fraction bits: 2048 gives an offset of 2 pixels, 1024 gives 1.
int WndListFrame::RowTop() const {
  return (mBorderKind & BORDER_TOP) ? (ScreenScale::screen_scale_int >> 10) : 0;
}

// Moves the row by the change between old and new inset, so setting the same border twice shifts
// nothing. The row's right edge stays put: with an inset of 1, left 0 and width 100 become 1 and
// 99. The remembered width follows, or FitRowWidth would bring the old one back; -1 (not yet
// measured) is left alone.
int WndListFrame::SetBorderKind(int value) {
  const int old = WndFrame::SetBorderKind(value);
  const int inset = ScreenScale::screen_scale_int >> 10;
  const int was = (old & BORDER_LEFT) ? inset : 0, now = (value & BORDER_LEFT) ? inset : 0;
  if (WndFrame* row = Row(); row != nullptr && was != now) {
    row->SetLeft(row->GetLeft() - was + now);
    row->SetWidth(std::max(0, row->GetWidth() + was - now));
    if (mRowWidthBesideBar >= 0) mRowWidthBesideBar = std::max(0, mRowWidthBesideBar + was - now);
  }
  return old;
}

int WndListFrame::GetScrollBarWidth() const {
  // Scaled on the first call and kept, which is why the field is mutable.
  if (ScrollbarWidth < 0) ScrollbarWidth = DLGSCALE(ScrollbarWidthInitial);
  return ScrollbarWidth;
}

int WndListFrame::MaxScroll() const {
  return std::max(0, mListInfo.ItemCount - mListInfo.ItemInPageCount);
}

void WndListFrame::CalcChildRect(int& x, int& y, int& cx, int& cy) const {
  // With a bar of 32 a width of -2 reaches the base class as -34; zero and positive widths pass
  // unchanged.
  if (cx < 0) cx -= GetScrollBarWidth();
  WndFrame::CalcChildRect(x, y, cx, cy);
}

bool WndListFrame::ItemInRange() const {
  // DrawIndex is tested on its own as well: during the count query it is -1, and with a scroll of
  // 5 the sum 4 would look like a valid item.
  const int item = mListInfo.DrawIndex + mListInfo.ScrollIndex;
  return mListInfo.DrawIndex >= 0 && item >= 0 && item < mListInfo.ItemCount;
}

bool WndListFrame::PrepareItemDraw() {
  // A row past the last item is left blank rather than asked for.
  if (!ItemInRange()) return false;
  if (mOnListCallback != nullptr) mOnListCallback(this, &mListInfo);
  return true;
}

void WndListFrame::ResetList() {
  mListInfo.ScrollIndex = mListInfo.ItemIndex = mListInfo.DrawIndex = 0;
  mListInfo.TopIndex = mListInfo.BottomIndex = mListInfo.ItemCount = 0;
  const int rowh = RowHeight();
  // Rounds the row count up and takes one off: with rows of 30, a height of 100 gives 4 - 1 = 3.
  // Without a row child the page is 0, which also avoids dividing by zero.
  mListInfo.ItemInPageCount = rowh > 0 ? std::max(0, (GetHeight() + rowh - 1) / rowh - 1) : 0;
  if (mOnListCallback != nullptr) {
    // The callback is called directly, since PrepareItemDraw refuses a DrawIndex of -1. The second
    // call, with 0, asks for the first item once the count is known.
    mListInfo.DrawIndex = -1;
    mOnListCallback(this, &mListInfo);
    mListInfo.DrawIndex = 0;
    if (mListInfo.ItemCount > 0) mOnListCallback(this, &mListInfo);
  }
  if (mListInfo.ItemCount < 0) mListInfo.ItemCount = 0;
  // A BottomIndex the callback left at 0 becomes the number of filled rows: 2 items on a page of 5
  // give 2. It then equals ItemCount, which means no scroll bar.
  if (mListInfo.BottomIndex == 0)
    mListInfo.BottomIndex = std::min(mListInfo.ItemInPageCount, mListInfo.ItemCount);
  if (WndFrame* row = Row()) {
    if (row->GetTop() != RowTop()) row->SetTop(RowTop());
    // Needs the final BottomIndex and ItemCount, as they decide whether the row may take the bar's
    // place.
    FitRowWidth(*row);
    row->Redraw();
  }
}

int WndListFrame::RowWidthBesideBar() const {
  if (mRowWidthBesideBar >= 0) return mRowWidthBesideBar;
  const WndFrame* row = Row();
  return row != nullptr ? row->GetWidth() : 0;
}

int RowTextWidth(const WindowControl* row) {
  if (row == nullptr) return 0;
  // The parent being a list is not enough: another child of the list keeps its own width.
  const auto* list = dynamic_cast<const WndListFrame*>(row->GetParent());
  return list != nullptr && list->IsRow(row) ? list->RowWidthBesideBar() : row->GetWidth();
}

void WndListFrame::FitRowWidth(WndFrame& row) {
  // Measured once, before the row is ever widened below; measuring again later could take the
  // widened size for the laid-out one.
  if (mRowWidthBesideBar < 0) mRowWidthBesideBar = row.GetWidth();
  // A row laid out beside the bar takes its place when no bar is drawn: the
  // selected row's mark then spans the list.
  const int bar = GetScrollBarWidth();
  // In a list 300 wide, a row at 1 with width 267 leaves 32, room for a bar of 32, so it grows to
  // 299 when no bar shows. A row already laid out over the bar's place keeps its width.
  const bool room = GetWidth() - (row.GetLeft() + mRowWidthBesideBar) >= bar;
  // Must stay the same test as in DrawScrollBar, or a widened row would lie under the bar.
  const bool drawn = mListInfo.BottomIndex != mListInfo.ItemCount;
  const int width = room && !drawn ? mRowWidthBesideBar + bar : mRowWidthBesideBar;
  if (row.GetWidth() != width) row.SetWidth(width);
}

// Puts the item on the top row unless too few items follow to fill the page. With 20 items and a
// page of 8, item 15 gets ScrollIndex 12 and ItemIndex 3. The min with index covers lists shorter
// than the page, where the scroll must stay 0.
void WndListFrame::SetItemIndex(int index) {
  const int count = mListInfo.ItemCount, page = mListInfo.ItemInPageCount;
  index = ClampIndex(index, 0, count - 1);
  mListInfo.ScrollIndex = index;
  mListInfo.ItemIndex = 0;
  if (count - index < page) {
    mListInfo.ItemIndex = std::min(page + index - count, index);
    mListInfo.ScrollIndex = index - mListInfo.ItemIndex;
  }
  RecalculateIndices(false);
}

// Unlike SetItemIndex, keeps the scroll at 0 while the item fits on the first page and enough
// items follow it.
void WndListFrame::SetItemIndexPos(int index) {
  const int count = mListInfo.ItemCount, page = mListInfo.ItemInPageCount;
  index = ClampIndex(index, 0, count - 1);
  mListInfo.ItemIndex = index;
  mListInfo.ScrollIndex = 0;
  if (count > page) {
    if (index >= page) {
      // One row past the page on purpose: RecalculateIndices turns it into a one-row scroll. With
      // 20 items and a page of 8, item 10 starts as 2 + 8 and ends as ScrollIndex 3, ItemIndex 7.
      mListInfo.ItemIndex = page;
      mListInfo.ScrollIndex = index - page;
    }
    if (count - index < page) {
      mListInfo.ScrollIndex = count - page;
      mListInfo.ItemIndex = page + index - count;
    }
  }
  RecalculateIndices(false);
}

void WndListFrame::Redraw() {
  Invalidate();
  if (WndFrame* row = Row()) row->Redraw();
}

void WndListFrame::RedrawScrolled() {
  // The row child stands for the selected item, so the callback is asked for that item before the
  // child moves to its new place.
  mListInfo.DrawIndex = mListInfo.ItemIndex;
  PrepareItemDraw();
  WndFrame* row = Row();
  if (row == nullptr) {
    Invalidate();
    return;
  }
  const int top = RowTop() + RowHeight() * (mListInfo.ItemIndex - mListInfo.TopIndex);
  if (row->GetTop() != top) {
    row->SetTop(top);
    row->Redraw();
  }
  // The other rows show other items after a scroll.
  Invalidate();
}

// Callers may leave ItemIndex one row off the page to ask for a scroll by one. Returns true when
// the selection was placed and redrawn, false when it ran into an end of the list and was only
// pulled back.
bool WndListFrame::RecalculateIndices(bool) {
  ListInfo_t& l = mListInfo;
  const int count = l.ItemCount, page = l.ItemInPageCount;
  l.ScrollIndex = ClampIndex(l.ScrollIndex, 0, count - page);
  // Down on the last of 20 items (ScrollIndex 12, ItemIndex 8) falls back to row 7. An empty list
  // also ends here, with both indices 0.
  if (l.ItemIndex + l.ScrollIndex >= count) {
    l.ItemIndex = std::max(0, count - l.ScrollIndex - 1);
    l.ScrollIndex = ClampIndex(l.ScrollIndex, 0, count - l.ItemIndex - 1);
    return false;
  }
  l.ScrollIndex = ClampIndex(l.ScrollIndex, 0, count - l.ItemIndex - 1);
  if (l.ItemIndex >= 0 && l.ItemIndex < l.BottomIndex) {
    RedrawScrolled();
    return true;
  }
  // Up from the top row: -1 with ScrollIndex 5 becomes row 0 with ScrollIndex 4.
  if (l.ItemIndex < 0) {
    l.ItemIndex = 0;
    if (l.ScrollIndex > 0) {
      --l.ScrollIndex;
      RedrawScrolled();
      return true;
    }
    return false;
  }
  if (count > page && l.ItemIndex + l.ScrollIndex < count) {
    ++l.ScrollIndex;
    l.ItemIndex = std::max(0, l.BottomIndex - 1);
    RedrawScrolled();
    return true;
  }
  l.ItemIndex = std::max(0, l.BottomIndex - 1);
  return false;
}

bool WndListFrame::OnItemKeyDown(WindowControl*, unsigned key) {
  ListInfo_t& l = mListInfo;
  const int count = l.ItemCount, page = l.ItemInPageCount;
  switch (key) {
    case dlgkey::Return:
      if (mOnListEnterCallback == nullptr) return false;
      mOnListEnterCallback(this, &mListInfo);
      RedrawScrolled();
      return true;
    case dlgkey::Up:
      --l.ItemIndex;
      return RecalculateIndices(false);
    case dlgkey::Down:
      ++l.ItemIndex;
      return RecalculateIndices(false);
    case dlgkey::Left:
      // The selected row keeps its place while the page moves under it. The result may be
      // negative, such as 3 - 8, and RecalculateIndices clamps it.
      if (l.ScrollIndex > 0 && count > page) l.ScrollIndex -= page;
      return RecalculateIndices(true);
    case dlgkey::Right:
      if (l.ItemIndex + l.ScrollIndex < count && count > page) l.ScrollIndex += page;
      return RecalculateIndices(true);
    default:
      mMouseDown = false;
      return false;
  }
}

void WndListFrame::Paint(ZVSurface& surface) {
  WndFrame* row = Row();
  if (row == nullptr) {
    WndFrame::Paint(surface);
    return;
  }
  row->SetIsListItem(true);
  if (!IsVisible()) return;
  WndFrame::Paint(surface);

  Canvas* canvas = surface.GetCanvas();
  const int rowh = RowHeight();
  if (canvas != nullptr && rowh > 0) {
    for (int k = 0; k < mListInfo.ItemInPageCount; ++k) {
      mListInfo.DrawIndex = mListInfo.TopIndex + k;
      // The row child sits on this row itself, so it isn't painted a second time here.
      if (mListInfo.DrawIndex == mListInfo.ItemIndex) continue;
      if (!ItemInRange()) continue;
      SubCanvas sub(*canvas, {row->GetLeft(), k * rowh + RowTop()}, row->GetSize());
      if (sub.GetWidth() == 0 || sub.GetHeight() == 0) continue;
      ZVPaintSurface rowSurface(sub);
      rowSurface.SelectObject(row->GetFont());
      // The same control serves as the selected row, so the flag is lifted again right after each
      // borrowed paint.
      row->SetDontPaintSelector(true);
      row->Paint(rowSurface);
      row->SetDontPaintSelector(false);
    }
  }
  // Back to the selected row, since the loop leaves DrawIndex on another one.
  mListInfo.DrawIndex = mListInfo.ItemIndex;
  DrawScrollBar(surface);
}

int WndListFrame::ThumbHeight() const {
  const int sw = GetScrollBarWidth(), h = GetHeight();
  if (mListInfo.ItemCount <= 0) return sw;
  // The thumb takes the page's share of the track: height 264 and bar 32 leave 200, so 8 of 20
  // items give 80. It is never smaller than the bar is wide, and the product is 64-bit so long
  // lists don't overflow.
  const int64_t t = int64_t(h - 2 * sw) * mListInfo.ItemInPageCount / mListInfo.ItemCount;
  return std::max<int>(sw, int(t));
}

void WndListFrame::DrawScrollBar(ZVSurface& surface) {
  if (mListInfo.BottomIndex == mListInfo.ItemCount) {
    rcScrollBar = rcScrollBarButton = PixelRect{0, 0, 0, 0};
    return;
  }
  const int sw = GetScrollBarWidth(), w = GetWidth(), h = GetHeight();
  rcScrollBar = PixelRect{w - sw, 0, w, h};
  surface.SelectObject(ZVPen_Black_N1);
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.Rectangle(rcScrollBar.left, rcScrollBar.top, rcScrollBar.right, rcScrollBar.bottom);

  const int t = ThumbHeight();
  const int span = mListInfo.ItemCount - mListInfo.ItemInPageCount;
  // Spreads the scroll range over the track the thumb leaves free: with 120 free and a span of 12,
  // ScrollIndex 6 puts the top at 32 + 60 = 92. OnMouseMove inverts this, so both must change
  // together.
  const int top = span > 0 ? sw + int(int64_t(mListInfo.ScrollIndex) * (h - 2 * sw - t) / span) : sw;
  rcScrollBarButton = PixelRect{rcScrollBar.left, top, rcScrollBar.right, top + t + 2};

  hScrollBarBitmapTop.Draw(surface, rcScrollBar.left, 0, sw, sw);
  hScrollBarBitmapBot.Draw(surface, rcScrollBar.left, h - sw, sw, sw);
  if (span > 0) {
    hScrollBarBitmapMid.Draw(surface, rcScrollBar.left, top + t / 2 - sw * 14 / 32, sw * 30 / 32,
                             sw * 28 / 32);
    surface.SelectObject(ZVPen_Black_N2);
    surface.Rectangle(rcScrollBarButton.left, rcScrollBarButton.top, rcScrollBarButton.right,
                      rcScrollBarButton.bottom);
  }
}

bool WndListFrame::OnLButtonDown(const RasterPoint& point) {
  mCaptureScroll = false;
  mMouseDown = true;
  SetCapture();
  ListInfo_t& l = mListInfo;
  const int count = l.ItemCount, page = l.ItemInPageCount, sw = GetScrollBarWidth();
  // The thumb lies inside the bar, so it is tested first. The grip offset keeps it from jumping to
  // the pointer when a drag begins.
  if (Inside(rcScrollBarButton, point)) {
    mCaptureScrollButton = true;
    mMouseScrollBarYOffset = std::max(0, point.y - rcScrollBarButton.top);
  } else if (Inside(rcScrollBar, point)) {
    if (point.y < rcScrollBar.top + sw) {
      l.ScrollIndex = std::max(0, l.ScrollIndex - 1);
    } else if (point.y >= rcScrollBar.bottom - sw) {
      l.ScrollIndex = ClampIndex(l.ScrollIndex + 1, 0, count - page);
    } else if (point.y < rcScrollBarButton.top) {
      l.ScrollIndex = std::max(0, l.ScrollIndex - page);
    } else if (l.ScrollIndex + page < count) {
      l.ScrollIndex = ClampIndex(l.ScrollIndex + page, 0, count - page);
    }
    Redraw();
  } else {
    mScrollStart = point;
  }
  return true;
}

bool WndListFrame::OnMouseMove(const RasterPoint& point) {
  if (!mMouseDown) return false;
  SetCapture();
  ListInfo_t& l = mListInfo;
  const int count = l.ItemCount, page = l.ItemInPageCount, h = GetHeight();
  if (!mCaptureScrollButton) {
    // Dragging the rows moves the items with the pointer: at 264 / 8 = 33 pixels a row, 70 pixels
    // down scrolls back by 2. The tests also keep both divisions from dividing by zero.
    if (count > page && page > 0 && h / page > 0) {
      const int rows = (point.y - mScrollStart.y) / (h / page);
      const int scroll = ClampIndex(l.ScrollIndex - rows, 0, count - page);
      if (scroll != l.ScrollIndex) {
        l.ScrollIndex = scroll;
        // Restarts the distance, so rows already scrolled aren't counted again on the next move.
        mScrollStart = point;
        mCaptureScroll = true;
        Redraw();
      }
    }
  } else {
    const int sw = GetScrollBarWidth();
    const int y = std::max(1, point.y - mMouseScrollBarYOffset);
    const int track = h - 2 * sw, t = ThumbHeight();
    int scroll = 0;
    // Thumb top back to scroll: (92 - 32) * 12 / 120 = 6. Positions beyond the track are clamped;
    // with no free track the scroll is 0.
    if (count > 0 && track - t > 0)
      scroll = ClampIndex(int(int64_t(MaxScroll()) * (y - sw) / (track - t)), 0, count - page);
    if (scroll != l.ScrollIndex) {
      l.ScrollIndex = scroll;
      Redraw();
    }
  }
  return false;
}

bool WndListFrame::OnLButtonUp(const RasterPoint& point) {
  ReleaseCapture();
  WndFrame* row = Row();
  // A released thumb selects nothing. The flags are cleared afterwards because
  // SelectItemFromScreen still reads mCaptureScroll.
  if (mMouseDown && !mCaptureScrollButton && row != nullptr) {
    SelectItemFromScreen(point);
    row->SetFocus();
  }
  mMouseDown = false;
  mCaptureScrollButton = false;
  mCaptureScroll = false;
  return true;
}

void WndListFrame::SelectItemFromScreen(const RasterPoint& point) {
  if (Inside(rcScrollBar, point)) return;
  const int rowh = RowHeight();
  if (rowh <= 0) return;
  const int row = point.y / rowh;
  if (row < 0 || row >= mListInfo.BottomIndex) return;
  // A tap on another row selects it; a tap on the selected row enters it, unless the press had
  // scrolled the list.
  if (row != mListInfo.ItemIndex) {
    mListInfo.ItemIndex = row;
    RecalculateIndices(false);
  } else if (!mCaptureScroll) {
    if (mOnListEnterCallback != nullptr) mOnListEnterCallback(this, &mListInfo);
    RedrawScrolled();
  }
}
