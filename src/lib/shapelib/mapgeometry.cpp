// Planar geometry over shapes: point-in-polygon, intersections, distances,
// label points and clipping to a rectangle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/shapelib/mapshape.h"

// Answers planar questions about points, segments and shapes, and rewrites shapes for drawing. The
// small tests build on one another: the distance to a shape combines ring parity with segment
// distances, and the label functions reuse the same parity and lengths. Clipping collects new
// lines in a temporary shape and then moves them into the caller's shape, whose bounds must be
// current beforehand because they decide whether clipping runs. The pixel conversions change
// points in place and leave the stored bounds as they were. No state is kept between calls.
int msPointInPolygon(const pointObj* p, const lineObj* c) {
  int status = 0;
  // j starts at the last point, so the closing edge is tested whether or not the ring repeats its
  // first point; a repeated point only adds a zero-length edge that fails the height test.
  for (int i = 0, j = c->numpoints - 1; i < c->numpoints; j = i++) {
    const pointObj &a = c->point[i], &b = c->point[j];
    // Each edge owns its lower end but not its upper one, so a ray through a shared vertex is not
    // counted twice, and a horizontal edge never reaches the division. For the square 0..4 and the
    // point (1, 2), the edge at x = 4 toggles (1 < 4) and the edge at x = 0 does not, giving 1.
    if (((a.y <= p->y && p->y < b.y) || (b.y <= p->y && p->y < a.y)) &&
        (p->x < (b.x - a.x) * (p->y - a.y) / (b.y - a.y) + a.x))
      status = !status;
  }
  return status;
}

// Parity over the rings makes holes work without knowing which ring is a hole: a point in an outer
// ring and in its hole toggles twice and ends at 0. Ring direction does not matter.
int msIntersectPointPolygon(const pointObj* p, const shapeObj* poly) {
  int status = 0;
  for (int i = 0; i < poly->numlines; i++)
    if (msPointInPolygon(p, &poly->line[i])) status = !status;
  return status;
}

// Solves for r along a-b and s along c-d; the segments meet when both lie in 0..1, so touching
// ends count. For (0,0)-(4,4) and (0,4)-(4,0), denom is -32, rnum is -16, and r and s are both
// 0.5.
int msIntersectSegments(const pointObj* a, const pointObj* b, const pointObj* c, const pointObj* d) {
  const double denom = (b->x - a->x) * (d->y - c->y) - (b->y - a->y) * (d->x - c->x);
  const double rnum = (a->y - c->y) * (d->x - c->x) - (a->x - c->x) * (d->y - c->y);
  if (denom == 0) {
    if (rnum != 0) return 0;  // parallel
    // Collinear: overlapping when their extents meet.
    auto overlap = [](double p1, double p2, double q1, double q2) {
      return std::max(std::min(p1, p2), std::min(q1, q2)) <= std::min(std::max(p1, p2), std::max(q1, q2));
    };
    // Both axes are needed: two vertical segments on the same line have equal x extents, and only
    // y shows the gap between 0..2 and 3..5.
    return overlap(a->x, b->x, c->x, d->x) && overlap(a->y, b->y, c->y, d->y);
  }
  const double r = rnum / denom;
  const double s = ((a->y - c->y) * (b->x - a->x) - (a->x - c->x) * (b->y - a->y)) / denom;
  return r >= 0 && r <= 1 && s >= 0 && s <= 1;
}

double msDistancePointToPoint(const pointObj* a, const pointObj* b) {
  return std::hypot(b->x - a->x, b->y - a->y);
}

// r is the projection of p on the line a-b as a fraction of its length, and s the signed
// perpendicular offset in the same unit. For a (0,0), b (10,0) and p (3,4), r is 0.3 and s is
// -0.4, so the distance is 4.
double msDistancePointToSegment(const pointObj* p, const pointObj* a, const pointObj* b) {
  const double l = msDistancePointToPoint(a, b);
  // A zero-length segment has no direction and would divide by zero below, so it is measured as a
  // point.
  if (l == 0) return msDistancePointToPoint(a, p);
  const double r = ((a->y - p->y) * (a->y - b->y) - (a->x - p->x) * (b->x - a->x)) / (l * l);
  if (r > 1) return msDistancePointToPoint(p, b);
  if (r < 0) return msDistancePointToPoint(p, a);
  const double s = ((a->y - p->y) * (b->x - a->x) - (a->x - p->x) * (b->y - a->y)) / (l * l);
  return std::fabs(s * l);
}

