// The analysis dialog and its charts: a real flight read by igc-parser into
// the statistics and its barograph, the climb chart, the polar of a real
// glider, "no data", the page cycle and the contest cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "FlightDialogsSupport.h"
#include "support/TestSupport.h"
#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/dlgAnalysis.h"
#include "lib/FileSystem.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/screen/Canvas.h"
#include "platform/surface/ZVSurface.h"

namespace {

using zvtest::RunCommand;

using zvtest::IgcParserModules;

struct Analysis : zvtest::FlightDialogTest {
  char polarFile[MAX_PATH] = {};
  double mc = 0;
  bool landscape = false;
  void SetUp() override {
    FlightDialogTest::SetUp();
    std::strcpy(polarFile, szPolarFile);
    mc = MACCREADY;
    MACCREADY = 1;
    // The built-in polar (a file that exists nowhere), whatever ran before.
    std::strcpy(szPolarFile, "no-such-polar.plr");
    CalculateNewPolarCoef();
    GlidePolar::SetBallast();
    if (landscape)
      SetUpScreen(320, 240);
    else
      SetUpScreen(240, 320);
    InitSineTable();
    ResetFlightStatistics();
    CContestMgr::Instance().Reset(100);
    analysis_page = 0;
    contestType = CContestMgr::TYPE_OLC_CLASSIC;
    FAI_OptimizerMode = 0;
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    ScopeLock lock(CritSec_TaskData);
    ClearTask();
  }
  void TearDown() override {
    MACCREADY = mc;
    ResetFlightStatistics();
    std::strcpy(szPolarFile, polarFile);
    ReadWinPilotPolar();
    GlidePolar::SetBallast();
    FlightDialogTest::TearDown();
  }
  void Open(int page) { dlgAnalysisShowModal(page); }
  // The contest page's text in its frame: every line, the last the plus
  // contest's score, within the frame's height above the buttons, in
  // portrait and in the narrow landscape column.
  void ExpectContestTextInItsFrame();
  void AreaTask();
  void OnAreaTaskPage(std::function<void()> check);
};

// The fixes of a flight, one a minute, as igc-parser reads them: hours
// since the first and GPS altitude.
std::vector<std::pair<double, double>> MinuteFixes(const std::string& path, const std::string& script) {
  std::vector<std::pair<double, double>> fixes;
  {
    std::ofstream js(script);
    js << "const IGCParser = require('igc-parser');\n"
          "const fs = require('fs');\n"
          "const r = IGCParser.parse(fs.readFileSync(process.argv[2], 'utf8'), {lenient: true});\n"
          "for (const f of r.fixes) if (f.gpsAltitude !== null) console.log(f.timestamp / 1000 + ' ' + f.gpsAltitude);\n";
  }
  std::string out;
  if (RunCommand("NODE_PATH='" + IgcParserModules() + "' node '" + script + "' '" + path + "'", out) != 0) return {};
  std::istringstream in(out);
  double t = 0, alt = 0, first = -1, next = 0;
  while (in >> t >> alt) {
    if (first < 0) first = next = t;
    if (t < next) continue;
    fixes.emplace_back((t - first) / 3600, alt);
    next = t + 60;
  }
  return fixes;
}

// A pilot sees the flight's altitude as a black line on white, every
// axis number and caption black on white, whole and apart.
TEST_F(Analysis, RealFlightGivesTheBarographOfItsAltitudes) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__20180427.igc");
  if (IgcParserModules().empty()) GTEST_SKIP() << "npm package igc-parser absent";
  const auto fixes = MinuteFixes(path, dir.file("fixes.js"));
  ASSERT_GT(fixes.size(), 30u);
  {
    ScopeLock lock(CritSec_FlightStats);
    for (const auto& [hours, alt] : fixes) flightstats.Altitude.least_squares_update(hours, alt, 1);
  }
  double low = 1e9, high = -1e9;
  for (const auto& f : fixes) {
    low = std::min(low, f.second);
    high = std::max(high, f.second);
  }
  EXPECT_DOUBLE_EQ(flightstats.Altitude.y_min, low);
  EXPECT_DOUBLE_EQ(flightstats.Altitude.y_max, high);
  EXPECT_NEAR(flightstats.Altitude.x_max, fixes.back().first, 1e-6);

  Then([this, high] {
    ExpectScreen("analysis_barograph.png");
    // The chart spans from 0 to at least the highest altitude, and the
    // whole flight.
    EXPECT_EQ(Statistics::y_min, 0);
    EXPECT_GE(Statistics::y_max, high);
    EXPECT_GE(Statistics::x_max, flightstats.Altitude.x_max);
    EXPECT_STREQ(Form()->GetCaption(), "Analysis: Barograph");
  });
  Click("cmdClose");
  Open(0);
}

