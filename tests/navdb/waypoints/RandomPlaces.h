// Places for waypoint searches held to a walk over the whole list: round
// the world, and crowds by the date line, near the north pole and round one
// town, with a spot several waypoints share.
#pragma once

#include <random>

namespace zvtest {

// The spot the fifth of the places share.
constexpr double kSpotLat = 46.5, kSpotLon = 8.5;

// The place of the i-th waypoint: i % 5 picks the world (0), the date line
// (1), the pole (2), the town (3) or the spot (4).
inline void RandomPlace(int i, std::mt19937& rng, double& lat, double& lon) {
  std::uniform_real_distribution<double> u(0, 1);
  switch (i % 5) {
    case 0: lat = -90 + 180 * u(rng), lon = -180 + 360 * u(rng); break;
    case 1: lat = -17 + u(rng), lon = 179.5 + u(rng); break;
    case 2: lat = 89 + u(rng), lon = -180 + 360 * u(rng); break;
    case 3: lat = kSpotLat - 0.5 + u(rng), lon = kSpotLon - 0.5 + u(rng); break;
    default: lat = kSpotLat, lon = kSpotLon; break;
  }
  if (lon > 180) lon -= 360;
}

}  // namespace zvtest
