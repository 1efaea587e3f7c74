// Integer clipping of segments (Cohen-Sutherland kind) and polygons
// (Maillot's turning-point method) against an inclusive rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/math/MulDiv.h"

namespace ZVGeom {

// Gives a plain array the size() and operator[] that ClipPolygon needs of its input. It holds only
// the pointer, so the points must outlive it.
template <class Upoint>
class const_array_adaptor {
public:
  const_array_adaptor(const Upoint* points, unsigned count) : points_(points), count_(count) {}
  unsigned size() const { return count_; }
  const Upoint& operator[](unsigned i) const { return points_[i]; }

private:
  const Upoint* points_;
  unsigned count_;
};

// Clips against a rectangle whose four edges count as inside, with y growing downwards. The
// working segment (Cp_start, Cp_end) and its region codes are members that each clipping call
// overwrites, so one object cannot serve two calls at the same time.
template <class Upoint>
class clipper {
public:
  static constexpr unsigned _INSIDE = 0;
  static constexpr unsigned _RIGHT = 1;
  static constexpr unsigned _BOTTOM = 2;
  static constexpr unsigned _LEFT = 4;
  static constexpr unsigned _TOP = 8;
  // Marks the four corner regions in addition to their two side bits: 0x106 is this flag with
  // _LEFT and _BOTTOM. SIDES masks it off again.
  static constexpr unsigned _TWOBITS = 0x100;

  static constexpr unsigned _NOSEGM = 0;
  static constexpr unsigned _SEGM = 1;
  static constexpr unsigned _CLIP = 2;

  clipper(const Upoint& topLeft, const Upoint& bottomRight)
      : left_(topLeft.x), top_(topLeft.y), right_(bottomRight.x), bottom_(bottomRight.y) {
    // The order is top left, top right, bottom right, bottom left; the indexes in Cra depend on
    // it.
    Clip_region[0] = {left_, top_};
    Clip_region[1] = {right_, top_};
    Clip_region[2] = {right_, bottom_};
    Clip_region[3] = {left_, bottom_};
  }

  unsigned CP_space_code(const Upoint* p) const {
    if (p->x < left_) return p->y > bottom_ ? 0x106 : p->y < top_ ? 0x10C : _LEFT;
    if (p->x > right_) return p->y > bottom_ ? 0x103 : p->y < top_ ? 0x109 : _RIGHT;
    return p->y > bottom_ ? _BOTTOM : p->y < top_ ? _TOP : _INSIDE;
  }

  static bool IsSamePoint(const Upoint& a, const Upoint& b) { return a.x == b.x && a.y == b.y; }

  // Clips start-end in place; the codes are computed fresh.
  unsigned ClipLine(Upoint& start, Upoint& end) {
    Cp_start = start;
    Cp_end = end;
    M_code = CP_space_code(&Cp_start);
    D_code = CP_space_code(&Cp_end);
    const unsigned r = ClipWorking();
    start = Cp_start;
    end = Cp_end;
    return r;
  }

  template <class polygon_in, class polygon_out>
  void ClipPolygon(const polygon_in& in, polygon_out& out);

private:
  static constexpr unsigned SIDES = 0xF;

  // The other coordinate on an edge, from the start as reference; exact for
  // any int coordinates.
  static int Interpolate(int s_other, int e_other, int s_this, int e_this, int edge) {
    // The two end points must differ in the clipped coordinate, or the divisor is zero.
    // ClipWorking ensures this by giving up first when both ends are beyond the same edge. From
    // (0,0) to (10,20) with the edge y = 10, x becomes 0 + 10 * 10 / 20 = 5.
    return int(s_other + MulDivTrunc(int64_t(e_other) - s_other, int64_t(edge) - s_this, int64_t(e_this) - s_this));
  }