// Segments that do not cross are closest at an end of one of them, so four point-to-segment
// distances are enough.
double msDistanceSegmentToSegment(const pointObj* pa, const pointObj* pb, const pointObj* pc, const pointObj* pd) {
  if (msIntersectSegments(pa, pb, pc, pd)) return 0;
  return std::min(std::min(msDistancePointToSegment(pa, pc, pd), msDistancePointToSegment(pb, pc, pd)),
                  std::min(msDistancePointToSegment(pc, pa, pb), msDistancePointToSegment(pd, pa, pb)));
}

double msDistancePointToShape(const pointObj* p, const shapeObj* shape) {
  // A negative value means nothing has been measured yet; it is also the result for a shape
  // without points or of another type.
  double best = -1;
  auto keep = [&](double d) {
    if (best < 0 || d < best) best = d;
  };
  switch (shape->type) {
    case MS_SHAPE_POINT:
      for (int i = 0; i < shape->numlines; i++)
        for (int j = 0; j < shape->line[i].numpoints; j++) keep(msDistancePointToPoint(p, &shape->line[i].point[j]));
      break;
    case MS_SHAPE_POLYGON:
      if (msIntersectPointPolygon(p, shape)) return 0;
      // A point outside the rings is measured against their edges exactly as for lines.
      [[fallthrough]];
    case MS_SHAPE_LINE:
      for (int i = 0; i < shape->numlines; i++) {
        const lineObj& l = shape->line[i];
        // A line of one point has no segment, so the loop below would miss it.
        if (l.numpoints == 1) keep(msDistancePointToPoint(p, &l.point[0]));
        // Unlike the parity test, this does not join the last point to the first: a ring's closing
        // edge counts only when the ring repeats its first point.
        for (int j = 1; j < l.numpoints; j++) keep(msDistancePointToSegment(p, &l.point[j - 1], &l.point[j]));
      }
      break;
    default:
      break;
  }
  return best;
}

int msPolylineLabelPoint(const shapeObj* p, pointObj* lp, int min_length, double* angle, double* length) {
  int longest = -1;
  double longestLength = 0;
  for (int i = 0; i < p->numlines; i++) {
    double total = 0;
    for (int j = 1; j < p->line[i].numpoints; j++)
      total += msDistancePointToPoint(&p->line[i].point[j - 1], &p->line[i].point[j]);
    // The first line is taken even when its length is 0, and a tie keeps the earlier line.
    if (longest < 0 || total > longestLength) {
      longest = i;
      longestLength = total;
    }
  }
  if (longest < 0 || p->line[longest].numpoints < 2) return -1;
  // Written before the minimum is checked, so the caller learns the length even when the line is
  // rejected as too short. A negative min_length turns that check off.
  if (length) *length = longestLength;
  if (min_length >= 0 && longestLength < min_length) return -1;
  const lineObj& l = p->line[longest];
  int seg = 1;
  // Starting below zero lets a zero-length segment be chosen, so seg comes from a real comparison
  // even if the points coincide.
  double segLength = -1;
  for (int j = 1; j < l.numpoints; j++) {
    const double d = msDistancePointToPoint(&l.point[j - 1], &l.point[j]);
    if (d > segLength) {
      segLength = d;
      seg = j;
    }
  }
  const pointObj &a = l.point[seg - 1], &b = l.point[seg];
  lp->x = (a.x + b.x) / 2;
  lp->y = (a.y + b.y) / 2;
  lp->m = 0;
  if (angle) {
    // The result is brought into -90..90 degrees. A segment from (10,10) to (0,0) gives -135,
    // which becomes 45, so the text is not upside down.
    double theta = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
    // Keep labels upright.
    if (theta > 90) theta -= 180;
    if (theta < -90) theta += 180;
    *angle = theta;
  }
  return 0;
}

