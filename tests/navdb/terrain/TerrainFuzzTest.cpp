// Random terrain headers and look-ups: a file either opens into a grid every
// look-up can use anywhere, at any rounding, or is refused. ZV_FUZZ_ROUNDS
// raises the number of rounds for a longer search by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "TerrainTestSupport.h"
#include "navdb/terrain/RasterMap.h"
#include "support/TestSupport.h"

namespace {

// All draws come from one generator, so a fixed seed replays the same rounds with the same
// compiler and library. Adding or removing a draw shifts every value after it, and the order in
// which the arguments of one call are drawn is the compiler's choice.
class Dice {
public:
  explicit Dice(unsigned seed) : rng_(seed) {}
  // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // Mostly plausible degrees, sometimes a value that breaks arithmetic.
  double Degrees() {
    static const double kOdd[] = {0,    -0.0, 1e-300, -1e-300, 1e300, -1e300, 90, -90, 180, -180, 360, 361,
                                  1e9, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // One draw in four comes from the table; the others run to 200 either way, so even the
    // ordinary ones can lie beyond a pole or the date line.
    return Below(4) == 0 ? kOdd[Below(sizeof(kOdd) / sizeof(kOdd[0]))] : Uniform(-200, 200);
  }
  double Step() {
    static const double kOdd[] = {0, -0.01, 1e-12, 1e-7, 1e-3, 0.5, 1, 90, 1e300,
                                  std::numeric_limits<double>::quiet_NaN()};
    return Below(3) == 0 ? kOdd[Below(sizeof(kOdd) / sizeof(kOdd[0]))] : Uniform(0.0001, 0.2);
  }
  uint32_t Count() {
    static const uint32_t kOdd[] = {0, 1, 2, 3, 65535, 65536, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                    2147549185u, 4294836226u};
    return Below(3) == 0 ? kOdd[Below(sizeof(kOdd) / sizeof(kOdd[0]))] : static_cast<uint32_t>(1 + Below(40));
  }

private:
  std::mt19937 rng_;
};

TEST(TerrainFuzz, AnyHeaderOpensSoundlyOrNotAtAll) {
  const char* env = std::getenv("ZV_FUZZ_ROUNDS");
  // atoi gives 0 for text without a number, so an unset, empty, zero or negative setting falls
  // back to 1500.
  const int rounds = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 1500;
  Dice d(141);
  zvtest::TempDir dir;
  const std::string path = dir.file("fuzz.dem");
  for (int r = 0; r < rounds; ++r) {
    TERRAIN_INFO info{};
    // Half the rounds derive the right and bottom edges from the step and the counts; the other
    // half draw each edge alone, so the edges seldom agree with the grid.
    if (d.Below(2) == 0) {
      // A consistent grid somewhere, possibly off the globe.
      info = zvtest::MakeTerrainInfo(d.Degrees(), d.Degrees(), d.Step(), d.Count(), d.Count());
    } else {
      info.Left = d.Degrees();
      info.Right = d.Degrees();
      info.Top = d.Degrees();
      info.Bottom = d.Degrees();
      info.StepSize = d.Step();
      info.Rows = d.Count();
      info.Columns = d.Count();
    }
    // The number of heights, 0 to 1999, is drawn without regard to the header. Ordinary counts
    // need at most 40 * 40 = 1600, so some files hold enough and others fall short.
    std::vector<int16_t> heights(static_cast<size_t>(d.Below(2000)));
    // One height in eight unknown.
    for (int16_t& h : heights) {
      h = d.Below(8) == 0 ? TERRAIN_INVALID : static_cast<int16_t>(d.Below(65536) - 32768);
    }
    zvtest::WriteTerrainFile(path, info, heights);
    if (d.Below(8) == 0) {
      // A header cut short.
      zvtest::WriteWholeFile(path, std::string(reinterpret_cast<const char*>(&info), static_cast<size_t>(d.Below(48))));
    }
    RasterMap map;
    // A refused file must leave the map unloaded, and the round ends there because the look-ups
    // below need a grid.
    if (!map.Open(path.c_str())) {
      EXPECT_FALSE(map.isMapLoaded());
      continue;
    }
    SCOPED_TRACE(::testing::Message() << "L " << info.Left << " R " << info.Right << " T " << info.Top << " B "
                                      << info.Bottom << " step " << info.StepSize << " rows " << info.Rows
                                      << " cols " << info.Columns << " heights " << heights.size());
    // The cast widens before multiplying: 65536 rows by 65536 columns would wrap to 0 in 32 bits
    // and pass. It is an ASSERT because the next loop indexes heights up to this product.
    ASSERT_LE(static_cast<uint64_t>(info.Rows) * info.Columns, heights.size());
    // No look-up gives a height the grid does not hold between its known ones.
    int lowest = 32767, highest = -32768;
    // With no known height the bounds stay crossed at 32767 and -32768, so any height a look-up
    // returned would fail one of the two checks.
    for (size_t k = 0; k < static_cast<size_t>(info.Rows) * info.Columns; ++k) {
      if (heights[k] == TERRAIN_INVALID) continue;
      lowest = std::min<int>(lowest, heights[k]);
      highest = std::max<int>(highest, heights[k]);
    }
    for (int k = 0; k < 50; ++k) {
      if (k % 10 == 0) {
        // The rounding changes every ten look-ups, five settings for each map, and each axis may
        // be 0, ordinary or an odd value such as NaN.
        map.SetFieldRounding(d.Below(2) ? 0.0 : d.Degrees(), d.Below(2) ? 0.0 : d.Degrees());
      }
      double lat, lon;
      if (d.Below(2) == 0) {
        // Inside the grid or just around it.
        lat = info.Top - d.Uniform(-2, info.Rows + 2.0) * info.StepSize;
        lon = info.Left + d.Uniform(-2, info.Columns + 2.0) * info.StepSize;
      } else {
        lat = d.Degrees();
        lon = d.Degrees();
      }
      const int16_t h = map.GetField(lat, lon);
      if (h != TERRAIN_INVALID) {
        EXPECT_GE(h, lowest);
        EXPECT_LE(h, highest);
      }
      double pixel = d.Below(2) ? d.Uniform(-10, 1000) : d.Degrees();
      // Both overloads must answer at least 1, even for a pixel size that is zero, negative,
      // infinite or NaN.
      EXPECT_GE(map.GetEffectivePixelSize(&pixel, lat, lon), 1);
      EXPECT_GE(map.GetEffectivePixelSize(d.Below(2) ? d.Uniform(0, 100) : d.Degrees()), 1);
    }
  }
}

}  // namespace
