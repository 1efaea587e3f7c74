/*
 * Checks the OpenAir reader at two levels. The static helpers of CAirspaceManager are called
 * directly with short texts, for limits, coordinates, sectors, arcs and the closing of polygons.
 * Whole records and files go through the AirspaceTest fixture: a text or path is loaded into its
 * manager, and the stored airspaces are then read back in file order through Count() and At(). A
 * test that loads more than once calls CloseAirspaces() first, so that counts and indexes belong
 * to the last load alone. Expected positions are worked out with the geodesy functions and
 * compared in metres or degrees.
 */
#include <GeographicLib/Geocentric.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "AirspaceTestSupport.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "lib/UTF8.h"

namespace {

// Feet per metre, so feet are divided by it: 2500 ft gives 2500 / 3.281 = 761.963 m. The exact
// foot would give 762 m, which is far outside the 1e-6 tolerances below, so this factor must stay
// equal to the reader's.
constexpr double FT = 3.281;

// Four corners without the closing one. A stored airspace therefore has five points, the fifth
// being the first one again.
const char* kSquare =
    "DP 46:00:00 N 007:00:00 E\n"
    "DP 46:10:00 N 007:00:00 E\n"
    "DP 46:10:00 N 007:10:00 E\n"
    "DP 46:00:00 N 007:10:00 E\n";

// Builds one whole record. The limits go in between the name and the points, so callers also use
// that argument to slip in frequency lines or broken lines; an empty text gives a record without
// limits.
std::string Record(const std::string& cls, const std::string& name, const std::string& limits = "AL GND\nAH 5000FT\n") {
  return "AC " + cls + "\nAN " + name + "\n" + limits + kSquare;
}

}  // namespace

// Each text is read alone and all four result fields are compared, so a number put in a field that
// does not belong to its base shows up too.
TEST(OpenAirAltitude, LimitTexts) {
  // The flight level rows are converted while the table below is built, so the pressure has to be
  // set before it.
  QNH = 1013.25;
  // A bare number is feet, but before STD it is metres: "5000 STD" becomes flight level 5000 *
  // 3.281 / 100 = 164.05. An AGL of -1 marks the surface itself, while "1000 GND" is a real height
  // above it. The unlimited words give 50000 ft, about 15239 m, with the AGL field at -1 / 3.281.
  struct Case {
    const char* text;
    AirspaceAltBase_t base;
    double altitude, fl, agl;
  } cases[] = {
      {"", abMSL, 0, 0, 0},
      {"2500", abMSL, 2500 / FT, 0, 0},
      {"1000M", abMSL, 1000, 0, 0},
      {"1500ft", abMSL, 1500 / FT, 0, 0},
      {"1500 FT", abMSL, 1500 / FT, 0, 0},
      {"5500ft MSL", abMSL, 5500 / FT, 0, 0},
      {"12959 ft", abMSL, 12959 / FT, 0, 0},
      {"12959 ft  ", abMSL, 12959 / FT, 0, 0},
      {"3000m AMSL", abMSL, 3000, 0, 0},
      {"GND", abAGL, 0, 0, -1},
      {"SFC", abAGL, 0, 0, -1},
      {"1000 GND", abAGL, 0, 0, 1000 / FT},
      {"3000FT AGL", abAGL, 0, 0, 3000 / FT},
      {"1000 FT AGL", abAGL, 0, 0, 1000 / FT},
      {"1500 M AGL", abAGL, 0, 0, 1500},
      {"1500 AGL M", abAGL, 0, 0, 1500},
      {"FL100", abFL, QNEAltitudeToQNHAltitude(10000 / FT), 100, 0},
      {"FL 100", abFL, QNEAltitudeToQNHAltitude(10000 / FT), 100, 0},
      {"fl 65", abFL, QNEAltitudeToQNHAltitude(6500 / FT), 65, 0},
      {"5000 STD", abFL, QNEAltitudeToQNHAltitude(5000), 5000 * FT / 100, 0},
      {"UNL", abMSL, 50000 / FT, 0, -1 / FT},
      {"UNLIM", abMSL, 50000 / FT, 0, -1 / FT},
      {"UNLTD", abMSL, 50000 / FT, 0, -1 / FT},
      {"UNLIMITED", abMSL, 50000 / FT, 0, -1 / FT},
      {"unlimited ", abMSL, 50000 / FT, 0, -1 / FT},
  };
  for (const Case& c : cases) {
    AIRSPACE_ALT alt;
    CAirspaceManager::ReadAltitude(c.text, &alt);
    EXPECT_EQ(alt.Base, c.base) << c.text;
    EXPECT_NEAR(alt.Altitude, c.altitude, 1e-6) << c.text;
    EXPECT_NEAR(alt.FL, c.fl, 1e-6) << c.text;
    EXPECT_NEAR(alt.AGL, c.agl, 1e-6) << c.text;
  }
}