// A flight of ten minutes, climbing from 800 to 1300 m over terrain at
// 400 m: the pilot must see the trace run across the chart as a black line
// on white (no dithered sky hiding it), the terrain grey below it, and
// Basic settings framed in solid black as the focused button.
TEST_F(Analysis, ShortFlightDrawsAReadableBarograph) {
  {
    ScopeLock lock(CritSec_FlightStats);
    for (int minute = 0; minute <= 10; ++minute) {
      const double hours = 10 + minute / 60.0;
      flightstats.Altitude.least_squares_update(hours, 800 + 50 * minute, 1);
      flightstats.Altitude_Terrain.least_squares_update(hours, 400, 1);
    }
  }
  Then([this] {
    // The trace spans most of the time axis.
    const double flown = flightstats.Altitude.x_max - flightstats.Altitude.x_min;
    EXPECT_GT(flown / (Statistics::x_max - Statistics::x_min), 0.6);
    ExpectScreen("analysis_barograph_short.png");
    // No shade of sky: the chart is white where nothing is drawn, light
    // greys only at the edges of texts and lines.
    unsigned w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(zvtest::ReadGrey(zvtest::NewestUpdate(dir.path()), w, h, px));
    size_t light = 0, all = 0;
    for (unsigned y = h / 8; y < h / 2; ++y)
      for (unsigned x = w / 4; x < w; ++x, ++all) light += px[y * w + x] >= 200 && px[y * w + x] < 255;
    EXPECT_LT(light, all / 50);
  });
  Click("cmdClose");
  Open(0);
}

// A pilot sees one bar per thermal, the MacCready line with "MC" on white,
// the climb numbers clear of the caption and Task calculator framed in solid
// black as the focused button.
TEST_F(Analysis, ClimbChartAndItsTexts) {
  MACCREADY = 1.5;
  {
    ScopeLock lock(CritSec_FlightStats);
    for (double climb : {1.2, 2.4, 0.8, 3.1, 1.9}) flightstats.ThermalAverage.least_squares_update(climb);
  }
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "Analysis: Climb");
    const std::string info = Caption("frmInfo");
    EXPECT_NE(info.find("1.9 ms"), std::string::npos) << info;
    ExpectScreen("analysis_climb.png");
  });
  Click("cmdClose");
  Open(1);
}

// A pilot sees the polar curve, its three figures on white, the speed
// numbers clear of the speed caption and Basic settings framed in solid
// black as the focused button.
TEST_F(Analysis, PolarOfARealGlider) {
  std::strcpy(szPolarFile, zvtest::FixturePath("calc/ask21.plr").c_str());
  ASSERT_TRUE(ReadWinPilotPolar());
  BALLAST = 0;
  BUGS = 1;
  GlidePolar::SetBallast();
  // The published figures of the type: 34 at 90 km/h, 0.65 m/s at 67 km/h.
  ASSERT_NEAR(GlidePolar::bestld, 34, 2);
  Then([this] {
    char title[80];
    snprintf(title, sizeof title, "Analysis: ask21 (%3.0f kg)", GlidePolar::GetAUW());
    EXPECT_STREQ(Form()->GetCaption(), title);
    ExpectScreen("analysis_polar.png");
  });
  Click("cmdClose");
  Open(4);
}

struct AnalysisLandscape : Analysis {
  AnalysisLandscape() { landscape = true; }
};

// Landscape: the chart on the right, the polar's title names the weight; a
// pilot reads every axis number and caption apart, and Basic settings
// framed in solid black as the focused button.
TEST_F(AnalysisLandscape, Polar) {
  std::strcpy(szPolarFile, zvtest::FixturePath("calc/ask21.plr").c_str());
  ASSERT_TRUE(ReadWinPilotPolar());
  GlidePolar::SetBallast();
  Then([this] {
    char title[120];
    snprintf(title, sizeof title, "Analysis: ask21 %s (%s %3.0f kg)", MsgToken(325), MsgToken(889),
             GlidePolar::GetAUW());
    EXPECT_STREQ(Form()->GetCaption(), title);
    ExpectScreen("analysis_polar_landscape.png");
  });
  Click("cmdClose");
  Open(4);
  EXPECT_TRUE(steps.empty());
}

// A pilot sees "No data" on white and Task calculator framed in solid black
// as the focused button.
TEST_F(Analysis, TaskSpeedWithoutTaskShowsNoData) {
  Then([this] { ExpectScreen("analysis_nodata.png"); });
  Click("cmdClose");
  Open(2);
}

