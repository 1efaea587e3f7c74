// A grid of buckets over a fixed set of points of the plane, so that the
// points inside a rectangle are found without a walk over all of them. The
// grid only narrows the search: a query gives every point inside the
// rectangle (borders included) and some near it, which the caller tests
// exactly, so its answers stay those of a walk over all the points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class PointGrid {
public:
  // Point id's position (x, y); ids run from 0 to n - 1.
  using PositionOf = std::function<void(uint32_t id, double& x, double& y)>;

  // About perCell points a cell. Points with a coordinate that is not
  // finite, or outside [xmin, xmax] x [ymin, ymax], belong to no cell and
  // are candidates of every query.
  void Build(uint32_t n, const PositionOf& position, double xmin, double ymin, double xmax, double ymax,
             double perCell = 4);
  void Clear();

  // Appends the candidates of [x0, x1] x [y0, y1] to out, cell by cell (in
  // no useful order; SortUnique sorts them). A bound that is not a number
  // asks for every point.
  void Candidates(double x0, double y0, double x1, double y1, std::vector<uint32_t>& out) const;

  uint32_t Size() const { return size_; }
  // Heap bytes the grid holds.
  size_t Bytes() const;

  static void SortUnique(std::vector<uint32_t>& ids);

private:
  int Column(double x) const;
  int Row(double y) const;

  uint32_t size_ = 0;
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  double perX_ = 0, perY_ = 0;  // cells per unit
  int cols_ = 0, rows_ = 0;
  std::vector<uint32_t> start_;  // cols_ * rows_ + 1 offsets into ids_
  std::vector<uint32_t> ids_;    // by cell, each cell in id order
  std::vector<uint32_t> loose_;  // in no cell
};