// Minutes may carry decimals in place of seconds, and 60 seconds carry over: 42:00:60 is 42
// degrees 1 minute. A longitude a little past the date line is wrapped, 190 E to -170, but 900 is
// refused, as is a latitude of 95. Both hemisphere letters are required.
TEST(OpenAirCoordinates, ReadCoords) {
  struct Case {
    const char* text;
    bool ok;
    double lat, lon;
  } cases[] = {
      {"45:30:15 N 007:12:30 E", true, 45 + 30 / 60.0 + 15 / 3600.0, 7 + 12 / 60.0 + 30 / 3600.0},
      {"45:30.25N 7:12.5E", true, 45 + 30.25 / 60, 7 + 12.5 / 60},
      {"45:30:00 S 007:30:00 W", true, -45.5, -7.5},
      {"  +45:30:00 n 007:30:00 w", true, 45.5, -7.5},
      {"42:00:60 N 001:00:60 W", true, 42 + 1 / 60.0, -(1 + 1 / 60.0)},
      {"45:30:00 N 190:00:00 E", true, 45.5, -170},
      {"45:30:00 N", false, 0, 0},
      {"45:30:00 N 007:30:00", false, 0, 0},
      {"45", false, 0, 0},
      {"", false, 0, 0},
      {"45:30:", false, 0, 0},
      {"95:00:00 N 007:30:00 E", false, 0, 0},
      {"45:00:00 N 900:00:00 E", false, 0, 0},
  };
  for (const Case& c : cases) {
    // x is the longitude and y the latitude, the reverse of their order in the text.
    double x = 0, y = 0;
    EXPECT_EQ(CAirspaceManager::ReadCoords(c.text, &x, &y), c.ok) << c.text;
    // For a refused text only the return value counts; nothing is expected of x and y.
    if (!c.ok) continue;
    EXPECT_NEAR(y, c.lat, 1e-9) << c.text;
    EXPECT_NEAR(x, c.lon, 1e-9) << c.text;
  }
}