TEST_F(Analysis, PagesSkipTheTemperatureWithoutASensorAndKeysTurnThem) {
  std::vector<int> seen;
  auto record = [&] { Then([&] { seen.push_back(analysis_page); }); };
  Click("cmdNext");
  record();  // 4 -> 6
  Click("cmdPrev");
  record();  // 6 -> 4
  Then([] {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.TemperatureAvailable = true;
  });
  Key(55);
  record();  // 4 -> 5
  Key(105);
  record();  // 5 -> 4
  Click("cmdPrev");
  Click("cmdPrev");
  Click("cmdPrev");
  Click("cmdPrev");
  Click("cmdPrev");
  record();  // 4 -> 3 -> 2 -> 1 -> 0 -> 7
  // A request to open the dialog again while it is open does nothing.
  Then([&] {
    dlgAnalysisShowModal(1);
    EXPECT_EQ(main->dialogs.size(), 1u);
    EXPECT_EQ(analysis_page, 7);
  });
  Click("cmdClose");
  Open(4);
  EXPECT_EQ(seen, (std::vector<int>{6, 4, 5, 4, 7}));
  // The page shown last is kept; a page outside the eight keeps it too.
  Then([&] { seen.push_back(analysis_page); });
  Click("cmdClose");
  Open(0);
  Then([&] { seen.push_back(analysis_page); });
  Click("cmdClose");
  Open(12);
  EXPECT_EQ(seen, (std::vector<int>{6, 4, 5, 4, 7, 7, 7}));
}

TEST_F(Analysis, ContestButtonCyclesBackToClassicAndRestoresTheOptimizerMode) {
  for (int i = 0; i < 9; ++i) Click("cmdCalc");
  Then([this] {
    EXPECT_EQ(contestType, CContestMgr::TYPE_OLC_CLASSIC);
    // Only token 477 while no result exists.
    EXPECT_EQ(Caption("frmInfo"), std::string(MsgToken(477)) + "\r\n");
  });
  Click("cmdCalc");
  Then([this] {
    EXPECT_EQ(contestType, CContestMgr::TYPE_FAI_TRIANGLE);
    EXPECT_EQ(FAI_OptimizerMode, 3u);
  });
  Click("cmdClose");
  Open(7);
  EXPECT_EQ(FAI_OptimizerMode, 0u);
  EXPECT_EQ(NextContestType(CContestMgr::TYPE_OLC_PLUS), CContestMgr::TYPE_OLC_CLASSIC);
}

// A flight of 20 minutes north at 1000 m, one fix a second, through the
// contest optimiser until it has solved the classic and the plus contests.
void ContestFlight() {
  CContestMgr& mgr = CContestMgr::Instance();
  int i = 0;
  for (; i < 1200; ++i) mgr.Add(36000 + i, 50.0 + i * 0.0002, 7.0 + (i % 400) * 0.0001, 1000);
  for (int k = 0; k < 3000 && (mgr.Result(CContestMgr::TYPE_OLC_CLASSIC)._type != CContestMgr::TYPE_OLC_CLASSIC ||
                               mgr.Result(CContestMgr::TYPE_OLC_PLUS)._type != CContestMgr::TYPE_OLC_PLUS);
       ++k, ++i)
    mgr.Add(36000 + i, 50.0 + 1199 * 0.0002, 7.0, 1000);
}

void Analysis::ExpectContestTextInItsFrame() {
  ContestFlight();
  ASSERT_EQ(CContestMgr::Instance().Result(CContestMgr::TYPE_OLC_PLUS)._type, CContestMgr::TYPE_OLC_PLUS);
  Then([this] {
    WindowControl* info = Form()->FindByName("frmInfo");
    ASSERT_NE(info, nullptr);
    const std::string text = info->GetCaption();
    ASSERT_NE(text.find(" pt"), std::string::npos) << text;
    int lines = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
      if (at + 2 < text.size()) ++lines;
    const int room = info->GetHeight() / int(info->GetFont()->GetHeight());
    EXPECT_LE(lines, room) << text;
    EXPECT_NE(text.rfind(" pt"), text.find(" pt")) << "the plus contest's score: " << text;
  });
  Click("cmdClose");
  Open(7);
}

TEST_F(Analysis, ContestTextFitsItsFrame) { ExpectContestTextInItsFrame(); }
TEST_F(AnalysisLandscape, ContestTextFitsItsFrame) { ExpectContestTextInItsFrame(); }

WAYPOINT Point(const char* name, double lat, double lon) {
  WAYPOINT wp{};
  snprintf(wp.Name, sizeof wp.Name, "%s", name);
  wp.Latitude = lat;
  wp.Longitude = lon;
  return wp;
}

