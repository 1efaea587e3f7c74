// The shipped polar files against the published performance of their class,
// and the switch of polar and aircraft texts with the aircraft category.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

#include "CalcTestSupport.h"
#include "calc/CategoryPolar.h"
#include "core/Settings.h"

namespace {

// Limits for one class, both ends included. The category is the one ReadPolarFileInfo must report
// for the file.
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
// Keyed by file name. Each .plr file in the system folder needs a row here and each row needs its
// file, so adding or removing a shipped polar means changing this table too.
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

// Speeds v in km/h and vertical speeds w in m/s, negative when sinking. All stay zero when the
// file has no usable line; SinkAt then yields NaN and the scan's first assertion fails.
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
    // The length is tested first, so line[0] is never read from an empty line.
    if (line.size() < 10 || line[0] == '*') continue;
    double ballast = 0;
    // Eight numbers make a polar line: mass, ballast and three pairs of speed and sink. The
    // ballast is read just to keep the positions right, and whatever follows the eighth number is
    // ignored.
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
    // Each term equals w[i] at its own speed and 0 at the other two, so the sum meets all three
    // points. With 32/-1.05, 38/-1.10 and 50/-1.9, v = 38 cancels the first and last terms and
    // leaves -1.10. The three speeds must differ, or this divides by zero.
    double l = p.w[i];
    for (int j = 0; j < 3; ++j)
      if (j != i) l *= (v - p.v[j]) / (p.v[i] - p.v[j]);
    s += l;
  }
  return s;
}

// Keeps the category and the three aircraft texts across a test, because these are globals that
// the tests and ApplyCategoryPolar overwrite.
class CategoryPolarTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    // Lets the program find the shipped polars, while the _Polars folder made next holds the files
    // a test writes itself. It must be set before a polar is read.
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
  // Sets the names alone and loads nothing. Category and safety speed are left for the test to
  // set.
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
    // Steps of 0.1 km/h. Speed over sink, both in m/s, is the glide ratio: 90 km/h is 25 m/s,
    // which at 0.625 m/s sink gives 40. The sink must stay positive over the whole span, as the
    // division and the search for the best ratio rely on it.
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
    // The program works out its own best glide, so 2 % is allowed between the two: 0.8 at a glide
    // of 40.
    EXPECT_NEAR(GlidePolar::bestld, bestLD, bestLD * 0.02);
    // The program holds the mass in two parts; just their sum has to match the file.
    EXPECT_NEAR(WEIGHTS[0] + WEIGHTS[1], p.mass, 1e-9);

    PolarFileInfo info;
    ASSERT_TRUE(ReadPolarFileInfo(name.c_str(), &info));
    EXPECT_EQ(info.category, b.category);
    EXPECT_NE(info.aircraftType[0], '\0');
    // A safety speed above the best glide's, below any sailplane's limit.
    EXPECT_GT(info.safetySpeed * 3.6, bestLDSpeed * 1.2);
    EXPECT_LE(info.safetySpeed * 3.6, 250);
  }
  // Each file found has a row by now, so equal counts also rule out a row whose file is gone.
  EXPECT_EQ(files, kShipped.size());
  EXPECT_TRUE(std::filesystem::exists(kSystemPolars + "/POLAR_SOURCES.txt"));
}

// None of these files names a category, so it has to follow from the three points. The sailplane's
// parabola glides best near 87 km/h, about twice the speed of the other two. A safety speed of 0
// means that the file gives none.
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