// Every point of the real files and the demo's: its whole earth-centred
// metres are the library's, and a circle's points lie within 0.1 mm of the
// library's direct geodesics.
TEST_F(AirspaceTest, RealFilesPointsHaveTheLibrarysMetres) {
  // The demo file comes with the source tree. The shared files join the list only where a path is
  // found for them, so the test still has work to do without them.
  std::vector<std::string> paths = {ZV_TEST_DATA_DIR "/../../data/demo/_Airspaces/DEMO.txt"};
  for (const char* file : {"openair/openairrs__France.txt", "openair/openairrs__Germany.txt",
                           "openair/openairrs__Switzerland.txt", "openair/openairrs__Germany_Border.txt",
                           "openair/aerofiles__si_asp_230525.openair",
                           "openair/aerofiles__2026_03_Airspace_Germany_OA1.txt", "openair/aerofiles__sample.txt",
                           "openair/openaip-parser-fixtures/circular.txt"}) {
    const std::string path = zvtest::SharedDataPath(file);
    if (!path.empty()) paths.push_back(path);
  }
  int circles = 0;
  for (const std::string& file : paths) {
    // Without this the airspaces of the previous file would be checked again under the wrong file
    // name.
    mgr().CloseAirspaces();
    LoadOpenAirFile(file);
    EXPECT_GT(Count(), 0u) << file;
    for (CAirspace* a : mgr().GetAllAirspaces()) {
      if (const auto* c = dynamic_cast<const CAirspace_Circle*>(a)) {
        ++circles;
        // A circle is drawn with a point every 4 degrees, and point i must lie at bearing 4 * i:
        // 90 points make the full turn, beginning at north.
        for (int i = 0; i < 90; ++i) {
          double lat, lon, apart;
          FindLatitudeLongitude(c->Center().latitude, c->Center().longitude, 4 * i, c->Radius(), &lat, &lon);
          DistanceBearing(lat, lon, c->GeoPoints()[i].Latitude(), c->GeoPoints()[i].Longitude(), &apart, nullptr);
          ASSERT_LT(apart, 1e-4) << file << " " << a->Name();
        }
      }
      for (const CPoint2D& p : a->GeoPoints()) {
        double X, Y, Z;
        GeographicLib::Geocentric::WGS84().Forward(p.Latitude(), p.Longitude(), 0, X, Y, Z);
        // The cast cuts towards zero and does not round: 4387654.9 becomes 4387654 and -3.7
        // becomes -3. The comparison is exact, so the stored metres must be cut in the same way.
        ASSERT_EQ(p._x, static_cast<int>(X)) << file << " " << a->Name();
        ASSERT_EQ(p._y, static_cast<int>(Y)) << file << " " << a->Name();
        ASSERT_EQ(p._z, static_cast<int>(Z)) << file << " " << a->Name();
      }
    }
  }
  // A lower bound, because the shared files may add circles of their own.
  EXPECT_GE(circles, 41);  // the demo's
}

// The text holds radius in nautical miles, start bearing and end bearing; the centre is passed as
// longitude, then latitude. Rotation 1 runs clockwise from 270 through north to 90, and -1 runs
// back through south.
TEST(OpenAirGeometry, SectorPointsEveryFiveDegrees) {
  for (int rotation : {1, -1}) {
    CPoint2DArray pts;
    ASSERT_TRUE(CAirspaceManager::CalculateSector("2,270,90", &pts, 7.0, 46.0, rotation));
    // The step 5 degrees before the end is left out, because a step is only made while more than
    // 7.5 degrees remain. Clockwise the steps stop at 80 and not 85, the other way at 100 and not
    // 95; then the end bearing itself is added. Both ways give 35 steps and the end, 36 points.
    std::vector<int> expected;
    if (rotation == 1)
      for (int b = 270; b != 85; b = (b + 5) % 360) expected.push_back(b);
    else
      for (int b = 270; b >= 100; b -= 5) expected.push_back(b);
    expected.push_back(90);
    ASSERT_EQ(pts.size(), expected.size()) << rotation;
    for (size_t i = 0; i < pts.size(); i++) {
      double d, b;
      DistanceBearing(46.0, 7.0, pts[i].Latitude(), pts[i].Longitude(), &d, &b);
      EXPECT_NEAR(d, 2 * 1851.96, 0.01);
      // Adding 360 before the remainder turns a negative bearing such as -90 into 270, the form
      // used in the expected list.
      EXPECT_NEAR(std::fmod(b + 360, 360), expected[i], 1e-6) << i;
    }
  }
  CPoint2DArray pts;
  // A text of blanks holds no numbers and is refused.
  EXPECT_FALSE(CAirspaceManager::CalculateSector("   ", &pts, 7, 46, 1));
  EXPECT_TRUE(CAirspaceManager::CalculateSector("1,0,5", &pts, 7, 46, 1));
  EXPECT_EQ(pts.size(), 1u);  // 7.5 degrees or less: only the end point
  // Bearings far out of range are angles like any other, and never make the
  // sector endless.
  for (const char* text : {"1,0,100000000000000000000", "1,-100000000000000000000,90", "1,370,450"}) {
    // Emptied before each call, so that the size is that of this sector alone.
    pts.clear();
    CAirspaceManager::CalculateSector(text, &pts, 7, 46, 1);
    // A full turn gives 72 points, so anything up to 74 means that the sweep was cut down to one
    // turn at most.
    EXPECT_LE(pts.size(), 74u) << text;
  }
  pts.clear();
  ASSERT_TRUE(CAirspaceManager::CalculateSector("1,0,360", &pts, 7, 46, 1));
  // Start and end are the same direction, yet the sweep counts as 360 degrees: steps from 0 to 350
  // make 71 points, and the end is the 72nd.
  EXPECT_EQ(pts.size(), 72u);  // a full turn, not nothing
  // 370 and 450 are 10 and 90 after one turn is taken off, so both texts must give the same
  // points.
  CPoint2DArray wrapped, plain;
  ASSERT_TRUE(CAirspaceManager::CalculateSector("1,370,450", &wrapped, 7, 46, 1));
  ASSERT_TRUE(CAirspaceManager::CalculateSector("1,10,90", &plain, 7, 46, 1));
  ASSERT_EQ(wrapped.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i++) {
    EXPECT_NEAR(wrapped[i].Latitude(), plain[i].Latitude(), 1e-9) << i;
    EXPECT_NEAR(wrapped[i].Longitude(), plain[i].Longitude(), 1e-9) << i;
  }
}