// An assigned-area task of a start, two areas and a finish: the areas are
// drawn around the points that have a next one; the finish has none. A
// pilot reads each leg's number beside the glider's cross, not under it,
// Task calculator framed in solid black as the focused button, and all
// four values below the chart, the target distance with its
// number too (a smaller font where the frame's own holds fewer lines).
// An assigned-area task of a start, two areas and a finish, the glider
// between the start and the first area.
void Analysis::AreaTask() {
  {
    ScopeLock lock(CritSec_TaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    const double lats[4] = {47.6, 48.0, 47.8, 47.6}, lons[4] = {7.9, 8.3, 8.9, 7.9};
    for (int i = 0; i < 4; ++i) {
      WAYPOINT wp = Point("tp", lats[i], lons[i]);
      ASSERT_TRUE(AddWaypoint(wp));
      Task[i].Index = int(WayPointList.size()) - 1;
      Task[i].AATType = i == 2 ? 1 : 0;
      Task[i].AATCircleRadius = 8000;
      Task[i].AATSectorRadius = 10000;
      Task[i].AATStartRadial = 0;
      Task[i].AATFinishRadial = 90;
      Task[i].AATTargetLat = lats[i];
      Task[i].AATTargetLon = lons[i];
    }
    InitWayPointCalc();
    AATEnabled = true;
    ActiveTaskPoint = 1;
  }
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = 47.8;
    GPS_INFO.Longitude = 8.1;
  }
}

// The area task's page with check run on it; the task is cleared after.
void Analysis::OnAreaTaskPage(std::function<void()> check) {
  const bool aat = AATEnabled;
  AreaTask();
  Then(std::move(check));
  Click("cmdClose");
  Open(6);
  ScopeLock lock(CritSec_TaskData);
  ClearTask();
  AATEnabled = aat;
  CloseWayPoints();
}

TEST_F(Analysis, TaskMapOfAnAreaTask) {
  OnAreaTaskPage([this] { ExpectScreen("analysis_task_area.png"); });
}

// The area task's four values, each after its label (the speed's too, in
// the landscape column), all within the frame in the font it is given.
TEST_F(AnalysisLandscape, AreaTaskValuesEachAfterItsLabelWithinTheFrame) {
  OnAreaTaskPage([this] {
    WindowControl* info = Form()->FindByName("frmInfo");
    ASSERT_NE(info, nullptr);
    const std::string text = info->GetCaption();
    EXPECT_NE(text.find(std::string(MsgToken(626)) + ": "), std::string::npos) << text;
    int lines = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
      if (at + 2 < text.size()) ++lines;
    EXPECT_LE(lines * int(info->GetFont()->GetHeight()), info->GetHeight() - 4) << text;
  });
}

// A leg under 10 km has no FAI area: the chart shows none, even where an
// earlier chart drew areas of longer legs.
TEST_F(Analysis, TaskMapShowsNoAreaOfALegUnderTenKilometres) {
  const bool aat = AATEnabled;
  AATEnabled = false;
  auto chart = [](const std::vector<std::pair<double, double>>& points) {
    {
      ScopeLock lock(CritSec_TaskData);
      ClearTask();
      CloseWayPoints();
      AddReservedWaypoints();
      for (size_t i = 0; i < points.size(); ++i) {
        WAYPOINT wp = Point("tp", points[i].first, points[i].second);
        EXPECT_TRUE(AddWaypoint(wp));
        Task[i].Index = int(WayPointList.size()) - 1;
      }
      InitWayPointCalc();
    }
    std::vector<uint8_t> px(240 * 320, 255);
    Canvas canvas(WritableImageBuffer{px.data(), 240, 240, 320});
    ZVSurface surface;
    surface.Attach(&canvas);
    Statistics().RenderTask(surface, PixelRect{0, 0, 240, 320}, false);
    return std::count(px.begin(), px.end(), uint8_t(204)) + std::count(px.begin(), px.end(), uint8_t(153));
  };
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = 47.36;
    GPS_INFO.Longitude = 8.4;
  }
  // A leg of 60 km east, then one of 4.5 km 40 km north of its middle,
  // where the first leg's area lies.
  EXPECT_GT(chart({{47.0, 8.0}, {47.0, 8.8}}), 1000);
  EXPECT_EQ(chart({{47.36, 8.37}, {47.36, 8.43}}), 0);
  ScopeLock lock(CritSec_TaskData);
  ClearTask();
  CloseWayPoints();
  AATEnabled = aat;
}

}  // namespace
