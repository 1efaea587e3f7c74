#include "comm/FlarmCalculations.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FlarmCalculations, ClimbOverTheLastThirtySeconds) {
  FlarmCalculations calc;
  EXPECT_DOUBLE_EQ(calc.Average30s(1, 100, 1000), 0);  // no older sample
  EXPECT_DOUBLE_EQ(calc.Average30s(1, 110, 1020), 2);
  EXPECT_DOUBLE_EQ(calc.Average30s(1, 130, 1050), 50.0 / 30);
  // The sample of 100 s is more than 30 s old now.
  EXPECT_DOUBLE_EQ(calc.Average30s(1, 135, 1050), 30.0 / 25);
  // Another identifier has its own samples.
  EXPECT_DOUBLE_EQ(calc.Average30s(2, 135, 500), 0);
}

TEST(FlarmCalculations, MeanOfTheReportedClimbsOfTheLastThirtySeconds) {
  FlarmCalculations calc;
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 100, 2.0), 2.0);  // this sample alone
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 110, 4.0), 3.0);
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 130, -3.0), 1.0);
  // The sample of 100 s is more than 30 s old now.
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 135, 5.0), 2.0);
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(2, 135, -1.5), -1.5);
  // A damaged number is no sample; a clock that went back starts again.
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 136, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(1, 50, 1.0), 1.0);
}

// Times and altitudes no flight has are no samples: nothing overflows and
// the identifier's climb stays as it was.
TEST(FlarmCalculations, DamagedNumbersAreNoSamples) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  FlarmCalculations calc;
  calc.Average30s(7, 100, 1000);
  for (const auto& [time, altitude] : {std::pair{101.0, 1e19}, {101.0, -1e19}, {1e300, 1000.0}, {101.0, inf},
                                        {nan, 1000.0}, {-inf, 1000.0}}) {
    SCOPED_TRACE(testing::Message() << time << " " << altitude);
    EXPECT_DOUBLE_EQ(calc.Average30s(7, time, altitude), 0);
  }
  EXPECT_DOUBLE_EQ(calc.Average30s(7, 110, 1010), 1);
}

// A stream of ever new identifiers keeps a bounded number; the traffic
// heard last stays.
TEST(FlarmCalculations, EverNewIdentifiersAreBounded) {
  FlarmCalculations calc;
  calc.Average30s(1, 0, 1000);
  for (long id = 100; id < 20000; ++id) calc.Average30s(id, static_cast<double>(id) / 1000, 500);
  EXPECT_LE(calc.Followed(), FlarmCalculations::kMaxTraffic);
  calc.Average30s(19999, 110, 520);
  EXPECT_GT(calc.Average30s(19999, 111, 530), 0);
  // The reported climbs are bounded alike.
  for (long id = 100; id < 20000; ++id) calc.AverageReported30s(id, 200 + static_cast<double>(id) / 1000, 1.0);
  EXPECT_LE(calc.Followed(), 2 * FlarmCalculations::kMaxTraffic);
  EXPECT_DOUBLE_EQ(calc.AverageReported30s(19999, 230, 3.0), 2.0);
}

}  // namespace
