// The shortest and longest ways through assigned areas: from a position
// through the areas still to fly, each a circle or a sector, to the finish,
// on the earth model of every other task distance.
//
// The outlines are sampled once per task and the way onward from every
// sample tabulated; a way from a position then costs one look over the
// samples of each area left and a short refinement between two samples.
#pragma once

#include <cstddef>
#include <vector>

struct AreaShape {
  double latitude = 0, longitude = 0;  // the centre
  bool sector = false;                 // else a circle
  double radius = 0;                   // m
  double startRadial = 0, finishRadial = 0;  // a sector runs clockwise between them
  bool operator==(const AreaShape&) const = default;
};

// The areas in task order and the finish. The way ends finishRadius short of
// the finish point (a finish circle counts at its edge).
struct AreaCourse {
  std::vector<AreaShape> areas;
  double finishLatitude = 0, finishLongitude = 0;
  double finishRadius = 0;
  bool wgs84 = true;  // the earth model the outlines were sampled on
  bool operator==(const AreaCourse&) const = default;
};

class AreaPaths {
public:
  void Build(const AreaCourse& course);
  const AreaCourse& Course() const { return course_; }
  // The ways from the position through areas first, first + 1, ... to the
  // finish (first = the number of areas: straight to the finish). The
  // shortest passes an area that holds the position (or the point where it
  // met the area before) without a detour.
  double Shortest(double latitude, double longitude, size_t first) const;
  double Longest(double latitude, double longitude, size_t first) const;

  struct Vec {
    double x = 0, y = 0, z = 0;
  };
  struct Sample {
    double bearing = 0, distance = 0;  // from the centre
    double latitude = 0, longitude = 0;
    Vec unit;        // on the unit sphere, for the quick distances
    Vec correction;  // from the sphere's point at this bearing and distance to unit
    bool corner = false;  // where a sector's outline turns
  };

private:
  struct Outline {
    Vec centre, north, east;      // the centre and its level directions
    std::vector<Sample> samples;  // round the outline, the last next to the first
    std::vector<double> shortest, longest;  // the way onward from each sample
  };
  double Way(double latitude, double longitude, size_t first, bool longest) const;
  double Onward(const Vec& from, double latitude, double longitude, size_t k, bool longest) const;
  double ToFinish(const Vec& from) const;
  bool Inside(const Vec& unit, double latitude, double longitude, size_t k) const;

  AreaCourse course_;
  std::vector<Outline> outlines_;
  Vec finish_;
};
