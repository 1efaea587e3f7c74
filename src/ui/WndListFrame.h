// The scrolling list of the dialogs. It holds no items: the dialog counts and
// paints them through its list callback; one owner-drawn row child sits on
// the selected row and the others are painted through it.
#pragma once

#include "ui/WindowControl.h"

struct ListInfo_t {
  int TopIndex = 0;        // page-relative top row (always 0)
  int BottomIndex = 0;     // rows in use on the page
  int ItemIndex = 0;       // selected row within the page
  int DrawIndex = 0;       // row being painted, -1 during the count query
  int ScrollIndex = 0;     // absolute index of the first visible item
  int ItemCount = 0;
  int ItemInPageCount = 0; // rows per page
};

using OnListCallback_t = void (*)(WindowControl* sender, ListInfo_t* info);

class WndListFrame : public WndFrame {
public:
  static const int ScrollbarWidthInitial = 32;

  WndListFrame(WindowControl* owner, const char* name, int x, int y, int width, int height,
               OnListCallback_t list_callback);

  void CalcChildRect(int& x, int& y, int& cx, int& cy) const override;
  // The row child (its keys go to the list even before the first paint).
  bool IsRow(const WindowControl* control) const { return control != nullptr && control == Row(); }
  void Paint(ZVSurface& surface) override;
  // A left border moves the row right of it: the rows would hide it all but
  // below the last row.
  int SetBorderKind(int value) override;
  void Redraw() override;
  bool OnMouseMove(const RasterPoint& point) override;
  bool OnLButtonDown(const RasterPoint& point) override;
  bool OnLButtonUp(const RasterPoint& point) override;
  virtual bool OnLButtonDownNotify(Window*, const RasterPoint& point) { return OnLButtonDown(point); }

  void ResetList();
  void SetItemIndex(int index);
  void SetItemIndexPos(int index);
  int GetScrollBarWidth() const;
  // Asks the dialog about the item of DrawIndex; false (and no call) for a
  // row past the last item.
  bool PrepareItemDraw();
  bool ItemInRange() const;
  bool OnItemKeyDown(WindowControl* sender, unsigned key);
  bool RecalculateIndices(bool bigscroll);
  void SetEnterCallback(OnListCallback_t cb) { mOnListEnterCallback = cb; }

  // The row's width beside the scroll bar, however wide it shows now: text
  // wrapped to it holds whether or not the bar is drawn.
  int RowWidthBesideBar() const;

  const ListInfo_t& GetListInfo() const { return mListInfo; }
  const PixelRect& GetScrollBarRect() const { return rcScrollBar; }
  const PixelRect& GetScrollBarButtonRect() const { return rcScrollBarButton; }

private:
  WndFrame* Row() const;
  int RowHeight() const;
  int RowTop() const;  // one scaled pixel with a top border
  void RedrawScrolled();
  void DrawScrollBar(ZVSurface& surface);
  int ThumbHeight() const;
  void SelectItemFromScreen(const RasterPoint& point);
  int MaxScroll() const;
  void FitRowWidth(WndFrame& row);

  mutable int ScrollbarWidth = -1;
  int mRowWidthBesideBar = -1;  // the row's width as laid out, -1 before the first list
  OnListCallback_t mOnListCallback;
  OnListCallback_t mOnListEnterCallback = nullptr;
  ListInfo_t mListInfo;
  PixelRect rcScrollBarButton{0, 0, 0, 0};
  PixelRect rcScrollBar{0, 0, 0, 0};
  RasterPoint mScrollStart{0, 0};
  int mMouseScrollBarYOffset = 0;
  bool mMouseDown = false;
  bool mCaptureScrollButton = false;
  bool mCaptureScroll = false;
};

// The width a list's row wraps its text to (RowWidthBesideBar), or the
// control's own width when it is no list's row.
int RowTextWidth(const WindowControl* row);
