/*
 * Checks the import of OpenAIP XML into the airspace manager. Small string builders compose
 * limits, airspaces and whole documents; the fixture writes a document to the temporary folder,
 * opens it and passes it to the manager, and the tests then compare the returned verdict, the
 * number of airspaces and their fields. Airspaces come back in document order, which lets a test
 * pair them with its own table. A load adds to what the manager already holds, so tests that need
 * a clean count close the airspaces first. The last test runs real country files through the same
 * import.
 */
#include <cmath>
#include <filesystem>

#include "AirspaceTestSupport.h"
#include "lib/UTF8.h"
#include "lib/math/Atmosphere.h"

namespace {

// Feet in a metre: the tests use 3281 ft because it comes out as 1000 m.
constexpr double FT = 3.281;

// The arguments go into the XML unchecked, so a test can also pass a reference, unit or number
// that the import must refuse.
std::string Limit(const char* tag, const char* ref, const char* unit, const char* value) {
  return std::string("<") + tag + " REFERENCE=\"" + ref + "\"><ALT UNIT=\"" + unit + "\">" + value + "</ALT></" + tag +
         ">";
}

// top and base are finished XML from Limit(); an empty string leaves that element out. Points are
// longitude then latitude, and the default square repeats its first point to close itself.
std::string Asp(const std::string& category, const std::string& name, const std::string& top, const std::string& base,
                const std::string& polygon = "7.0 46.0, 7.2 46.0, 7.2 46.2, 7.0 46.2, 7.0 46.0") {
  return "<ASP CATEGORY=\"" + category + "\"><NAME>" + name + "</NAME>" + top + base +
         "<GEOMETRY><POLYGON>" + polygon + "</POLYGON></GEOMETRY></ASP>";
}

std::string Doc(const std::string& asps, const char* format = "1.1") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"x\" DATAFORMAT=\"") + format +
         "\"><AIRSPACES>" + asps + "</AIRSPACES></OPENAIP>";
}

const std::string kTop = Limit("ALTLIMIT_TOP", "STD", "FL", "65");
const std::string kBase = Limit("ALTLIMIT_BOTTOM", "GND", "F", "0");

// Load() returns the verdict on the file as a whole; a true result can still mean that single
// airspaces were skipped, so tests check Count() as well.
class OpenAIPTest : public AirspaceTest {
protected:
  bool Load(const std::string& xml) {
    zvtest::WriteWholeFile(AirspaceFile("t.aip"), xml);
    ZZIP_FILE* fp = openzip(AirspaceFile("t.aip").c_str(), "rb");
    EXPECT_NE(fp, nullptr);
    const bool ok = mgr().FillAirspacesFromOpenAIP(fp);
    ZipClose(fp);
    return ok;
  }
};

}  // namespace

TEST_F(OpenAIPTest, FileLevelChecks) {
  EXPECT_TRUE(Load(Doc(Asp("CTR", "ONE", kTop, kBase))));
  EXPECT_EQ(Count(), 1u);
  // 1.10 is accepted like 1.1, and the second load adds to the first: the count goes from 1 to 2.
  EXPECT_TRUE(Load(Doc(Asp("CTR", "TWO", kTop, kBase), "1.10")));
  EXPECT_EQ(Count(), 2u);
  mgr().CloseAirspaces();
  EXPECT_FALSE(Load(Doc(Asp("CTR", "X", kTop, kBase), "1.2")));
  EXPECT_FALSE(Load("<OPENAIP><AIRSPACES>" + Asp("CTR", "X", kTop, kBase) + "</AIRSPACES></OPENAIP>"));
  // A foreign element among the airspaces fails the whole file, and the good airspace before it
  // must not stay loaded either, as the zero count below shows.
  EXPECT_FALSE(Load(Doc(Asp("CTR", "X", kTop, kBase) + "<NOTE/>")));
  EXPECT_FALSE(Load(Doc("")));
  EXPECT_FALSE(Load("<OTHER/>"));
  EXPECT_FALSE(Load("<OPENAIP DATAFORMAT=\"1.1\"></OPENAIP>"));
  EXPECT_FALSE(Load(""));
  EXPECT_EQ(Count(), 0u);
}