TEST(OpenAirGeometry, ArcFromStartToEnd) {
  CPoint2DArray pts;
  // Centre (46, 7); start due north, end due east, at the same distance.
  double lat, lon;
  // The end is computed and not typed in, so that it lies exactly east of the centre. The typed
  // start is 161.9 seconds of latitude north of it, which is also about 5000 m.
  FindLatitudeLongitude(46, 7, 90, 5000, &lat, &lon);
  char text[128];
  // Splits the decimal degrees into whole degrees, whole minutes and seconds. Three decimals of a
  // second are about 3 cm on the ground, fine enough for the bearing check below. The split works
  // for positive values only, which this place has.
  snprintf(text, sizeof text, "46:02:41.9 N 007:00:00 E , %02d:%02d:%06.3f N %03d:%02d:%06.3f E", int(lat),
           int(std::fmod(lat * 60, 60)), std::fmod(lat * 3600, 60), int(lon), int(std::fmod(lon * 60, 60)),
           std::fmod(lon * 3600, 60));
  ASSERT_TRUE(CAirspaceManager::CalculateArc(text, &pts, 7.0, 46.0, 1));
  // Start, 85 .. 5 degrees in 5 degree steps (last more than 2.5 before the end), end.
  ASSERT_EQ(pts.size(), 2u + 17u);
  double d, b;
  DistanceBearing(46, 7, pts[1].Latitude(), pts[1].Longitude(), &d, &b);
  // The point after the start lies at 5 degrees, so the list runs clockwise from north to east.
  EXPECT_NEAR(b, 5, 0.01);
  // An arc needs two complete positions: one alone, or a second one cut off after its latitude, is
  // refused.
  EXPECT_FALSE(CAirspaceManager::CalculateArc("46:00:00 N 007:00:00 E", &pts, 7, 46, 1));
  EXPECT_FALSE(CAirspaceManager::CalculateArc("46:00:00 N 007:00:00 E, 46:00", &pts, 7, 46, 1));
}

// Neighbours that repeat are reduced to one, which leaves 1, 2, 3; then the first point is added
// again at the end to close the ring, giving four. An empty list stays empty, with no first point
// to copy.
TEST(OpenAirGeometry, CorrectGeoPointsClosesAndDropsRepeats) {
  CPoint2DArray pts = {{1, 1}, {1, 1}, {2, 2}, {3, 3}, {3, 3}, {3, 3}};
  CAirspaceManager::CorrectGeoPoints(pts);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[3].Latitude(), 1);
  CPoint2DArray none;
  CAirspaceManager::CorrectGeoPoints(none);
  EXPECT_TRUE(none.empty());
}

