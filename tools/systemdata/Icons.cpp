/*
 * Draws the program's icons as vector shapes and turns each into a grey bitmap with its own
 * transparency mask. An icon is a table entry whose lambda paints on an IconPainter in design
 * units, and small helpers share shapes between entries. The painter builds thick lines, discs,
 * rings and digits out of filled polygons, and Px alone converts design units to pixels, so one
 * drawing serves each scale. Shapes paint over what is already there, which makes the order of
 * calls inside an icon matter. RenderIcon runs the lambda on a white canvas, works out which
 * pixels the icon covers, and returns cover and ink side by side.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// These are luminances kept as int rather than uint8_t, because the painter's fill arguments also
// take -1 for "no fill".
constexpr int W = 255, B = 0;  // fills

// Takes x and y alternately. A last value without a partner is dropped, and each coordinate is
// rounded on its own through Px, so corners shared by two shapes land on the same pixel.
std::vector<RasterPoint> Points(const std::vector<double>& xy, const IconPainter& p) {
  std::vector<RasterPoint> out;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) out.push_back({p.Px(xy[i]), p.Px(xy[i + 1])});
  return out;
}

// ---- shapes shared by several icons

// A sailplane seen from above, nose towards `angle` (0 up, 90 right), centred.
void Glider(IconPainter& p, double cx, double cy, double span, double angle, double width = 1.6) {
  // X and Y turn the plane's own axes by `angle` and then shift them to the centre. The nose lies
  // at v = -0.35 * span: at 0 degrees that gives (cx, cy - 0.35 * span), which is up as y grows
  // downwards; at 90 degrees s = 1 and c = 0 give (cx + 0.35 * span, cy), to the right.
  const double a = angle * kPi / 180, s = std::sin(a), c = std::cos(a);
  auto X = [&](double u, double v) { return cx + u * c - v * s; };  // u across, v along (nose -)
  auto Y = [&](double u, double v) { return cy + u * s + v * c; };
  const double h = span / 2;
  p.Line(X(-h, -0.1 * span), Y(-h, -0.1 * span), X(h, -0.1 * span), Y(h, -0.1 * span), width);  // wings
  p.Line(X(0, -0.35 * span), Y(0, -0.35 * span), X(0, 0.45 * span), Y(0, 0.45 * span), width);  // fuselage
  p.Line(X(-0.18 * span, 0.42 * span), Y(-0.18 * span, 0.42 * span), X(0.18 * span, 0.42 * span),
         Y(0.18 * span, 0.42 * span), width);  // tailplane
}

// A paraglider canopy (an arc) with the pilot below.
void Paraglider(IconPainter& p, double cx, double cy, double span) {
  // The angle runs from 1.15 pi to 1.85 pi, the upper part of an ellipse since sine is negative
  // there and y grows downwards. The ends come out about 0.55 * span to each side at nearly the
  // height of cy, the crown at cy - span / 6. The two lines below start near the canopy at 0.45 *
  // span and meet just above the pilot.
  std::vector<double> arc;
  for (int i = 0; i <= 12; ++i) {
    const double t = kPi * (1.15 + 0.7 * i / 12.0);
    arc.push_back(cx + span / 2 * std::cos(t) / 0.81);
    arc.push_back(cy + span / 3 * std::sin(t) + span / 6);
  }
  p.Polyline(arc, 2.2);
  p.Line(cx - span * 0.45, cy - span * 0.08, cx, cy + span * 0.35, 1);
  p.Line(cx + span * 0.45, cy - span * 0.08, cx, cy + span * 0.35, 1);
  p.Circle(cx, cy + span * 0.38, span * 0.08, B);
}

// The shaft starts half a head below the tip, hidden inside the triangle, so its square or round
// end can't blunt the point. With top 1 and head 2.5 the shaft begins at 2.25 and the triangle's
// base lies at 4.
void ArrowUp(IconPainter& p, double cx, double top, double bottom, double head, double width) {
  p.Line(cx, top + head * 0.5, cx, bottom, width);
  p.Polygon({cx, top, cx - head, top + head * 1.2, cx + head, top + head * 1.2}, B);
}

// The table passes levels from 12 to 100, and nothing here clamps the plain bar, which grows with
// `percent`. Background, outline and level come before the bolt, so the bolt stays on top.
void Battery(IconPainter& p, int percent, bool charging, bool kobo) {
  // 30 x 15: body with a terminal on the right, a level bar or five cells.
  p.Rect(0, 0, 30, 15, W);
  p.Rect(1, 2, 26, 13, -1, 1.5);
  p.Rect(26, 5.5, 29, 9.5, B);
  if (kobo) {
    // Rounds up to a cell for each started 20 %: 12 gives 31 / 20 = 1, 48 gives 67 / 20 = 3, 84
    // gives 103 / 20 = 5, and 0 gives none.
    const int cells = (percent + 19) / 20;
    for (int i = 0; i < cells && i < 5; ++i) p.Rect(3 + i * 4.6, 4, 6.6 + i * 4.6, 11, B);
  } else if (percent > 0) {
    // The full bar is 21 units long, from 3 to 24. At 48 % it ends at 3 + 10.08 = 13.08, before
    // rounding to pixels.
    p.Rect(3, 4, 3 + 21.0 * percent / 100, 11, B);
  }
  if (charging) {
    // White inside with an outline around it, so the bolt shows both on the black level and on the
    // empty white part.
    p.Polygon({15, 1.5, 10, 8.5, 14, 8.5, 12, 13.5, 19, 6, 15, 6, 17, 1.5}, W, 1);
  }
}

// Fills the whole area first, then draws the frame one unit inside it. Call it before the icon's
// content, which it would otherwise paint over.
void PageFrame(IconPainter& p, bool inverse) {
  p.Rect(0, 0, 20, 20, inverse ? B : W);
  p.Rect(1, 1, 19, 19, -1, 1.4, inverse ? W : B);
}

// Mode 0 is the map, other modes are written as one digit; Digit takes the mode modulo 10, so 10
// would read as 0. The ink must be passed on to each stroke, as the inverse page is black.
void MapPage(IconPainter& p, int mode, bool inverse) {
  PageFrame(p, inverse);
  const uint8_t ink = inverse ? W : B;
  if (mode == 0) {  // a folded map
    p.Polyline({4, 6, 8, 4, 12, 6, 16, 4, 16, 15, 12, 17, 8, 15, 4, 17, 4, 6}, 1.4, ink);
    p.Line(8, 4, 8, 15, 1, ink);
    p.Line(12, 6, 12, 17, 1, ink);
    return;
  }
  p.Digit(mode, 6, 4, 8, 12, 2, ink);
}

// The radius leaves room for the outline: at size 20, r is 8.5 and the ring reaches 8.5 + 0.8 =
// 9.3 of the 10 units available. The inverse form has no outline, so it is slightly smaller.
void Turnpoint(IconPainter& p, double size, bool inverse) {
  const double c = size / 2, r = size / 2 - 1.5;
  if (inverse) {
    p.Circle(c, c, r, B);
    p.Circle(c, c, r * 0.35, W);
  } else {
    p.Circle(c, c, r, W, 1.6);
    p.Circle(c, c, r * 0.3, B);
  }
}

void Landable(IconPainter& p, bool airport, bool reachable, double size) {
  const double c = size / 2, r = size / 2 - 1;
  // Reachable: solid black with a white runway. Not reachable: white with a
  // black outline, runway and a cross bar, so the two differ in one bit.
  if (airport) {
    if (reachable) p.Circle(c, c, r, B);
    else p.Circle(c, c, r, W, 1.6);
  } else {
    const std::vector<double> diamond{c, 1, size - 1, c, c, size - 1, 1, c};
    if (reachable) p.Polygon(diamond, B);
    else p.Polygon(diamond, W, 1.2);
  }
  // The runway takes the colour opposite to the fill. At size 20 it runs from (5.5, 14.5) to
  // (14.5, 5.5), well inside the airport's circle of radius 9 and just up to the edge of the
  // diamond.
  const uint8_t ink = reachable ? W : B;
  p.Line(c - r * 0.5, c + r * 0.5, c + r * 0.5, c - r * 0.5, 2, ink);
  if (!reachable) p.Line(c - r * 0.5, c - r * 0.5, c + r * 0.5, c + r * 0.5, 1.2, B);
}

// Two turns that widen from radius 2 to 8 while climbing 8 units (40 * 0.2), flattened to 0.45 in
// height so they look like a rising coil seen from the side. `strong` changes the stroke width
// alone, not the shape.
void Thermal(IconPainter& p, bool strong) {
  std::vector<double> spiral;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0 * 4 * kPi, r = 2 + 6 * i / 40.0;
    spiral.push_back(10 + r * std::cos(t));
    spiral.push_back(12 + r * std::sin(t) * 0.45 - i * 0.2);
  }
  p.Polyline(spiral, strong ? 2.2 : 1.5);
  ArrowUp(p, 10, 1, 9, 2.5, 1.5);
}

// The bar and the dot must stay apart to read as an exclamation mark: with its round end the bar
// reaches about 13.7, and the dot begins at 14.5.
void Warning(IconPainter& p) {
  p.Polygon({10, 1, 19.5, 18.5, 0.5, 18.5}, W, 1.8);
  p.Line(10, 6.5, 10, 12.5, 2.4);
  p.Rect(8.8, 14.5, 11.2, 16.8, B);
}

// ---- the bitmap set

#define ICON(name, w, h, hires, opaque, ...) \
  { name, w, h, hires, opaque, [](IconPainter& p) { __VA_ARGS__; } }

// The ICON macro takes the drawing as variadic arguments because braces don't protect commas from
// the preprocessor; a single call and a braced block both fit. The lambdas capture nothing and run
// only when the icon is rendered. `opaque` true makes the whole rectangle cover the background,
// false cuts the icon out along its ink.
const std::vector<IconDefinition> kSet = {
    ICON("TPOINT_BIG", 20, 20, true, false, Turnpoint(p, 20, false)),
    ICON("TPOINT_BIG_INV", 20, 20, true, false, Turnpoint(p, 20, true)),
    ICON("TPOINT_SML", 12, 12, true, false, Turnpoint(p, 12, false)),
    ICON("TPOINT_SML_INV", 12, 12, true, false, Turnpoint(p, 12, true)),
    ICON("KB_BATTERY_FULL", 30, 15, false, true, Battery(p, 100, false, true)),
    ICON("KB_BATTERY_FULLC", 30, 15, false, true, Battery(p, 100, true, true)),
    ICON("KB_BATTERY_96", 30, 15, false, true, Battery(p, 96, false, true)),
    ICON("KB_BATTERY_84", 30, 15, false, true, Battery(p, 84, false, true)),
    ICON("KB_BATTERY_72", 30, 15, false, true, Battery(p, 72, false, true)),
    ICON("KB_BATTERY_60", 30, 15, false, true, Battery(p, 60, false, true)),
    ICON("KB_BATTERY_48", 30, 15, false, true, Battery(p, 48, false, true)),
    ICON("KB_BATTERY_36", 30, 15, false, true, Battery(p, 36, false, true)),
    ICON("KB_BATTERY_24", 30, 15, false, true, Battery(p, 24, false, true)),
    ICON("KB_BATTERY_12", 30, 15, false, true, Battery(p, 12, false, true)),
    ICON("BATTERY_FULL", 30, 15, false, true, Battery(p, 100, false, false)),
    ICON("BATTERY_FULLC", 30, 15, false, true, Battery(p, 100, true, false)),
    ICON("BATTERY_96", 30, 15, false, true, Battery(p, 96, false, false)),
    ICON("BATTERY_84", 30, 15, false, true, Battery(p, 84, false, false)),
    ICON("BATTERY_72", 30, 15, false, true, Battery(p, 72, false, false)),
    ICON("BATTERY_60", 30, 15, false, true, Battery(p, 60, false, false)),
    ICON("BATTERY_48", 30, 15, false, true, Battery(p, 48, false, false)),
    ICON("BATTERY_36", 30, 15, false, true, Battery(p, 36, false, false)),
    ICON("BATTERY_24", 30, 15, false, true, Battery(p, 24, false, false)),
    ICON("BATTERY_12", 30, 15, false, true, Battery(p, 12, false, false)),
    ICON("TRACE_NO", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 10, 9, 11, 0, 1.4);
      p.Line(4, 17, 16, 3, 1.6);
    }),
    ICON("TRACE_FULL", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 13, 6, 8, 45, 1.3);
      p.Polyline({3, 17, 6, 13, 5, 10, 9, 10}, 1.5);
    }),
    ICON("TRACE_CLIMB", 20, 20, false, true, {
      PageFrame(p, false);
      std::vector<double> s;
      for (int i = 0; i <= 24; ++i) {
        // One and a half turns from (11.5, 10) outwards to (3.5, 10), with the largest radius of
        // 6.5 staying clear of the page frame.
        const double t = i / 24.0 * 3 * kPi, r = 1.5 + 5 * i / 24.0;
        s.push_back(10 + r * std::cos(t));
        s.push_back(10 + r * std::sin(t));
      }
      p.Polyline(s, 1.4);
    }),
    ICON("HEAD_UP", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 10, 11, 12, 0, 1.6);
      ArrowUp(p, 10, 1.5, 6, 3, 1.2);
    }),
    ICON("NORTH_UP", 20, 20, false, true, {
      PageFrame(p, false);
      p.Polyline({6, 16, 6, 4, 14, 16, 14, 4}, 2);  // N
    }),
    ICON("HEAD_RIGHT", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 10, 10, 12, 90, 1.6);
    }),
    ICON("MM0", 20, 20, false, true, MapPage(p, 0, false)),
    ICON("MM1", 20, 20, false, true, MapPage(p, 1, false)),
    ICON("MM2", 20, 20, false, true, MapPage(p, 2, false)),
    ICON("MM3", 20, 20, false, true, MapPage(p, 3, false)),
    ICON("MM4", 20, 20, false, true, MapPage(p, 4, false)),
    ICON("MM5", 20, 20, false, true, MapPage(p, 5, false)),
    ICON("MM6", 20, 20, false, true, MapPage(p, 6, false)),
    ICON("MM7", 20, 20, false, true, MapPage(p, 7, false)),
    ICON("MM8", 20, 20, false, true, MapPage(p, 8, false)),
    ICON("IMM0", 20, 20, false, true, MapPage(p, 0, true)),
    ICON("IMM1", 20, 20, false, true, MapPage(p, 1, true)),
    ICON("IMM2", 20, 20, false, true, MapPage(p, 2, true)),
    ICON("IMM3", 20, 20, false, true, MapPage(p, 3, true)),
    ICON("IMM4", 20, 20, false, true, MapPage(p, 4, true)),
    ICON("IMM5", 20, 20, false, true, MapPage(p, 5, true)),
    ICON("IMM6", 20, 20, false, true, MapPage(p, 6, true)),
    ICON("IMM7", 20, 20, false, true, MapPage(p, 7, true)),
    ICON("IMM8", 20, 20, false, true, MapPage(p, 8, true)),
    ICON("BUTTONLEFT32", 32, 32, false, false, p.Polygon({22, 5, 8, 16, 22, 27}, B)),
    ICON("BUTTONRIGHT32", 32, 32, false, false, p.Polygon({10, 5, 24, 16, 10, 27}, B)),
    ICON("THERMALSOURCE", 20, 20, false, false, {
      p.Circle(10, 10, 8, -1, 1.5);
      p.Line(10, 1, 10, 19, 1.2);
      p.Line(1, 10, 19, 10, 1.2);
      ArrowUp(p, 10, 5, 15, 2.5, 1.8);
    }),
    ICON("AAT_TARGET", 20, 20, false, false, {
      p.Circle(10, 10, 8, W, 1.6);
      p.Circle(10, 10, 4, W, 1.6);
      p.Circle(10, 10, 1.5, B);
    }),
    ICON("SCROLLBARTOP", 20, 20, false, true, {
      p.Rect(0, 0, 20, 20, W, 1.4);
      p.Polygon({10, 4, 17, 15, 3, 15}, B);
    }),
    ICON("SCROLLBARMID", 20, 20, false, true, {
      p.Rect(0, 0, 20, 20, W, 1.4);
      for (double y : {6.5, 10.0, 13.5}) p.Line(4, y, 16, y, 1.5);
    }),
    ICON("SCROLLBARBOT", 20, 20, false, true, {
      p.Rect(0, 0, 20, 20, W, 1.4);
      p.Polygon({10, 16, 17, 5, 3, 5}, B);
    }),
    ICON("MARKER", 20, 20, true, false, {
      p.Line(5, 2, 5, 19, 2);
      p.Polygon({5, 2, 17, 6, 5, 10}, B);
    }),
    ICON("FLARMTRAFFIC", 20, 20, false, false, p.Polygon({10, 1, 18, 19, 10, 14, 2, 19}, B)),
    ICON("LOGGER1", 20, 20, false, false, {
      p.Circle(10, 10, 8, W, 1.6);
      p.Circle(10, 10, 5, B);
    }),
    ICON("LOGGER0", 20, 20, false, false, {
      p.Circle(10, 10, 8, W, 1.6);
      p.Rect(7, 7, 13, 13, B);
    }),
    ICON("LOGGEROFF", 20, 20, false, false, {
      p.Circle(10, 10, 8, W, 1.6);
      p.Line(4.5, 15.5, 15.5, 4.5, 2);
    }),
    ICON("MOUNTOP", 20, 20, true, false, p.Polygon({10, 3, 18, 17, 2, 17}, B)),
    ICON("MOUNTPASS", 20, 20, true, false, {
      p.Polygon({1, 17, 5, 5, 10, 11, 15, 5, 19, 17}, -1, 1.8);
      p.Line(7, 14, 13, 14, 1.5);
    }),
    ICON("BRIDGE", 20, 20, true, false, {
      p.Line(2, 8, 18, 8, 1.8);
      p.Line(2, 12, 18, 12, 1.8);
      p.Line(1, 5, 3, 8, 1.5);
      p.Line(19, 5, 17, 8, 1.5);
      p.Line(1, 15, 3, 12, 1.5);
      p.Line(19, 15, 17, 12, 1.5);
    }),
    ICON("INTERSECT", 20, 20, true, false, {
      p.Line(2, 10, 18, 10, 2.2);
      p.Line(10, 2, 10, 18, 2.2);
    }),
    ICON("TERRWARNING", 20, 20, true, false, {
      p.Polygon({0.5, 19, 7, 4, 11, 11, 14, 7, 19.5, 19}, B);
      p.Line(3, 2, 17, 2, 1.5);
    }),
    ICON("ASPWARNING", 20, 20, true, false, Warning(p)),
    ICON("TEAMMATEPOS", 20, 20, true, false, {
      p.Polygon({10, 1, 19, 10, 10, 19, 1, 10}, W, 1.6);
      Glider(p, 10, 10, 9, 0, 1.4);
    }),
    ICON("DAM", 20, 20, true, false, {
      p.Polygon({3, 4, 17, 4, 14, 16, 6, 16}, B);
      p.Polyline({1, 18, 4, 17, 7, 18, 10, 17, 13, 18, 16, 17, 19, 18}, 1.2);
    }),
    ICON("SENDER", 20, 20, true, false, {
      p.Polyline({4, 19, 10, 3, 16, 19}, 1.6);
      p.Line(6.5, 13, 13.5, 13, 1.3);
      p.Circle(10, 3, 2, B);
    }),
    ICON("NDB", 20, 20, true, false, {
      for (int i = 0; i < 12; ++i) {
        // Twelve dots 30 degrees apart; with their own radius they reach 7.5 + 1.1 = 8.6 units
        // from the centre.
        const double t = i * kPi / 6;
        p.Circle(10 + 7.5 * std::cos(t), 10 + 7.5 * std::sin(t), 1.1, B);
      }
      p.Circle(10, 10, 2.5, B);
    }),
    ICON("VOR", 20, 20, true, false, {
      std::vector<double> hex;
      for (int i = 0; i < 6; ++i) {
        // The first corner is at angle 0, so the hexagon points left and right and has flat sides
        // at the top and bottom.
        hex.push_back(10 + 8 * std::cos(i * kPi / 3));
        hex.push_back(10 + 8 * std::sin(i * kPi / 3));
      }
      p.Polygon(hex, W, 1.6);
      p.Circle(10, 10, 1.8, B);
    }),
    ICON("COOLTOWER", 20, 20, true, false,
         p.Polygon({4, 2, 16, 2, 13, 10, 16, 18, 4, 18, 7, 10}, B)),
    ICON("TUNNEL", 20, 20, true, false, {
      std::vector<double> arch{2, 18};
      for (int i = 0; i <= 10; ++i) {
        // From pi to 2 pi the sine is negative, which gives the upper half circle from (2, 11)
        // over (10, 3) to (18, 11). The points (2, 18) before and (18, 18) after it add the
        // straight walls.
        const double t = kPi + kPi * i / 10;
        arch.push_back(10 + 8 * std::cos(t));
        arch.push_back(11 + 8 * std::sin(t));
      }
      arch.insert(arch.end(), {18, 18});
      p.Polyline(arch, 2);
      p.Line(1, 18, 19, 18, 1.5);
    }),
    ICON("POWERPLANT", 20, 20, true, false, {
      p.Polygon({1, 19, 1, 10, 6, 7, 6, 10, 11, 7, 11, 10, 14, 8, 14, 2, 17, 2, 17, 19}, B);
    }),
    ICON("CASTLE", 20, 20, true, false, {
      p.Polygon({2, 19, 2, 4, 5, 4, 5, 7, 8.5, 7, 8.5, 4, 11.5, 4, 11.5, 7, 15, 7, 15, 4, 18, 4, 18, 19}, B);
      p.Rect(8.5, 13, 11.5, 19, W);
    }),
    ICON("ZVTHERMAL", 20, 20, true, false, Thermal(p, false)),
    ICON("ZVTHERMAL_RED", 20, 20, true, false, Thermal(p, true)),
    ICON("PICTORI", 20, 20, true, false, {
      // A task point: the sector flag on its pole.
      p.Circle(10, 16, 3, -1, 1.4);
      p.Line(10, 2, 10, 16, 1.6);
      p.Polygon({10, 2, 18, 5, 10, 8}, B);
    }),
    ICON("MC_VARIO_TICK", 20, 10, true, false, p.Polygon({1, 1, 19, 5, 1, 9}, B)),
    ICON("ICOCRUISE_PG", 20, 20, false, true, {
      PageFrame(p, false);
      Paraglider(p, 10, 8, 13);
    }),
    ICON("ICOCRUISE_AC", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 8, 10, 12, 90, 1.6);
      p.Polygon({14.5, 6.5, 18, 10, 14.5, 13.5}, B);
    }),
    ICON("ICOCLIMB_PG", 20, 20, false, true, {
      PageFrame(p, false);
      Paraglider(p, 10, 9, 11);
      ArrowUp(p, 16, 3, 9, 1.8, 1.2);
    }),
    ICON("ICOCLIMB_AC", 20, 20, false, true, {
      PageFrame(p, false);
      std::vector<double> sp;
      for (int i = 0; i <= 30; ++i) {
        // One and a half flattened turns, kept to the left: the coil reaches about x = 12.3 on the
        // right, and the head of the arrow begins at 13.
        const double t = i / 30.0 * 3 * kPi, r = 2 + 3.5 * i / 30.0;
        sp.push_back(8 + r * std::cos(t));
        sp.push_back(11 + r * std::sin(t) * 0.6);
      }
      p.Polyline(sp, 1.5);
      ArrowUp(p, 15.5, 2.5, 15, 2.5, 1.6);
    }),
    ICON("ICOFINAL_PG", 20, 20, false, true, {
      PageFrame(p, false);
      Paraglider(p, 8, 6, 9);
      p.Line(5, 16, 16, 16, 1.5);
      p.Polygon({15, 9, 17, 16, 13, 16}, B);
    }),
    ICON("ICOFINAL_AC", 20, 20, false, true, {
      PageFrame(p, false);
      Glider(p, 6.5, 6.5, 8, 135, 1.4);
      for (double t : {0.0, 0.35, 0.7}) p.Line(9 + 7 * t, 9 + 6 * t, 10.5 + 7 * t, 10.3 + 6 * t, 1.4);
      p.Line(16, 9, 16, 17.5, 1.4);
      p.Polygon({16, 9, 18.5, 10.5, 16, 12}, B);
    }),
    ICON("APT2_REACH", 20, 20, true, false, Landable(p, true, true, 20)),
    ICON("APT2_UNREACH", 20, 20, true, false, Landable(p, true, false, 20)),
    ICON("FLD2_REACH", 20, 20, true, false, Landable(p, false, true, 20)),
    ICON("FLD2_UNREACH", 20, 20, true, false, Landable(p, false, false, 20)),
};

// A separate list in the same form, with numbers as names. Like the set above it needs the ICON
// macro, so new entries belong before the #undef.
const std::vector<IconDefinition> kBuiltin = {
    // The placeholder of a missing bitmap file: a crossed box.
    ICON("150", 20, 20, false, true, {
      p.Rect(0, 0, 20, 20, W, 1.6);
      p.Line(3, 3, 17, 17, 1.6);
      p.Line(17, 3, 3, 17, 1.6);
    }),
    ICON("218", 10, 10, false, false, p.Circle(5, 5, 3.5, B)),
    ICON("501", 10, 10, false, false, p.Polygon({5, 1, 9, 9, 1, 9}, B)),
    ICON("502", 10, 10, false, false, p.Rect(1.5, 1.5, 8.5, 8.5, W, 1.5)),
};

#undef ICON

}  // namespace

// Scales first and rounds last, halves away from zero, so a half unit survives where the scale
// allows it: 5.5 becomes 6 at scale 1 but exactly 11 at scale 2.
int IconPainter::Px(double v) const { return int(std::lround(v * k_)); }

void IconPainter::Line(double x1, double y1, double x2, double y2, double width, uint8_t lum) {
  // A filled quad with round ends: crisp at every angle and joins of
  // polylines without notches.
  const double w = std::max(1.0, std::round(width * k_)) / k_;
  // The width was rounded to whole pixels, at least one, and turned back into design units, so
  // equal strokes look equally thick wherever they lie. A width of 1.4 becomes 1 pixel at scale 1
  // and 4 pixels at scale 3.
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  // As the width is a whole number of pixels, this catches exactly the one-pixel lines, for which
  // a quad would be too thin. The test for zero length also keeps the division by `len` below from
  // failing; such a line ignores its width.
  if (w * k_ < 1.5 || len == 0) {
    canvas_.Select(Pen(Pen::SOLID, 1, Color(lum, Color::OPAQUE)));
    canvas_.DrawLine(Px(x1), Px(y1), Px(x2), Px(y2));
    return;
  }
  // (nx, ny) is perpendicular to the line and half the width long. For (2, 10) to (18, 10) with
  // width 2.2 at scale 2, the width becomes 4 pixels or 2 units, and the quad spans y from 9 to
  // 11.
  const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
  // The ink is passed as the fill, with no outline. An outline here would go through Polyline back
  // into Line and never end.
  Polygon({x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny}, lum);
  // Ends are rounded from three pixels up. These discs also fill the wedge that opens between two
  // segments of a polyline at a bend.
  if (w * k_ >= 2.5) {
    Disc(x1, y1, w / 2, lum);
    Disc(x2, y2, w / 2, lum);
  }
}

void IconPainter::Disc(double cx, double cy, double r, uint8_t lum) {
  std::vector<double> xy;
  // The number of corners grows with the radius in pixels and is a multiple of 4: radius 9.3 at
  // scale 2 rounds to 19 and gives 76. The half step in the angle below puts a flat side, not a
  // corner, at the top, bottom, left and right, so the disc looks the same in all four directions.
  const int n = std::max(12, Px(r) * 4);
  for (int i = 0; i < n; ++i) {
    xy.push_back(cx + r * std::cos(2 * kPi * (i + 0.5) / n));
    xy.push_back(cy + r * std::sin(2 * kPi * (i + 0.5) / n));
  }
  Polygon(xy, lum);
}

// Draws each pair of neighbouring points as its own line and doesn't close the shape. Fewer than
// two points draw nothing.
void IconPainter::Polyline(const std::vector<double>& xy, double width, uint8_t lum) {
  for (size_t i = 0; i + 3 < xy.size(); i += 2) Line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], width, lum);
}

// A negative `fill` leaves the inside untouched. The outline is centred on the edge, so half of it
// lies outside the given corners; Rect makes up for that, other callers must leave room. With an
// outline, `xy` must hold at least one point.
void IconPainter::Polygon(const std::vector<double>& xy, int fill, double outline, uint8_t lum) {
  const std::vector<RasterPoint> pts = Points(xy, *this);
  if (fill >= 0) {
    canvas_.Select(Brush(Color(uint8_t(fill), Color::OPAQUE)));
    canvas_.Select(Pen(Pen::SOLID, 0, Color(uint8_t(fill), Color::OPAQUE)));
    canvas_.DrawPolygon(pts.data(), unsigned(pts.size()));
    // Puts the default brush back so the fill doesn't leak into later drawing. The pen may stay,
    // since Line and Polygon select their own before they draw.
    canvas_.Select(Brush());
  }
  if (outline > 0) {
    // Outlined after filling, as the fill would cover the inner half of the stroke. Repeating the
    // first point draws the closing side.
    std::vector<double> closed = xy;
    closed.push_back(xy[0]);
    closed.push_back(xy[1]);
    Polyline(closed, outline, lum);
  }
}

void IconPainter::Rect(double l, double t, double r, double b, int fill, double outline, uint8_t lum) {
  if (fill >= 0) canvas_.DrawFilledRectangle(Px(l), Px(t), Px(r), Px(b), Color(uint8_t(fill), Color::OPAQUE));
  if (outline > 0) {
    // Moves the stroke inwards by half its width so it stays within the given edges: a 20 by 20
    // box with outline 1.6 is stroked along 0.8 to 19.2. The inside is already filled, hence the
    // -1.
    const double h = outline / 2;
    Polygon({l + h, t + h, r - h, t + h, r - h, b - h, l + h, b - h}, -1, outline, lum);
  }
}

void IconPainter::Circle(double cx, double cy, double r, int fill, double outline, uint8_t lum) {
  // An outline is a ring: the outer disc in ink, the inner one in the fill
  // (white when there is none: icons are drawn on white).
  if (outline > 0) {
    // For radius 8 and outline 1.6 these are discs of 8.8 and 7.2. The second one erases whatever
    // was drawn inside the ring before, even with fill -1, so rings go first and their content
    // after. The radius must be larger than half the outline.
    Disc(cx, cy, r + outline / 2, lum);
    Disc(cx, cy, r - outline / 2, uint8_t(fill >= 0 ? fill : 255));
  } else if (fill >= 0) {
    Disc(cx, cy, r, uint8_t(fill));
  }
}

// Draws a seven-segment figure in the box at (l, t) of size w by h, one stroke for each set bit.
// Strokes are centred on the box edges and stick out by half their width: the map page's box from
// 6 to 14 with width 2 is inked from 5 to 15. `digit` must not be negative, as it indexes the
// table.
void IconPainter::Digit(int digit, double l, double t, double w, double h, double width, uint8_t lum) {
  // Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint8_t s = kSegments[digit % 10];
  const double r = l + w, m = t + h / 2, b = t + h;
  if (s & 0x01) Line(l, t, r, t, width, lum);
  if (s & 0x02) Line(r, t, r, m, width, lum);
  if (s & 0x04) Line(r, m, r, b, width, lum);
  if (s & 0x08) Line(l, b, r, b, width, lum);
  if (s & 0x10) Line(l, m, l, b, width, lum);
  if (s & 0x20) Line(l, t, l, m, width, lum);
  if (s & 0x40) Line(l, m, r, m, width, lum);
}

// Both lists belong to this file and live until the program ends, so callers may keep references
// to their entries. They are filled during start-up, before main runs.
const std::vector<IconDefinition>& BitmapSetIcons() { return kSet; }
const std::vector<IconDefinition>& BuiltinIcons() { return kBuiltin; }

// Returns rows of 2 * w bytes: the cover (0 or 255) in the left half, the luminance in the right.
// The width reported is therefore twice the icon's, so 20 by 20 at scale 2 gives 80 by 40 and 3200
// bytes. `scale` must be positive, and both pointers are written without a check.
std::vector<uint8_t> RenderIcon(const IconDefinition& icon, int scale, unsigned* width, unsigned* height) {
  const int w = icon.width * scale, h = icon.height * scale;
  VirtualCanvas ink(PixelSize{w, h});
  // White must be the background, because the cover search below takes each pixel darker than 255
  // as ink. White fills can't be told from it and get covered by being near ink or enclosed by it.
  ink.Clear(Color(255, Color::OPAQUE));
  IconPainter painter(ink, scale);
  icon.draw(painter);
  // The cover (left half): the whole area, or the ink grown by one design
  // unit with everything it encloses, so a ring hides what lies inside it.
  std::vector<uint8_t> halo(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // An opaque icon starts out covered, which skips the search. Otherwise the loops look
      // through a square reaching `scale` pixels each way, 5 by 5 at scale 2, and stop at the
      // first ink. The bounds are tested before GetPixel so the square may hang over the edge.
      bool cover = icon.opaque;
      for (int dy = -scale; dy <= scale && !cover; ++dy)
        for (int dx = -scale; dx <= scale && !cover; ++dx) {
          const int xx = x + dx, yy = y + dy;
          cover = xx >= 0 && yy >= 0 && xx < w && yy < h && ink.GetPixel(unsigned(xx), unsigned(yy)) < 255;
        }
      halo[size_t(y) * size_t(w) + size_t(x)] = cover ? 1 : 0;
    }
  // Flood the outside from the border; what it cannot reach is covered.
  std::vector<int> stack;
  // Seeds all four borders, since ink touching one side may split the outside into separate areas,
  // as the cross of INTERSECT nearly does. Each entry is two ints, x then y.
  for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, 0, x, h - 1});
  for (int y = 0; y < h; ++y) stack.insert(stack.end(), {0, y, w - 1, y});
  while (!stack.empty()) {
    // Popped in reverse order of pushing: y comes off first.
    const int y = stack.back(); stack.pop_back();
    const int x = stack.back(); stack.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    uint8_t& cell = halo[size_t(y) * size_t(w) + size_t(x)];
    // Stops at cover (1) and at cells already visited (2). Each cell is thus expanded at most
    // once, which is what ends the loop.
    if (cell != 0) continue;
    cell = 2;  // outside
    // Steps go sideways and up or down, not diagonally, so the flood can't slip through cover
    // whose pixels touch only at their corners.
    stack.insert(stack.end(), {x + 1, y, x - 1, y, x, y + 1, x, y - 1});
  }
  std::vector<uint8_t> out(size_t(2 * w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Only cells the flood reached become transparent. Cells still 0 are enclosed, such as the
      // white between a turnpoint's ring and its dot, and count as covered like those marked 1.
      out[size_t(y) * size_t(2 * w) + size_t(x)] = halo[size_t(y) * size_t(w) + size_t(x)] == 2 ? 0 : 255;
      out[size_t(y) * size_t(2 * w) + size_t(w + x)] = ink.GetPixel(unsigned(x), unsigned(y));
    }
  *width = unsigned(2 * w);
  *height = unsigned(h);
  return out;
}