  void Cp_end_clip(Upoint& p, unsigned code) {
    // Top and bottom go first. A point from a corner region may still be left or right of the
    // rectangle afterwards; the next pass of ClipWorking then moves it again.
    if (code & _BOTTOM) {
      p.x = Interpolate(Cp_start.x, Cp_end.x, Cp_start.y, Cp_end.y, bottom_);
      p.y = bottom_;
    } else if (code & _TOP) {
      p.x = Interpolate(Cp_start.x, Cp_end.x, Cp_start.y, Cp_end.y, top_);
      p.y = top_;
    } else if (code & _RIGHT) {
      p.y = Interpolate(Cp_start.y, Cp_end.y, Cp_start.x, Cp_end.x, right_);
      p.x = right_;
    } else {
      p.y = Interpolate(Cp_start.y, Cp_end.y, Cp_start.x, Cp_end.x, left_);
      p.x = left_;
    }
  }

  // Moves one end at a time until both are inside (_SEGM) or both lie beyond the same side. _CLIP
  // alone is possible: with a rectangle of 0 to 100, (-50,50)-(50,200) is first cut to (0,125),
  // which is below the bottom like the other end. The ends have moved even then, so callers must
  // test _SEGM before using them.
  unsigned ClipWorking() {
    unsigned result = _NOSEGM;
    while (((M_code | D_code) & SIDES) != 0) {
      if ((M_code & D_code) & SIDES) return result;
      if (M_code != 0) {
        Upoint moved = Cp_start;
        Cp_end_clip(moved, M_code);
        Cp_start = moved;
        M_code = CP_space_code(&Cp_start);
      } else {
        Upoint moved = Cp_end;
        Cp_end_clip(moved, D_code);
        Cp_end = moved;
        D_code = CP_space_code(&Cp_end);
      }
      result |= _CLIP;
    }
    return result | _SEGM;
  }

  // The corner a segment between two opposite corner regions passes, found
  // by halving it (the working end points after ClipLine).
  unsigned BisectCorner(Upoint a, Upoint b, unsigned M) const {
    // The bound ends the loop even if rounding makes the midpoint repeat; the result is then
    // N_Code, which adds no extra corner.
    for (int guard = 0; guard < 80; ++guard) {
      const Upoint mid{int((int64_t(a.x) + b.x) / 2), int((int64_t(a.y) + b.y) / 2)};
      unsigned side = 0, code = 0;
      int adjust = 0;
      if (mid.x < left_ || mid.x > right_) {
        const bool is_left = mid.x < left_;
        const unsigned off = is_left ? 0x106 : 0x103;
        if (mid.y > bottom_) code = off;
        else if (mid.y < top_) code = off + 6;
        else { side = is_left ? _LEFT : _RIGHT; adjust = is_left ? 3 : -3; }
      } else if (mid.y > bottom_) {
        side = _BOTTOM; adjust = -6;
      } else if (mid.y < top_) {
        side = _TOP; adjust = 6;
      } else {
        // The midpoint is inside the rectangle, so no third corner is passed.
        return N_Code;
      }
      // A midpoint in a side region settles the corner. From M = 0x10C (top left) to N_Code =
      // 0x103 (bottom right), a midpoint on the right gives 0x10C - 3 = 0x109, top right; one on
      // the left gives 0x103 + 3 = 0x106, bottom left.
      if (side != 0) return unsigned(int((side & N_Code) ? M : N_Code) + adjust);
      if (code == N_Code) b = mid;
      else if (code == M) a = mid;
      else return code;
    }
    return N_Code;
  }

  // Only for the four corner codes: Cra holds -1 for the others.
  Upoint Corner(unsigned code) const { return Clip_region[Cra[code & SIDES]]; }

  Upoint Cp_start{};
  unsigned M_code = 0;
  Upoint Cp_end{};
  unsigned D_code = 0;
  unsigned N_Code = 0;
  Upoint Cp_Clip{};
  Upoint Clip_region[4];
  int left_, top_, right_, bottom_;