TEST_F(OpenAIPTest, CategoriesAndSkippedElements) {
  // Case matters in part: "Ctr" and "Restricted" are accepted, "ctr" and "TMz" are not.
  struct Case {
    std::string category;
    int type;  // -1: skipped
  } cases[] = {{"A", CLASSA},       {"G", CLASSG},           {"CTR", CTR},          {"Ctr", CTR},
               {"ctr", -1},         {"TMZ", CLASSTMZ},       {"TMz", -1},           {"RMZ", CLASSRMZ},
               {"DANGER", DANGER},  {"Restricted", RESTRICT}, {"PROHIBITED", PROHIBITED}, {"GP", NOGLIDER},
               {"GSEC", GLIDERSECT}, {"GLIDING", GLIDERSECT}, {"WAVE", WAVE},     {"UIR", -1},
               {"FIR", -1},         {"", -1},                {"AB", -1}};
  std::string asps;
  for (const Case& c : cases) asps += Asp(c.category, "N" + c.category, kTop, kBase);
  // Elements that are skipped one by one.
  asps += "<ASP CATEGORY=\"C\"/>";
  asps += "<ASP><NAME>NOCAT</NAME></ASP>";
  asps += Asp("C", "", kTop, kBase);
  // Limits in metres, an unknown reference or a missing base each cost only that airspace, not the
  // file.
  asps += Asp("C", "METRES", Limit("ALTLIMIT_TOP", "MSL", "M", "1000"), kBase);
  asps += Asp("C", "NOREF", Limit("ALTLIMIT_TOP", "QNH", "F", "1000"), kBase);
  asps += Asp("C", "NOBASE", kTop, "");
  asps += "<ASP CATEGORY=\"C\"><NAME>NOGEO</NAME>" + kTop + kBase + "</ASP>";
  // Longitude 200 is out of range, the next polygon has a point with a single number, and the
  // third has too few points to enclose an area.
  asps += Asp("C", "FARLON", kTop, kBase, "200 46, 7.2 46, 7.2 46.2, 7 46");
  asps += Asp("C", "BADPOINT", kTop, kBase, "7 46, 7.2, 7.2 46.2, 7 46");
  asps += Asp("C", "TWOPOINTS", kTop, kBase, "7 46, 7.2 46");
  ASSERT_TRUE(Load(Doc(asps)));
  size_t expected = 0;
  // The comparison adds 1 for each usable category: 13 of the table's rows, so 14 airspaces with
  // the nameless one.
  for (const Case& c : cases) expected += c.type >= 0;
  // The one without a name is kept, under its category and first point.
  ASSERT_EQ(Count(), expected + 1);
  // i counts loaded airspaces only, so it stays behind the table index after each skipped row and
  // ends on the nameless airspace, which was added after the table.
  size_t i = 0;
  for (const Case& c : cases) {
    if (c.type < 0) continue;
    EXPECT_EQ(At(i)->Type(), c.type) << c.category;
    EXPECT_FALSE(At(i)->Flyzone()) << "OpenAIP airspaces are zones to stay out of";
    i++;
  }
  EXPECT_STREQ(At(i)->Name(), "C 4600.000N 00700.000E");
  EXPECT_EQ(At(i)->Type(), CLASSC);
}

TEST_F(OpenAIPTest, LimitsAndPolygons) {
  ASSERT_TRUE(Load(Doc(
      Asp("D", "STDFEET", Limit("ALTLIMIT_TOP", "STD", "F", "10000"), Limit("ALTLIMIT_BOTTOM", "MSL", "F", "3281")) +
      Asp("D", "AGL", Limit("ALTLIMIT_TOP", "GND", "F", "3281"), kBase,
          // Three numbers: the first two count; not closed: closed.
          "7.0 46.0 12, 7.2 46.0, 7.2 46.2"))));
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(At(0)->Top()->Base, abFL);
  // 10000 ft above the standard pressure level is flight level 100; its altitude depends on the
  // QNH, hence the conversion in the next check.
  EXPECT_DOUBLE_EQ(At(0)->Top()->FL, 100);
  EXPECT_NEAR(At(0)->Top()->Altitude, QNEAltitudeToQNHAltitude(10000 / FT), 1e-6);
  EXPECT_EQ(At(0)->Base()->Base, abMSL);
  EXPECT_NEAR(At(0)->Base()->Altitude, 1000, 1e-9);
  EXPECT_EQ(At(1)->Top()->Base, abAGL);
  EXPECT_NEAR(At(1)->Top()->AGL, 1000, 1e-9);
  EXPECT_EQ(At(1)->Base()->Base, abAGL);
  // A base of 0 ft above ground is stored as -1, not 0.
  EXPECT_EQ(At(1)->Base()->AGL, -1);
  // Three points given, plus the first one repeated to close the ring.
  EXPECT_EQ(At(1)->GeoPoints().size(), 4u);
  // The triangle's slanted side is at 46.15 N at this longitude, so 46.05 lies below it, inside.
  EXPECT_TRUE(At(1)->IsHorizontalInside(7.15, 46.05));
}