// The longest known code that starts the class text wins: GP is tried before G, and CTR before C,
// so CTRZ is still a CTR. CLASS matches nothing longer than C and becomes class C; UIR and X match
// nothing and become OTHER.
TEST_F(AirspaceTest, ClassCodesByLongestPrefix) {
  struct Case {
    const char* cls;
    int type;
  } cases[] = {{"R", RESTRICT}, {"Q", DANGER},    {"P", PROHIBITED}, {"A", CLASSA},      {"B", CLASSB},
               {"C", CLASSC},   {"D", CLASSD},    {"W", WAVE},       {"E", CLASSE},      {"F", CLASSF},
               {"G", CLASSG},   {"GP", NOGLIDER}, {"GPX", NOGLIDER}, {"CTR", CTR},       {"CTRZ", CTR},
               {"TMZ", CLASSTMZ}, {"RMZ", CLASSRMZ}, {"GSEC", GLIDERSECT}, {"GSECTOR", GLIDERSECT},
               {"CLASS", CLASSC}, {"UIR", OTHER},  {"X", OTHER}};
  std::string text;
  for (const Case& c : cases) text += Record(c.cls, std::string("N") + c.cls);
  LoadOpenAir(text);
  // Asserted before the loop, since At(i) is matched with row i and a dropped record would shift
  // every later one.
  ASSERT_EQ(Count(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(At(i)->Type(), cases[i].type) << cases[i].cls;
}

// Each record must start with fresh limits: SECOND follows one with a base of 1000 ft and a top of
// FL95 and may show neither.
TEST_F(AirspaceTest, RecordsAndTheirLimits) {
  LoadOpenAir(Record("R", "FIRST", "AL 1000FT\nAH FL95\n") +
              // No limit lines: not the previous record's limits, but the
              // surface and no upper limit.
              Record("R", "SECOND", "") + Record("R", "THIRD", "AL 500 M  \nAH UNLIMITED\n") +
              Record("R", "FOURTH", "AL 4500ft AMSL\nAH FL\n"));
  ASSERT_EQ(Count(), 4u);
  // A flight level without its number is no top at flight level 0.
  EXPECT_EQ(At(3)->Top()->Base, abMSL);
  // The 50000 ft here are the same value that "UNLIMITED" gives, so a top that cannot be read
  // counts as no upper limit.
  EXPECT_NEAR(At(3)->Top()->Altitude, 50000 / FT, 1e-6);
  EXPECT_EQ(At(0)->Top()->Base, abFL);
  EXPECT_DOUBLE_EQ(At(0)->Top()->FL, 95);
  EXPECT_EQ(At(1)->Base()->Base, abAGL);
  EXPECT_LE(At(1)->Base()->AGL, 0);
  EXPECT_EQ(At(1)->Top()->Base, abMSL);
  EXPECT_NEAR(At(1)->Top()->Altitude, 50000 / FT, 1e-6);
  // Trailing blanks after the unit do not matter, and M keeps the number as metres.
  EXPECT_DOUBLE_EQ(At(2)->Base()->Altitude, 500);
  EXPECT_NEAR(At(2)->Top()->Altitude, 50000 / FT, 1e-6);
  EXPECT_STREQ(At(2)->Name(), "THIRD");
  // An unlimited top really covers high altitudes.
  EXPECT_TRUE(At(2)->IsAltitudeInside(12000, 0, 0));
}

// Five of the records have something missing or unusual and one has two points only. That one
// leaves no gap, so the unnamed polygon after it takes index 1.
TEST_F(AirspaceTest, PolygonsCirclesAndDroppedRecords) {
  LoadOpenAir(
      // A triangle that is not closed: closed and stored.
      "AC R\nAN TRI\nAL GND\nAH 1000M\nDP 46:00:00 N 007:00:00 E\nDP 46:10:00 N 007:00:00 E\n"
      "DP 46:10:00 N 007:10:00 E\n"
      // Two points only: dropped.
      "AC R\nAN TWO\nDP 46:00:00 N 007:00:00 E\nDP 46:10:00 N 007:00:00 E\n"
      // No name in the middle of the file: kept under its class and first point.
      "AC R\nAL GND\nAH 1000M\n" +
      std::string(kSquare) +
      // Points and a circle: a circle around the centre point.
      "AC Q\nAN RING\nV X=46:30:00 N 007:30:00 E\nDP 46:00:00 N 007:00:00 E\nDC 2\n"
      // Last record without a name: kept, named alike.
      "AC P\n" + kSquare);
  ASSERT_EQ(Count(), 4u);
  EXPECT_STREQ(At(0)->Name(), "TRI");
  // The three points given and the first one again.
  EXPECT_EQ(At(0)->GeoPoints().size(), 4u);
  // The made-up name is the class followed by the first point in degrees and minutes: 46:00:00 N
  // becomes 4600.000N and 007:00:00 E becomes 00700.000E.
  EXPECT_STREQ(At(1)->Name(), "R 4600.000N 00700.000E");
  EXPECT_EQ(At(1)->Type(), RESTRICT);
  auto* ring = dynamic_cast<CAirspace_Circle*>(At(2));
  ASSERT_NE(ring, nullptr);
  // DC gives the radius in nautical miles, 2 * 1851.96 = 3703.92 m. It makes the record a circle
  // around the V X= position, and the DP point read before it does not count.
  EXPECT_NEAR(ring->Radius(), 2 * 1851.96, 1e-9);
  EXPECT_NEAR(ring->Center().latitude, 46.5, 1e-9);
  EXPECT_NEAR(ring->Center().longitude, 7.5, 1e-9);
  EXPECT_STREQ(At(3)->Name(), "P 4600.000N 00700.000E");
  EXPECT_EQ(At(3)->Type(), PROHIBITED);
}

// AF with a frequency adds " F " and the number to the name, once even if the line is repeated. AF
// with nothing after it leaves the name alone and marks the airspace as a fly zone. AG adds " G "
// and its text.
TEST_F(AirspaceTest, FrequencyLinesRenameOrMarkFlyZones) {
  LoadOpenAir(Record("D", "XYZ", "AF 122.500\nAF 122.500\n") + Record("D", "FLY", "AF\n") +
              Record("D", "PLAIN", "AG ZURICH INFO\n"));
  ASSERT_EQ(Count(), 3u);
  EXPECT_STREQ(At(0)->Name(), "XYZ F 122.500");
  EXPECT_FALSE(At(0)->Flyzone());
  EXPECT_TRUE(At(1)->Flyzone());
  EXPECT_STREQ(At(2)->Name(), "PLAIN G ZURICH INFO");
  EXPECT_FALSE(At(2)->Flyzone());
}

// A line of blanks between comment and record is passed over. Names are stored in capitals and end
// before the star, without the blank in front of it.
TEST_F(AirspaceTest, CommentsCaseAndLineEnds) {
  LoadOpenAir(
      "* header\r\n  \r\nac r\r\nan lower case * comment\r\nal gnd\r\nah 2000ft   \r\n"
      "dp 46:00:00 n 007:00:00 e * a comment\r\ndp 46:10:00 n 007:00:00 e\r\n"
      "dp 46:10:00 n 007:10:00 e   \r\n");
  ASSERT_EQ(Count(), 1u);
  EXPECT_STREQ(At(0)->Name(), "LOWER CASE");
  EXPECT_NEAR(At(0)->Top()->Altitude, 2000 / FT, 1e-6);
}

// The real files with their letters' case, trailing blanks and comments
// stirred at random load the very same airspaces (by their identity hashes).
TEST_F(AirspaceTest, CaseBlanksAndCommentsChangeNoAirspace) {
  for (const char* file : {"openair/openairrs__France.txt", "openair/openairrs__Switzerland.txt",
                           "openair/aerofiles__si_asp_230525.openair"}) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    // Loads one text and returns the hash of each airspace in stored order, so the comparison
    // below also notices a changed order.
    auto hashes = [&](const std::string& text) {
      mgr().CloseAirspaces();
      LoadOpenAir(text);
      std::vector<std::string> out;
      for (CAirspace* a : mgr().GetAllAirspaces()) {
        // Room for 32 characters and the terminating zero.
        char hash[33];
        a->Hash(hash, sizeof hash);
        out.emplace_back(hash);
      }
      return out;
    };
    std::ifstream in(path, std::ios::binary);
    std::string clean, stirred, line;
    // A fixed seed stirs the files in the same way on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    while (std::getline(in, line)) {
      // The carriage return is taken off first, so that the clean text has plain line feeds and
      // the stirred one gets its line ends from the random choice below.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      clean += line + "\n";
      // A line's own comment stays where it is.
      const bool comment = line.find('*') != std::string::npos;
      // Only the letters A to Z are changed, about one in three; bytes outside ASCII stay as they
      // are, since changing them would change the name.
      for (char& c : line)
        if (c >= 'A' && c <= 'Z' && rng() % 3 == 0) c = static_cast<char>(c - 'A' + 'a');
      if (rng() % 4 == 0) line += rng() % 2 ? "  " : "\t ";
      // One of the added comments looks like a coordinate line, to show that nothing after the
      // star is read as a command.
      if (!comment && line.size() > 3 && rng() % 4 == 0) line += rng() % 2 ? " * dp 1:2:3 n" : "*x";
      stirred += line + (rng() % 2 ? "\r\n" : "\n");
    }
    const std::vector<std::string> expected = hashes(clean);
    // Two loads that both failed would also compare equal; this makes sure that there was
    // something to compare.
    EXPECT_GT(expected.size(), 50u) << file;
    EXPECT_EQ(hashes(stirred), expected) << file;
  }
}