  // For a single side, the step from a corner code to the neighbouring corner on that side: 0x106
  // (bottom left) with _RIGHT gives 0x106 - 3 = 0x103, bottom right. For two adjacent sides the 1
  // says that they form a corner.
  static constexpr int Tcc[16] = {0, -3, -6, 1, 3, 0, 1, 0, 6, 1, 0, 0, 1, 0, 0, 0};
  static constexpr int Cra[16] = {-1, -1, -1, 2, -1, -1, 3, -1, -1, 1, -1, -1, 0, -1, -1, -1};
};

template <class Upoint>
template <class polygon_in, class polygon_out>
void clipper<Upoint>::ClipPolygon(const polygon_in& in, polygon_out& out) {
  // The loop covers the edges between consecutive points, so a closing edge that leaves the
  // rectangle is clipped only if the input repeats its first point at the end. in and out must be
  // different containers, as out is cleared before in is read.
  const unsigned count = unsigned(in.size());
  out.clear();
  if (count == 0) return;
  // Clipping can add corners: the output grows as it needs.
  out.reserve(count);
  int last_corner = -1;
  // Skips codes that are no corner and a corner that was just put, so that a path wandering around
  // outside does not repeat it.
  auto put_corner = [&](unsigned code) {
    const int corner = Cra[code & SIDES];
    if (corner < 0 || corner == last_corner) return;
    out.push_back(Clip_region[corner]);
    last_corner = corner;
  };
  Upoint start = in[0];
  unsigned start_code = CP_space_code(&start);
  if (start_code == _INSIDE) out.push_back(start);
  for (unsigned i = 1; i < count; ++i) {
    const Upoint p = in[i];
    Cp_start = start;
    M_code = start_code;
    Cp_end = p;
    // ClipWorking changes M_code and D_code, so the original codes are kept in M and N_Code for
    // the corner decisions below.
    D_code = N_Code = CP_space_code(&p);
    const unsigned M = start_code;
    const unsigned result = ClipWorking();
    if (result & _SEGM) {
      // Gives the entry point when the start was outside. If only the end was cut, this repeats
      // the start, which is already in the output.
      if (result & _CLIP) out.push_back(Cp_start);
      out.push_back(Cp_end);
      if (N_Code & _TWOBITS) {
        out.push_back(Corner(N_Code));
        last_corner = Cra[N_Code & SIDES];
      } else {
        last_corner = -1;
      }
    } else if (N_Code & _TWOBITS) {
      // With no side in common the edge went around a further corner, which must come before the
      // corner of N_Code.
      if (((N_Code & M) & SIDES) == 0) {
        const unsigned cc = (M & _TWOBITS) ? BisectCorner(Cp_start, Cp_end, M)
                                           : unsigned(int(N_Code) + Tcc[M & SIDES]);
        put_corner(cc);
      }
      put_corner(N_Code);
    } else {
      unsigned code;
      if (M & _TWOBITS) {
        code = ((N_Code & M) & SIDES) ? 0 : unsigned(int(M) + Tcc[N_Code & SIDES]);
      } else {
        // Two adjacent sides join into their corner: _LEFT | _BOTTOM is 6, where Tcc has 1.
        // Staying on one side gives no corner.
        code = N_Code | M;
        if (Tcc[code & SIDES] == 1) code |= _TWOBITS;
      }
      if (code & _TWOBITS) put_corner(code);
    }
    start = p;
    start_code = N_Code;
  }
  if (!out.empty() && !IsSamePoint(out.back(), out.front())) out.push_back(out.front());
}

// rect.right and rect.bottom are still inside: for an area 100 pixels wide starting at 0, right is
// 99.
template <class Urect, class polygon_in, class polygon_out>
void ClipPolygon(const Urect& rect, const polygon_in& in, polygon_out& out) {
  using Upoint = typename polygon_out::value_type;
  clipper<Upoint> c(Upoint{rect.left, rect.top}, Upoint{rect.right, rect.bottom});
  c.ClipPolygon(in, out);
}

template <class Urect, class Upoint>
unsigned ClipLine(const Urect& rect, Upoint& from, Upoint& to) {
  clipper<Upoint> c(Upoint{rect.left, rect.top}, Upoint{rect.right, rect.bottom});
  return c.ClipLine(from, to);
}

}  // namespace ZVGeom