TEST_F(CategoryPolarTest, TheCategorysPolarAndAircraftTakeOver) {
  Write("_Polars/MyWing.plr", "100,0,33,-1.0,39,-1.05,54,-2.0,23\n");
  Write("_Polars/MyGlider.plr", "330,100,80,-0.6,100,-0.66,160,-1.5,10\n");
  // 70 m/s is neither category's value (about 14.4 and 55.6), so a safety speed that was left
  // alone can be told from one that was set.
  const double kPG = 52 / 3.6, kGlider = 200 / 3.6, kOwn = 70;  // safety speeds, m/s
  // replaced is the expected return value, and the After columns are the settings once the call is
  // done. Each case starts with class "X", so "X" afterwards means the class was not touched. When
  // the pilot changed the category, a replaced polar brings all the texts with it, even empty
  // ones. On loading, D-1234 and "X" stay because they are not the factory's, while the factory
  // type CIRRUS-STD is exchanged.
  struct Case {
    const char* what;
    short category;
    bool pilotChanged;
    const char* polar;
    const char* type;
    const char* rego;
    bool replaced;
    const char* polarAfter;
    const char* typeAfter;
    const char* regoAfter;
    const char* classAfter;
    double safetyAfter;
  } cases[] = {
      {"factory glider to paraglider", umParaglider, true, "Default.plr", "CIRRUS-STD", "D-1900", true,
       "PG_EN-B.plr", "PARAGLIDER EN-B", "", "", kPG},
      {"an empty setting is the factory polar", umParaglider, true, "", "CIRRUS-STD", "D-1900", true,
       "PG_EN-B.plr", "PARAGLIDER EN-B", "", "", kPG},
      {"a pilot's own sailplane to paraglider", umParaglider, true, "MyGlider.plr", "LS6", "D-4711", true,
       "PG_EN-B.plr", "PARAGLIDER EN-B", "", "", kPG},
      {"a pilot's own paraglider polar stays", umParaglider, true, "MyWing.plr", "MY WING", "", false,
       "MyWing.plr", "MY WING", "", "X", kOwn},
      {"a shipped hang-glider polar stays", umParaglider, true, "HG_Topless.plr", "T2", "", false,
       "HG_Topless.plr", "T2", "", "X", kOwn},
      {"a polar that cannot be read is replaced", umParaglider, true, "gone.plr", "X", "Y", true, "PG_EN-B.plr",
       "PARAGLIDER EN-B", "", "", kPG},
      {"factory paraglider back to glider", umGlider, true, "PG_EN-B.plr", "PARAGLIDER EN-B", "", true,
       "Default.plr", "CIRRUS-STD", "D-1900", "CLUB", kGlider},
      {"a sailplane's polar stays for a glider", umGlider, true, "LS4.plr", "LS4", "D-1234", false, "LS4.plr",
       "LS4", "D-1234", "X", kOwn},
      {"a car keeps its polar", umCar, true, "Default.plr", "CIRRUS-STD", "D-1900", false, "Default.plr",
       "CIRRUS-STD", "D-1900", "X", kOwn},
      // Settings loaded as they were saved before: only another category's
      // factory polar is replaced, and only factory texts with it.
      {"loaded: a paraglider on the factory glider polar", umParaglider, false, "Default.plr", "CIRRUS-STD",
       "D-1234", true, "PG_EN-B.plr", "PARAGLIDER EN-B", "D-1234", "X", kPG},
      {"loaded: a paraglider on a sailplane of his own", umParaglider, false, "MyGlider.plr", "CIRRUS-STD",
       "D-1900", false, "MyGlider.plr", "CIRRUS-STD", "D-1900", "X", kOwn},
      {"loaded: a glider on its factory polar", umGlider, false, "Default.plr", "CIRRUS-STD", "D-1900", false,
       "Default.plr", "CIRRUS-STD", "D-1900", "X", kOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Aircraft(c.polar, c.type, c.rego, "X");
    // Set afresh for each case, since a replaced polar overwrites it.
    SAFTEYSPEED = kOwn;
    AircraftCategory = c.category;
    EXPECT_EQ(ApplyCategoryPolar(c.category, c.pilotChanged), c.replaced);
    EXPECT_STREQ(szPolarFile, c.polarAfter);
    EXPECT_STREQ(AircraftType_Config, c.typeAfter);
    EXPECT_STREQ(AircraftRego_Config, c.regoAfter);
    EXPECT_STREQ(CompetitionClass_Config, c.classAfter);
    EXPECT_NEAR(SAFTEYSPEED, c.safetyAfter, 1e-9);
  }
}

// Each category's shipped default file names the category's own type and
// safety speed; an older copy in the user folder, without those lines, gets
// them from the category.
TEST_F(CategoryPolarTest, TheCategorysTypeAndSafetySpeedEvenFromAnOldCopy) {
  for (short category : {umGlider, umParaglider}) {
    SCOPED_TRACE(category);
    const CategoryAircraft* row = CategoryDefaults(category);
    ASSERT_NE(row, nullptr);
    PolarFileInfo info;
    ASSERT_TRUE(ReadPolarFileInfo(row->polarFile, &info));
    EXPECT_EQ(info.category, category);
    EXPECT_STREQ(info.aircraftType, row->type);
    // The table and the file may round differently, so they need to agree only to 0.001 m/s.
    EXPECT_NEAR(info.safetySpeed, row->safetySpeed, 0.001);
  }
  // Categories without a row have no factory polar to switch to, which is why the car above keeps
  // its own.
  EXPECT_EQ(CategoryDefaults(umCar), nullptr);
  EXPECT_EQ(CategoryDefaults(umGAaircraft), nullptr);

  // Has the shipped file's name but lies in the user folder, and is the one read here; it has no
  // lines for type or safety speed.
  Write("_Polars/Default.plr", "* an older factory polar\n325,100,80,-0.62,120,-0.90,160,-1.65,10.5\n");
  Aircraft("PG_EN-B.plr", "PARAGLIDER EN-B", "", "");
  SAFTEYSPEED = 52 / 3.6;
  EXPECT_TRUE(ApplyCategoryPolar(umGlider, true));
  EXPECT_STREQ(szPolarFile, "Default.plr");
  EXPECT_STREQ(AircraftType_Config, "CIRRUS-STD");
  // This is the table's rounded figure. A speed taken from the shipped file would be 200 / 3.6 =
  // 55.5556, about 0.0004 away and outside the tolerance.
  EXPECT_NEAR(SAFTEYSPEED, 55.556, 1e-9);
}

// A paraglider pilot whose settings still name the factory sailplane polar
// flies on a paraglider's glide once the polar is loaded.
TEST_F(CategoryPolarTest, LoadingTheSettingsOfAParagliderOnTheFactoryPolar) {
  Aircraft("Default.plr", "CIRRUS-STD", "D-1900", "CLUB");
  AircraftCategory = umParaglider;
  // The switch has to happen inside this call, before the polar is loaded; otherwise the name
  // would change while the glide stayed a sailplane's.
  CalculateNewPolarCoef();
  GlidePolar::SetBallast();
  EXPECT_STREQ(szPolarFile, "PG_EN-B.plr");
  // PG_EN-B may reach 10.5 with a minimum sink from 0.95 m/s, while the factory sailplane starts
  // at 36 and sinks at most 0.68, so these two limits tell which polar was really loaded.
  EXPECT_LT(GlidePolar::bestld, 11);
  EXPECT_GT(GlidePolar::minsink, 0.9);
  EXPECT_STREQ(AircraftType_Config, "PARAGLIDER EN-B");
  EXPECT_STREQ(AircraftRego_Config, "");
}

}  // namespace