// Numbers of hundreds of digits (infinite once read): kept within 1000 km,
// so the distances and limits in whole metres stay defined.
TEST_F(OpenAIPTest, LimitsTooLargeForTheirFieldsAreKeptWithinBounds) {
  // 400 digits exceed the largest double, about 1.8e308.
  const std::string huge(400, '9'), low = "-" + huge;
  ASSERT_TRUE(Load(Doc(
      Asp("D", "STD", Limit("ALTLIMIT_TOP", "STD", "FL", huge.c_str()), Limit("ALTLIMIT_BOTTOM", "STD", "FL", low.c_str())) +
      Asp("D", "MSL", Limit("ALTLIMIT_TOP", "GND", "F", huge.c_str()), Limit("ALTLIMIT_BOTTOM", "MSL", "F", low.c_str())))));
  ASSERT_EQ(Count(), 2u);
  for (size_t i = 0; i < Count(); i++) {
    for (const AIRSPACE_ALT* alt : {At(i)->Base(), At(i)->Top()}) {
      // All three fields are checked whatever the limit's reference, since each must stay finite.
      for (double v : {alt->Altitude, alt->FL, alt->AGL}) {
        EXPECT_TRUE(std::isfinite(v)) << At(i)->Name();
        EXPECT_LE(std::fabs(v), 1e6) << At(i)->Name();
      }
    }
    int h, bearing, v;
    // The point is in the middle of the square and 1500 m lies between the bounded limits, so it
    // must count as inside.
    EXPECT_TRUE(At(i)->CalculateDistance(&h, &bearing, &v, 7.1, 46.1, 1500)) << At(i)->Name();
    // Far to the east, for the path that works out a distance to the border; only its running
    // through matters here.
    At(i)->CalculateDistance(&h, &bearing, &v, 9, 46.1, 1500);
  }
  // A new QNH must not turn the flight level limit infinite, nor move the MSL one off its bound.
  mgr().QnhChangeNotify(1020);
  EXPECT_TRUE(std::isfinite(At(0)->Base()->Altitude));
  EXPECT_DOUBLE_EQ(At(1)->Base()->Altitude, -1e6);
}

TEST_F(OpenAIPTest, NamesThatAreNotUTF8AreTakenAsLatin1) {
  // The byte fc cannot start a valid UTF-8 sequence, although the document declares UTF-8; as
  // Latin-1 it is u with diaeresis, which becomes the two bytes c3 bc.
  ASSERT_TRUE(Load(Doc(Asp("D", "Z\xfcrich", kTop, kBase))));
  ASSERT_EQ(Count(), 1u);
  EXPECT_STREQ(At(0)->Name(), "Z\xc3\xbcrich");
}

TEST_F(OpenAIPTest, RealFilesOfNineCountries) {
  // Every ASP element of these files is usable but those of the FIR class.
  struct Case {
    const char* file;
    size_t airspaces;
  } cases[] = {
      {"openaip/openaiprs__de_asp.aip", 621},
      {"openaip/skyhop__openaip_airspace_austria_at.aip", 177},
      {"openaip/skyhop__openaip_airspace_belgium_be.aip", 171},  // 10 without name or reference
      {"openaip/skyhop__openaip_airspace_france_fr.aip", 1386},
      {"openaip/skyhop__openaip_airspace_germany_de.aip", 583},
      {"openaip/skyhop__openaip_airspace_luxembourg_lu.aip", 28},
      {"openaip/skyhop__openaip_airspace_netherlands_nl.aip", 118},
      {"openaip/skyhop__openaip_airspace_switzerland_ch.aip", 148},
      {"openaip/skyhop__openaip_airspace_united_kingdom_gb.aip", 981},
  };
  for (const Case& c : cases) {
    ZV_REQUIRE_SHARED_DATA(path, c.file);
    // Emptied for each file, so that the count below belongs to this file alone.
    mgr().CloseAirspaces();
    ZZIP_FILE* fp = openzip(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_TRUE(mgr().FillAirspacesFromOpenAIP(fp)) << c.file;
    ZipClose(fp);
    EXPECT_EQ(Count(), c.airspaces) << c.file;
    for (CAirspace* a : mgr().GetAllAirspaces()) {
      // At least three corners and the closing point.
      EXPECT_GE(a->GeoPoints().size(), 4u);
      EXPECT_TRUE(ValidateUTF8(a->Name()));
    }
  }
}