void get_bbox(const shapeObj* poly, double* minx, double* miny, double* maxx, double* maxy) {
  bool first = true;
  for (int i = 0; i < poly->numlines; i++)
    for (int j = 0; j < poly->line[i].numpoints; j++) {
      const pointObj& p = poly->line[i].point[j];
      if (first) {
        *minx = *maxx = p.x;
        *miny = *maxy = p.y;
        first = false;
        continue;
      }
      *minx = std::min(*minx, p.x);
      *maxx = std::max(*maxx, p.x);
      *miny = std::min(*miny, p.y);
      *maxy = std::max(*maxy, p.y);
    }
  // Without a single point the outputs would stay unset; callers get a zero box instead.
  if (first) *minx = *miny = *maxx = *maxy = 0;
}

// lp is written with the box centre before it is known to be inside, so it holds a value even when
// -1 is returned after that step.
int msPolygonLabelPoint(const shapeObj* p, pointObj* lp, int min_dimension) {
  if (p->numlines <= 0) return -1;
  double minx, miny, maxx, maxy;
  get_bbox(p, &minx, &miny, &maxx, &maxy);
  if (min_dimension > 0 && (maxx - minx < min_dimension || maxy - miny < min_dimension)) return -1;
  lp->x = (minx + maxx) / 2;
  lp->y = (miny + maxy) / 2;
  lp->m = 0;
  if (msIntersectPointPolygon(lp, p)) return 0;
  // The longest horizontal chord through the polygon at a few heights.
  double bestLength = -1;
  const int steps = 5;
  for (int k = 1; k <= steps; k++) {
    // The heights divide the box into six equal bands and avoid its top and bottom edges: a box
    // from 0 to 12 is cut at 2, 4, 6, 8 and 10.
    const double y = miny + (maxy - miny) * k / (steps + 1);
    std::vector<double> xs;
    for (int i = 0; i < p->numlines; i++) {
      const lineObj& l = p->line[i];
      for (int j = 0, m = l.numpoints - 1; j < l.numpoints; m = j++) {
        const pointObj &a = l.point[m], &b = l.point[j];
        // The same half-open rule as in msPointInPolygon gives every closed ring an even number of
        // crossings, which the pairing below depends on.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Once sorted, crossings 0-1, 2-3 and so on bound the interior, while the gaps between pairs
    // are holes or outside. Rings are mixed in one list so that holes split the chords.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      if (xs[i + 1] - xs[i] > bestLength) {
        bestLength = xs[i + 1] - xs[i];
        lp->x = (xs[i] + xs[i + 1]) / 2;
        lp->y = y;
      }
    }
  }
  return bestLength >= 0 ? 0 : -1;
}

namespace {

// The shape takes over the lines of out (its type stays), bounds recomputed.
void ReplaceLines(shapeObj* shape, shapeObj* out) {
  for (int i = 0; i < shape->numlines; i++) free(shape->line[i].point);
  free(shape->line);
  shape->line = out->line;
  shape->numlines = out->numlines;
  // Detaching the array leaves it with one owner; out needs no freeing afterwards.
  out->line = nullptr;
  out->numlines = 0;
  msComputeBounds(shape);
}

}  // namespace

// Liang-Barsky.
bool clipLine(double* x1, double* y1, double* x2, double* y2, rectObj rect) {
  const double dx = *x2 - *x1, dy = *y2 - *y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*x1 - rect.minx, rect.maxx - *x1, *y1 - rect.miny, rect.maxy - *y1};
  for (int i = 0; i < 4; i++) {
    // The segment runs parallel to this side: it is either wholly beyond it or not limited by it,
    // and dividing would fail.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const double ox = *x1, oy = *y1;
  *x1 = ox + t0 * dx;
  *y1 = oy + t0 * dy;
  *x2 = ox + t1 * dx;
  *y2 = oy + t1 * dy;
  return true;
}

