// The shipped polar files against the published performance of their class,
// and what a polar file says of its aircraft.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

#include "CalcTestSupport.h"
#include "calc/Polar.h"
#include "core/Settings.h"

namespace {

struct Band {
  short category;
  double ldMin, ldMax;      // best glide ratio
  double sinkMin, sinkMax;  // minimum sink, m/s
};

// What a class glides: sailplanes by class, paragliders by EN class,
// hang-glider kinds.
const Band kClub{umGlider, 32, 38, 0.58, 0.75};
const Band kStandard{umGlider, 36, 44, 0.55, 0.68};
const Band k15m{umGlider, 42, 49, 0.52, 0.62};
const Band k18m{umGlider, 46, 53, 0.46, 0.58};
const Band kOpen{umGlider, 55, 64, 0.36, 0.46};
const Band kTrainer{umGlider, 30, 36, 0.6, 0.75};
const Band kTwoSeater{umGlider, 40, 48, 0.55, 0.68};
const std::map<std::string, Band> kShipped = {
    {"Default.plr", kStandard},   {"Astir_CS.plr", kClub},     {"Std_Libelle.plr", kClub},
    {"LS4.plr", kStandard},       {"Discus_2a.plr", kStandard}, {"Ventus_2a.plr", k15m},
    {"ASW_27.plr", k15m},         {"LS8-18.plr", k18m},        {"ASG_29-18.plr", k18m},
    {"Nimbus_4.plr", kOpen},      {"ASK_21.plr", kTrainer},    {"Duo_Discus.plr", kTwoSeater},
    {"PG_EN-A.plr", {umParaglider, 7.5, 9.5, 1.0, 1.25}},
    {"PG_EN-B.plr", {umParaglider, 8.8, 10.5, 0.95, 1.15}},
    {"PG_EN-C.plr", {umParaglider, 9.8, 11.2, 0.9, 1.1}},
    {"PG_EN-D.plr", {umParaglider, 10.5, 12, 0.88, 1.05}},
    {"PG_CCC.plr", {umParaglider, 11.5, 14, 0.85, 1.0}},
    {"HG_Kingpost.plr", {umParaglider, 9.5, 12.5, 0.85, 1.1}},
    {"HG_Topless.plr", {umParaglider, 12.5, 16, 0.75, 1.0}},
};

const std::string kSystemPolars = std::string(ZV_SYSTEM_DATA_DIR) + "/_Polars";

struct Points {
  double mass = 0, v[3] = {}, w[3] = {};
};

// The first line of the file that is neither a comment nor short.
Points PolarLineOf(const std::string& path) {
  Points p;
  const std::string text = zvtest::ReadWholeFile(path);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.size() < 10 || line[0] == '*') continue;
    double ballast = 0;
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &p.mass, &ballast, &p.v[0], &p.w[0], &p.v[1],
                    &p.w[1], &p.v[2], &p.w[2]) == 8)
      break;
  }
  return p;
}

// Sink at v km/h on the parabola through the three points (Lagrange form).
double SinkAt(const Points& p, double v) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    double l = p.w[i];
    for (int j = 0; j < 3; ++j)
      if (j != i) l *= (v - p.v[j]) / (p.v[i] - p.v[j]);
    s += l;
  }
  return s;
}

class CategoryPolarTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    mkdir(dir_.file("_Polars").c_str(), 0755);
    category_ = AircraftCategory;
    std::strcpy(type_, AircraftType_Config);
    std::strcpy(rego_, AircraftRego_Config);
    std::strcpy(class_, CompetitionClass_Config);
  }
  void TearDown() override {
    AircraftCategory = category_;
    std::strcpy(AircraftType_Config, type_);
    std::strcpy(AircraftRego_Config, rego_);
    std::strcpy(CompetitionClass_Config, class_);
    PolarTest::TearDown();
  }
  void Aircraft(const char* polar, const char* type, const char* rego, const char* cls) {
    std::strcpy(szPolarFile, polar);
    std::strcpy(AircraftType_Config, type);
    std::strcpy(AircraftRego_Config, rego);
    std::strcpy(CompetitionClass_Config, cls);
  }

  short category_ = 0;
  char type_[PROFILE_TEXT_SHORT], rego_[PROFILE_TEXT_SHORT], class_[PROFILE_TEXT_SHORT];
};

TEST_F(CategoryPolarTest, EveryShippedPolarGlidesAsItsClass) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSystemPolars)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".plr") continue;
    SCOPED_TRACE(name);
    ++files;
    const auto band = kShipped.find(name);
    ASSERT_NE(band, kShipped.end()) << "a shipped polar without its class";
    const Band& b = band->second;

    // Best glide and minimum sink of the three points, by a fine scan.
    const Points p = PolarLineOf(entry.path().string());
    double bestLD = 0, bestLDSpeed = 0, minSink = 1e9;
    for (double v = 10; v <= 300; v += 0.1) {
      const double sink = -SinkAt(p, v);
      ASSERT_GT(sink, 0) << v;
      if (v / 3.6 / sink > bestLD) {
        bestLD = v / 3.6 / sink;
        bestLDSpeed = v;
      }
      minSink = std::min(minSink, sink);
    }
    EXPECT_GE(bestLD, b.ldMin);
    EXPECT_LE(bestLD, b.ldMax);
    EXPECT_GE(minSink, b.sinkMin);
    EXPECT_LE(minSink, b.sinkMax);

    // The program loads it as found in the system folder, to the same glide.
    std::strcpy(szPolarFile, name.c_str());
    ASSERT_TRUE(ReadWinPilotPolar());
    GlidePolar::SetBallast();
    EXPECT_NEAR(GlidePolar::bestld, bestLD, bestLD * 0.02);
    EXPECT_NEAR(WEIGHTS[0] + WEIGHTS[1], p.mass, 1e-9);

    PolarFileInfo info;
    ASSERT_TRUE(ReadPolarFileInfo(name.c_str(), &info));
    EXPECT_EQ(info.category, b.category);
    EXPECT_NE(info.aircraftType[0], '\0');
    // A safety speed above the best glide's, below any sailplane's limit.
    EXPECT_GT(info.safetySpeed * 3.6, bestLDSpeed * 1.2);
    EXPECT_LE(info.safetySpeed * 3.6, 250);
  }
  EXPECT_EQ(files, kShipped.size());
  EXPECT_TRUE(std::filesystem::exists(kSystemPolars + "/POLAR_SOURCES.txt"));
}

TEST_F(CategoryPolarTest, AnUntaggedPolarIsJudgedByItsBestGlideSpeed) {
  struct Case {
    const char* line;
    short category;
  } cases[] = {
      {"100,0,32,-1.05,38,-1.10,50,-1.9,24", umParaglider},  // best glide near 38 km/h
      {"120,0,32,-0.95,42,-1.05,80,-3.3,14", umParaglider},  // a hang-glider's, near 45
      {"300,50,70,-0.6,90,-0.7,130,-1.4,11", umGlider},
  };
  for (const Case& c : cases) {
    Write("_Polars/own.plr", std::string("* a pilot's own polar\n") + c.line + "\n");
    PolarFileInfo info;
    ASSERT_TRUE(ReadPolarFileInfo("own.plr", &info)) << c.line;
    EXPECT_EQ(info.category, c.category) << c.line;
    EXPECT_EQ(info.safetySpeed, 0) << c.line;
  }
  PolarFileInfo info;
  EXPECT_FALSE(ReadPolarFileInfo("gone.plr", &info));
}

}  // namespace
