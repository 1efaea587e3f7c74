#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "CalcTestSupport.h"
#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"

namespace {

using RecordedFixesTest = PolarTest;

// A recorded GPS track through the instrument parser and the passes, as the
// calculation thread runs them: the GPS vario follows each altitude step over
// its own time step, across midnight too, and nothing turns non-finite.
TEST_F(RecordedFixesTest, GpsTrackThroughParserAndPasses) {
  ZV_REQUIRE_SHARED_DATA(path, "nmea/gpsbabel/adddate.nmea");
  UseBuiltIn();
  ResetVarioState();
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ResetFlightStats(basic.get(), calc.get());
  NMEAParser parser;
  parser.activeGPS = true;
  std::ifstream in(path);
  std::string line;
  bool have = false;
  double lastTime = 0, lastAlt = 0;
  int passes = 0, steps = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line += "\r\n";
    const double before = basic->Time;
    parser.ParseNMEAString_Internal(line.c_str(), basic.get());
    if (basic->Time == before && have) continue;
    DoCalculationsVario(basic.get(), calc.get());
    DoCalculations(basic.get(), calc.get());
    ++passes;
    ASSERT_TRUE(std::isfinite(calc->GPSVario) && std::isfinite(calc->NettoVario) && std::isfinite(calc->VOpt))
        << line;
    if (basic->NAVWarning) continue;
    if (have && basic->Time > lastTime) {
      EXPECT_NEAR(calc->GPSVario, (basic->Altitude - lastAlt) / (basic->Time - lastTime), 1e-9) << line;
      ++steps;
    }
    have = true;
    lastTime = basic->Time;
    lastAlt = basic->Altitude;
    EXPECT_DOUBLE_EQ(calc->NavAltitude, basic->Altitude);
  }
  EXPECT_GT(passes, 400);
  EXPECT_GT(steps, 400);
}

}  // namespace