// One line can leave and re-enter the rectangle, so it may become several. Points of a clipped
// shape get m = 0, while a shape wholly inside is returned untouched.
void msClipPolylineRect(shapeObj* shape, rectObj rect) {
  if (!shape || shape->numlines == 0) return;
  if (msRectContained(&shape->bounds, &rect)) return;
  shapeObj out;
  msInitShape(&out);
  std::vector<pointObj> piece;
  // Fewer than two points draw nothing and are dropped. msAddLine copies the points, so piece can
  // be reused at once.
  auto flush = [&]() {
    if (piece.size() >= 2) {
      lineObj l = {static_cast<int>(piece.size()), piece.data()};
      msAddLine(&out, &l);
    }
    piece.clear();
  };
  for (int i = 0; i < shape->numlines; i++) {
    const lineObj& l = shape->line[i];
    for (int j = 1; j < l.numpoints; j++) {
      double x1 = l.point[j - 1].x, y1 = l.point[j - 1].y, x2 = l.point[j].x, y2 = l.point[j].y;
      if (!clipLine(&x1, &y1, &x2, &y2, rect)) {
        flush();
        continue;
      }
      // A start that clipping moved means the line has just come in from outside, so it must not
      // be joined to the previous piece.
      const bool startMoved = x1 != l.point[j - 1].x || y1 != l.point[j - 1].y;
      if (startMoved || piece.empty()) {
        flush();
        piece.push_back({x1, y1, 0});
      }
      piece.push_back({x2, y2, 0});
      if (x2 != l.point[j].x || y2 != l.point[j].y) flush();
    }
    flush();
  }
  ReplaceLines(shape, &out);
}

// Sutherland-Hodgman against each edge of the rectangle in turn.
void msClipPolygonRect(shapeObj* shape, rectObj rect) {
  if (!shape || shape->numlines == 0) return;
  if (msRectContained(&shape->bounds, &rect)) return;
  shapeObj out;
  msInitShape(&out);
  for (int i = 0; i < shape->numlines; i++) {
    // The ring is copied because each edge replaces it with a new point list, which is the input
    // of the next edge.
    std::vector<pointObj> ring(shape->line[i].point, shape->line[i].point + shape->line[i].numpoints);
    for (int edge = 0; edge < 4 && !ring.empty(); edge++) {
      auto inside = [&](const pointObj& p) {
        switch (edge) {
          case 0: return p.x >= rect.minx;
          case 1: return p.x <= rect.maxx;
          case 2: return p.y >= rect.miny;
          default: return p.y <= rect.maxy;
        }
      };
      // Called only for two points on opposite sides of the edge, so the divisor is not zero. The
      // coordinate on the edge is assigned rather than computed, so rounding cannot push it back
      // outside.
      auto cross = [&](const pointObj& a, const pointObj& b) {
        pointObj r{0, 0, 0};
        if (edge < 2) {
          const double x = edge == 0 ? rect.minx : rect.maxx;
          r.x = x;
          r.y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        } else {
          const double y = edge == 2 ? rect.miny : rect.maxy;
          r.y = y;
          r.x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        }
        return r;
      };
      std::vector<pointObj> next;
      for (size_t k = 0; k < ring.size(); k++) {
        const pointObj& cur = ring[k];
        const pointObj& prev = ring[(k + ring.size() - 1) % ring.size()];
        if (inside(cur)) {
          if (!inside(prev)) next.push_back(cross(prev, cur));
          next.push_back(cur);
        } else if (inside(prev)) {
          next.push_back(cross(prev, cur));
        }
      }
      ring.swap(next);
    }
    if (ring.size() >= 3) {
      // Clipping may remove the point that closed the ring, so it is closed again here.
      if (ring.front().x != ring.back().x || ring.front().y != ring.back().y) ring.push_back(ring.front());
      lineObj l = {static_cast<int>(ring.size()), ring.data()};
      msAddLine(&out, &l);
    }
  }
  ReplaceLines(shape, &out);
}