// The broken lines stand between the name and the points of a record, so the record has to survive
// them and take its points afterwards.
TEST_F(AirspaceTest, BadLinesAreSkipped) {
  // With nobody to ask, every message box answers OK: the reading goes on.
  LoadOpenAir(Record("R", "A", "DP nonsense\nXX what\nDB 46:00:00 N 007:00:00 E\nV Q=1\nDZ 1\nSX\n") +
              Record("R", "B"));
  ASSERT_EQ(Count(), 2u);
  // The square's four corners and the closing one: neither the unreadable DP nor the DB with a
  // single position left a point behind.
  EXPECT_EQ(At(0)->GeoPoints().size(), 5u);
}

// The counts are exact, so a change in which records are kept or dropped shows here first, even
// when each remaining shape is still right.
TEST_F(AirspaceTest, RealOpenAirFilesLoad) {
  struct Case {
    const char* file;
    size_t airspaces;
  } cases[] = {
      {"openair/openairrs__France.txt", 1646},
      {"openair/openairrs__Germany.txt", 677},
      {"openair/openairrs__Switzerland.txt", 315},  // 19 cables of two points are no areas
      {"openair/openairrs__Germany_Border.txt", 11},
      {"openair/aerofiles__si_asp_230525.openair", 58},
      {"openair/aerofiles__2026_03_Airspace_Germany_OA1.txt", 678},  // one class G area has no name
  };
  for (const Case& c : cases) {
    ZV_REQUIRE_SHARED_DATA(path, c.file);
    mgr().CloseAirspaces();
    LoadOpenAirFile(path);
    EXPECT_EQ(Count(), c.airspaces) << c.file;
    for (CAirspace* a : mgr().GetAllAirspaces()) {
      // The files are not all in one encoding, but the stored names must be valid UTF-8.
      EXPECT_TRUE(ValidateUTF8(a->Name())) << c.file;
      EXPECT_GE(a->Bounds().maxx, a->Bounds().minx);
      // Every top lies above the ground.
      if (a->Top()->Base == abAGL)
        EXPECT_GT(a->Top()->AGL, 0) << c.file << " " << a->Name();
      else
        EXPECT_GT(a->Top()->Altitude, 0) << c.file << " " << a->Name();
    }
  }
}

