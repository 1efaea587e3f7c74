// A whole flight through the flight computer's passes, one fix a second: the
// take-off starts the contest, the passes feed it, and the landing's log book
// entry carries the flight's contest distances.
#include <cstdlib>
#include <string>

#include "calc/ContestTestSupport.h"
#include "calc/FlightTestSupport.h"
#include "core/Settings.h"
#include "core/Units.h"

namespace {

class LogBookFlight : public flighttest::FlightTest {
protected:
  void SetUp() override {
    FlightTest::SetUp();
    wgs84_ = earth_model_wgs84;
    mode_ = FAI_OptimizerMode;
    threshold_ = FAI28_45Threshold;
    unit_ = DistanceUnit_Config;
    earth_model_wgs84 = true;
    FAI_OptimizerMode = 5;
    FAI28_45Threshold = 500000;
    DistanceUnit_Config = 2;  // kilometres
    Units::NotifyUnitChanged();
    // A paraglider flies free from its take-off: every fix of the flight
    // goes to the contest.
    AircraftCategory = umParaglider;
    TakeOffSpeedThreshold = 1.39;
  }
  void TearDown() override {
    CContestMgr::Instance().Reset(100);
    earth_model_wgs84 = wgs84_;
    FAI_OptimizerMode = mode_;
    FAI28_45Threshold = threshold_;
    DistanceUnit_Config = unit_;
    Units::NotifyUnitChanged();
    FlightTest::TearDown();
  }

  // The number after "label: " on a line of the text log book, -1 without
  // that line.
  static double Value(const std::string& book, const char* label) {
    const std::string key = std::string("\n") + label + ": ";
    const size_t at = book.find(key);
    return at == std::string::npos ? -1 : std::atof(book.c_str() + at + key.size());
  }

  bool wgs84_ = true;
  unsigned mode_ = 0, threshold_ = 0, unit_ = 0;
};

}  // namespace

TEST_F(LogBookFlight, TheLandingEntryCarriesTheContestDistances) {
  using contesttest::Vertex;
  const contesttest::Triangle t = contesttest::TriangleNamed("classic");
  // Standing at the first corner, then round the 100/100/110 km triangle at
  // 30 m/s and standing there again until the landing.
  const std::vector<contesttest::Fix> route =
      contesttest::FlyThrough({t.v[0], t.v[1], t.v[2], t.v[0]}, 36000, 1000, 30, 1);
  auto stand = [&](double from, int seconds) {
    for (int i = 1; i <= seconds; ++i) Pass(from + i, t.v[0].lat, t.v[0].lon, 1000, 0, 0);
  };
  stand(route.front().time - 30, 29);
  for (size_t i = 0; i < route.size(); ++i) {
    double speed = 0, track = 0;
    if (i > 0) {
      const contesttest::Fix& a = route[i - 1];
      flighttest::SpeedAndTrack({a.time, a.lat, a.lon, double(a.alt)},
                                {route[i].time, route[i].lat, route[i].lon, double(route[i].alt)}, &speed,
                                &track);
    }
    Pass(route[i].time, route[i].lat, route[i].lon, route[i].alt, speed, track);
  }
  ASSERT_TRUE(calc->Flying);
  stand(route.back().time, 700);
  ASSERT_FALSE(calc->Flying);

  const std::string txt = zvtest::ReadWholeFile(dir_.file("_Logger/LOGBOOK.TXT"));
  // The take-off comes a few seconds after the glider set off, so the
  // course starts up to a few hundred metres along its first leg.
  const double total = t.Total() / 1000;
  EXPECT_NEAR(Value(txt, MsgToken(1455)), total, 1) << txt;
  EXPECT_NEAR(Value(txt, MsgToken(1457)), total, 1) << txt;
  EXPECT_EQ(Count(txt, std::string("\n") + MsgToken(1455) + ": "), 1u) << txt;

  const std::string csv = zvtest::ReadWholeFile(dir_.file("_Logger/LOGBOOK.CSV"));
  ASSERT_EQ(Count(csv, "\n"), 2u) << csv;  // the head and this flight
  const size_t unitAt = csv.rfind(',');
  const size_t olcAt = csv.rfind(',', unitAt - 1);
  ASSERT_NE(olcAt, std::string::npos);
  EXPECT_EQ(csv.substr(unitAt + 1), "km\n");
  EXPECT_NEAR(std::atof(csv.c_str() + olcAt + 1), total, 1) << csv;
}