// Rows grow downwards from maxy. With minx 100, maxy 50 and cell size 2, the point (107,41)
// becomes (4,5), halves rounding away from zero. Points are compacted in place: k never passes j,
// so no unread point is overwritten.
void msTransformShapeToPixel(shapeObj* shape, rectObj extent, double cellsize) {
  if (!shape || cellsize <= 0) return;
  for (int i = 0; i < shape->numlines; i++) {
    lineObj& l = shape->line[i];
    int k = 0;
    for (int j = 0; j < l.numpoints; j++) {
      const pointObj p{std::round((l.point[j].x - extent.minx) / cellsize),
                       std::round((extent.maxy - l.point[j].y) / cellsize), l.point[j].m};
      if (shape->type != MS_SHAPE_POINT && k > 0) {
        if (p.x == l.point[k - 1].x && p.y == l.point[k - 1].y) continue;  // repeated
        if (k > 1) {
          const pointObj &a = l.point[k - 2], &b = l.point[k - 1];
          // b lies on the straight run from a to p: drop it.
          if ((b.x - a.x) * (p.y - b.y) == (b.y - a.y) * (p.x - b.x) &&
              (b.x - a.x) * (p.x - b.x) + (b.y - a.y) * (p.y - b.y) > 0) {
            // For a (0,0), b (2,0) and p (5,0) the cross product is 0 and the dot product 6, so p
            // replaces b. A line turning back on itself has a negative dot product and keeps its
            // tip.
            l.point[k - 1] = p;
            continue;
          }
        }
      }
      l.point[k++] = p;
    }
    l.numpoints = k;
  }
}

void msTransformPixelToShape(shapeObj* shape, rectObj extent, double cellsize) {
  if (!shape) return;
  for (int i = 0; i < shape->numlines; i++)
    for (int j = 0; j < shape->line[i].numpoints; j++) {
      pointObj& p = shape->line[i].point[j];
      p.x = extent.minx + p.x * cellsize;
      p.y = extent.maxy - p.y * cellsize;
    }
}

bool generateLineIntersection(const pointObj* a, const pointObj* b, const pointObj* c, const pointObj* d,
                              pointObj* interpt) {
  const double denom = (b->x - a->x) * (d->y - c->y) - (b->y - a->y) * (d->x - c->x);
  if (denom == 0) return false;
  // r is not limited to 0..1: the crossing may lie beyond either segment, which bufferPolyline
  // needs at outer corners.
  const double r = ((a->y - c->y) * (d->x - c->x) - (a->x - c->x) * (d->y - c->y)) / denom;
  interpt->x = a->x + r * (b->x - a->x);
  interpt->y = a->y + r * (b->y - a->y);
  interpt->m = 0;
  return true;
}

void bufferPolyline(const shapeObj* p, shapeObj* op, int w) {
  if (!p || !op) return;
  const double half = w / 2.0;
  for (int i = 0; i < p->numlines; i++) {
    const lineObj& l = p->line[i];
    if (l.numpoints < 2) continue;
    // One side of the band: the line shifted by offset, joins at the
    // crossings of consecutive shifted segments.
    auto side = [&](double offset) {
      std::vector<pointObj> out;
      std::vector<std::pair<pointObj, pointObj>> segs;
      for (int j = 1; j < l.numpoints; j++) {
        const pointObj &a = l.point[j - 1], &b = l.point[j];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        // The unit normal to the left of the direction a to b, scaled; a negative offset gives the
        // right side. With w = 4, the line (0,0)-(10,0)-(10,10) is joined at (8,2) on the left and
        // at (12,-2) on the right.
        const double nx = -(b.y - a.y) / len * offset, ny = (b.x - a.x) / len * offset;
        segs.push_back({{a.x + nx, a.y + ny, 0}, {b.x + nx, b.y + ny, 0}});
      }
      if (segs.empty()) return out;
      out.push_back(segs.front().first);
      for (size_t k = 1; k < segs.size(); k++) {
        pointObj x;
        if (generateLineIntersection(&segs[k - 1].first, &segs[k - 1].second, &segs[k].first, &segs[k].second, &x))
          out.push_back(x);
        else
          out.push_back(segs[k].first);
      }
      out.push_back(segs.back().second);
      return out;
    };
    std::vector<pointObj> ring = side(half);
    std::vector<pointObj> right = side(-half);
    if (ring.empty()) continue;
    // The right side is appended backwards so that the outline runs out along one side and back
    // along the other without crossing itself at the ends.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    ring.push_back(ring.front());
    lineObj line = {static_cast<int>(ring.size()), ring.data()};
    msAddLine(op, &line);
  }
  op->type = MS_SHAPE_POLYGON;
  msComputeBounds(op);
}