// Compares loaded shapes with positions worked out by hand from the degrees, minutes and seconds
// in the fixtures.
TEST_F(AirspaceTest, RealFilesPutShapesWhereTheFileSays) {
  ZV_REQUIRE_SHARED_DATA(circular, "openair/openaip-parser-fixtures/circular.txt");
  LoadOpenAirFile(circular);
  ASSERT_GE(Count(), 1u);
  auto* c = dynamic_cast<CAirspace_Circle*>(At(0));
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->Name(), "ED-R3 GEESTHACHT H24");
  EXPECT_NEAR(c->Center().latitude, 53 + 24 / 60.0 + 25 / 3600.0, 1e-9);
  EXPECT_NEAR(c->Center().longitude, 10 + 25 / 60.0 + 10 / 3600.0, 1e-9);
  EXPECT_NEAR(c->Radius(), 1.1 * 1851.96, 1e-9);

  // Two clockwise arcs, each around its own centre: their points lie on the
  // circle through the arc's start.
  ZV_REQUIRE_SHARED_DATA(arcs, "openair/openaip-parser-fixtures/arc-cw.txt");
  mgr().CloseAirspaces();
  LoadOpenAirFile(arcs);
  ASSERT_EQ(Count(), 1u);
  const CPoint2DArray& pts = At(0)->GeoPoints();
  const double c1lat = 52 + 6 / 60.0 + 33 / 3600.0, c1lon = 13 + 25 / 60.0 + 58 / 3600.0;
  double r1;
  // The radius of the first arc is the distance from its centre to its start point.
  DistanceBearing(c1lat, c1lon, 52 + 7 / 60.0 + 57 / 3600.0, 13 + 25 / 60.0 + 8 / 3600.0, &r1, nullptr);
  int onFirstArc = 0;
  for (const CPoint2D& p : pts) {
    double d;
    DistanceBearing(c1lat, c1lon, p.Latitude(), p.Longitude(), &d, nullptr);
    // The second arc has another centre, so its points mostly fail this test; five within one
    // metre show that the first arc was really drawn and not replaced by a straight line.
    if (std::fabs(d - r1) < 1) onFirstArc++;
  }
  EXPECT_GE(onFirstArc, 5);
  // Arguments are longitude, then latitude.
  EXPECT_TRUE(At(0)->IsHorizontalInside(13.42, 52.1));

  // A counter-clockwise sector from 90 to 270.5 degrees: it covers the north.
  ZV_REQUIRE_SHARED_DATA(sector, "openair/openaip-parser-fixtures/arc-angle-ccw.txt");
  mgr().CloseAirspaces();
  LoadOpenAirFile(sector);
  ASSERT_EQ(Count(), 1u);
  double lat, lon;
  // Two probes 10 nautical miles from the centre, one north and one south. A sector turned the
  // wrong way would give the opposite answer for both.
  FindLatitudeLongitude(39 + 26 / 60.0, 141 + 8 / 60.0 + 1 / 3600.0, 0, 10 * 1851.96, &lat, &lon);
  EXPECT_TRUE(At(0)->IsHorizontalInside(lon, lat));
  FindLatitudeLongitude(39 + 26 / 60.0, 141 + 8 / 60.0 + 1 / 3600.0, 180, 10 * 1851.96, &lat, &lon);
  EXPECT_FALSE(At(0)->IsHorizontalInside(lon, lat));
}

// These small files hold damaged records on purpose, so no counts per file are expected, only that
// whatever is stored can be used.
TEST_F(AirspaceTest, EdgeCaseFixturesLoadWithoutFailing) {
  ZV_REQUIRE_SHARED_DATA(dir, "openair/openaip-parser-fixtures");
  size_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    mgr().CloseAirspaces();
    LoadOpenAirFile(entry.path().string());
    total += Count();
    for (CAirspace* a : mgr().GetAllAirspaces()) {
      EXPECT_TRUE(ValidateUTF8(a->Name()));
      double bearing;
      // Every stored shape answers the geometry queries.
      const double d = a->Range(a->Bounds().minx - 1, a->Bounds().miny - 1, bearing);
      EXPECT_GT(d, 0) << entry.path();
    }
  }
  // Guards against an empty directory or a reader that drops everything, where the loop would pass
  // without checking a shape.
  EXPECT_GT(total, 30u);
}
