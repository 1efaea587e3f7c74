// The per-airspace settings file at the size of a continent's airspaces.
#include <cstdio>
#include <string>
#include <vector>

#include "AirspaceTestSupport.h"

namespace {

const std::string kHeader = "# ZEVARO AIRSPACE SETTINGS\n";

// Flags of airspace i as the test writes them: every mix of the three.
std::string FlagsOf(size_t i) {
  return std::string(1, i % 2 ? 'F' : '-') + (i % 3 ? 'E' : '-') + (i % 5 == 4 ? 'S' : '-');
}

}  // namespace

// Thousands of airspaces, some of them twins, with a settings file in
// reverse order, with lines for airspaces not loaded and a second line for
// each twin: each airspace takes the first line of its hash, as each line
// compared with every airspace would give.
TEST_F(AirspaceTest, SettingsOfManyAirspacesFindTheirOwn) {
  constexpr size_t kAirspaces = 3000;
  std::string text;
  for (size_t i = 0; i < kAirspaces; ++i) {
    // Every hundredth airspace is the previous one again.
    const size_t shape = i % 100 == 99 ? i - 1 : i;
    char square[512];
    const double lat = 40 + static_cast<double>(shape % 50) * 0.2, lon = 2 + static_cast<double>(shape / 50) * 0.2;
    auto dms = [](double v, char* out, size_t n, int degreeDigits) {
      const int d = static_cast<int>(v), m = static_cast<int>((v - d) * 60 + 0.5);
      std::snprintf(out, n, "%0*d:%02d:00", degreeDigits, d, m);
    };
    char a[16], b[16], c[16], d[16];
    dms(lat, a, sizeof a, 2);
    dms(lat + 0.1, b, sizeof b, 2);
    dms(lon, c, sizeof c, 3);
    dms(lon + 0.1, d, sizeof d, 3);
    std::snprintf(square, sizeof square,
                  "AC D\nAN AREA %zu\nAL 1000M\nAH 3000M\nDP %s N %s E\nDP %s N %s E\nDP %s N %s E\nDP %s N %s E\n",
                  shape, a, c, b, c, b, d, a, d);
    text += square;
  }
  LoadOpenAir(text);
  ASSERT_EQ(Count(), kAirspaces);

  std::vector<std::string> hashes(kAirspaces);
  for (size_t i = 0; i < kAirspaces; ++i) {
    char hash[33];
    At(i)->Hash(hash, sizeof hash);
    hashes[i] = hash;
  }
  std::string file = kHeader;
  for (size_t i = kAirspaces; i-- > 0;) {
    file += hashes[i] + " " + FlagsOf(i) + " #AREA\n";
    if (i % 7 == 0) file += std::string(32, static_cast<char>('0' + i % 10)) + " FES #not loaded\n";
  }
  zvtest::WriteWholeFile(AirspaceFile("AspConfig.ZV"), file);
  mgr().LoadSettings();

  // The first line of a hash, in the file's (reverse) order: the twin's
  // (the later airspace) for both twins.
  for (size_t i = 0; i < kAirspaces; ++i) {
    const size_t line = i % 100 == 98 ? i + 1 : i;
    SCOPED_TRACE(i);
    ASSERT_EQ(At(i)->Flyzone(), FlagsOf(line)[0] == 'F');
    ASSERT_EQ(At(i)->Enabled(), FlagsOf(line)[1] == 'E');
  }
  // One airspace is selected at a time: the last line with an S, the
  // lowest such airspace.
  size_t selected = 0;
  for (size_t i = 0; i < kAirspaces; ++i) selected += At(i)->Selected() ? 1 : 0;
  EXPECT_EQ(selected, 1u);
  EXPECT_TRUE(At(4)->Selected());
}
