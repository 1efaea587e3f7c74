/*
 * Sorts points into the cells of a uniform grid so that a rectangle query visits only nearby ones.
 * Build stores the ids cell by cell, row after row, with start_ giving where each cell begins;
 * points outside the given bounds go to loose_. Candidates returns whole cells plus all loose ids,
 * so callers must still test the positions.
 */
#include "lib/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell number along one axis: monotonic in v, so a point between two
// bounds lies in a cell between theirs.
int CellOf(double v, double origin, double per, int count) {
  const double c = std::floor((v - origin) * per);
  if (!(c > 0)) return 0;  // also NaN
  // The comparison comes before the cast, so a huge value cannot overflow int; a point on the
  // upper bound falls into the last cell.
  return c >= count - 1 ? count - 1 : static_cast<int>(c);
}

}  // namespace

int PointGrid::Column(double x) const { return CellOf(x, x0_, perX_, cols_); }
int PointGrid::Row(double y) const { return CellOf(y, y0_, perY_, rows_); }

void PointGrid::Clear() {
  size_ = 0;
  cols_ = rows_ = 0;
  start_.clear();
  start_.shrink_to_fit();
  ids_.clear();
  ids_.shrink_to_fit();
  loose_.clear();
  loose_.shrink_to_fit();
}

void PointGrid::Build(uint32_t n, const PositionOf& position, double xmin, double ymin, double xmax, double ymax,
                      double perCell) {
  Clear();
  size_ = n;
  std::vector<double> xs(n), ys(n);
  bool any = false;
  double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  for (uint32_t i = 0; i < n; ++i) {
    position(i, xs[i], ys[i]);
    const double x = xs[i], y = ys[i];
    // Written as a negation so that NaN coordinates also become loose.
    if (!(x >= xmin && x <= xmax && y >= ymin && y <= ymax)) {
      loose_.push_back(i);
      continue;
    }
    if (!any) {
      bx0 = bx1 = x;
      by0 = by1 = y;
      any = true;
    }
    bx0 = std::min(bx0, x);
    bx1 = std::max(bx1, x);
    by0 = std::min(by0, y);
    by1 = std::max(by1, y);
  }
  x0_ = bx0, y0_ = by0, x1_ = bx1, y1_ = by1;
  const double placed = double(n - loose_.size());
  const double cells = std::clamp(placed / std::max(perCell, 1.0), 1.0, double(1 << 22));
  const double w = bx1 - bx0, h = by1 - by0;
  if (w > 0 && h > 0) {
    // Makes cells roughly square: 1000 points at 10 per cell in a box four times as wide as high
    // give 20 columns and 5 rows.
    cols_ = std::clamp(static_cast<int>(std::lround(std::sqrt(cells * w / h))), 1, static_cast<int>(cells));
    rows_ = std::max(1, static_cast<int>(cells / cols_));
  } else {
    // On a line or a point: cells along the longer side only.
    cols_ = w > 0 ? static_cast<int>(cells) : 1;
    rows_ = h > 0 ? static_cast<int>(cells) : 1;
  }
  // A scale of 0 avoids dividing by a zero extent and puts every point in cell 0 of that axis.
  perX_ = w > 0 ? cols_ / w : 0;
  perY_ = h > 0 ? rows_ / h : 0;

  // A counting sort by cell keeps the ids of a cell in order.
  start_.assign(size_t(cols_) * rows_ + 1, 0);
  std::vector<uint32_t> cellOf(n, UINT32_MAX);
  size_t looseAt = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // loose_ was filled in ascending order, so one cursor is enough to skip its ids.
    if (looseAt < loose_.size() && loose_[looseAt] == i) {
      ++looseAt;
      continue;
    }
    cellOf[i] = uint32_t(Row(ys[i])) * cols_ + uint32_t(Column(xs[i]));
    // Counting one place further on makes the running sum yield starts: counts 2, 0, 3 become 0,
    // 2, 2, 5, and cell c spans start_[c] to start_[c + 1].
    ++start_[cellOf[i] + 1];
  }
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  ids_.resize(start_.back());
  // The write positions advance in a copy, as start_ must keep the cell starts.
  std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
  for (uint32_t i = 0; i < n; ++i)
    if (cellOf[i] != UINT32_MAX) ids_[next[cellOf[i]]++] = i;
}

void PointGrid::Candidates(double x0, double y0, double x1, double y1, std::vector<uint32_t>& out) const {
  out.insert(out.end(), loose_.begin(), loose_.end());
  if (ids_.empty()) return;
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
    out.insert(out.end(), ids_.begin(), ids_.end());
    return;
  }
  // Column and Row clamp to the border cells, so without this test a query beside the grid would
  // return those.
  if (x1 < x0_ || x0 > x1_ || y1 < y0_ || y0 > y1_ || x1 < x0 || y1 < y0) return;
  const int c0 = Column(x0), c1 = Column(x1), r0 = Row(y0), r1 = Row(y1);
  for (int r = r0; r <= r1; ++r) {
    const size_t row = size_t(r) * cols_;
    // Cells next to each other in a row are contiguous in ids_, so one copy covers columns c0 to
    // c1.
    out.insert(out.end(), ids_.begin() + start_[row + c0], ids_.begin() + start_[row + c1 + 1]);
  }
}

size_t PointGrid::Bytes() const {
  return (start_.capacity() + ids_.capacity() + loose_.capacity()) * sizeof(uint32_t);
}

void PointGrid::SortUnique(std::vector<uint32_t>& ids) {
  // std::unique drops only neighbouring duplicates, so the ids must be sorted first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}
