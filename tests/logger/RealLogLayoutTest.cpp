// Our records against the layout of logs written by real flight recorders:
// every fix and declaration point of those files, decoded and written again
// by the logger, gives the same characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "logger/IGCRecord.h"
#include "support/TestSupport.h"

namespace {

// Reads a position field as degrees, then five digits of thousandths of a minute, then the
// hemisphere letter. With two degree digits "4530123N" gives 45 + 30.123 / 60 = 45.50205;
// longitudes have three degree digits. South and west come out negative.
double Coordinate(const std::string& text, int degreeDigits) {
  const double degrees = std::stoi(text.substr(0, degreeDigits));
  const double minutes = std::stoi(text.substr(degreeDigits, 5)) / 1000.0;
  const double value = degrees + minutes / 60.0;
  const char hemisphere = text[degreeDigits + 5];
  return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

// Adds to both counters without clearing them, so the caller can total several files.
void CheckFile(const std::string& path, int& fixes, int& points) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // std::getline takes off the line feed but leaves the carriage return of a CR LF line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only fixes marked 'A' are compared. The 35 characters reach to the end of the second
    // altitude; what a recorder adds after them is left out.
    if (line.size() >= 35 && line[0] == 'B' && line[24] == 'A') {
      const double lat = Coordinate(line.substr(7, 8), 2);
      const double lon = Coordinate(line.substr(15, 9), 3);
      const std::string rec = FormatBRecord(std::stoi(line.substr(1, 2)), std::stoi(line.substr(3, 2)),
                                            std::stoi(line.substr(5, 2)), lat, lon, std::stoi(line.substr(25, 5)),
                                            std::stoi(line.substr(30, 5)));
      EXPECT_EQ(rec, line.substr(0, 35)) << path;
      fixes++;
    } else if (line.size() >= 18 && line[0] == 'C' && (line[8] == 'N' || line[8] == 'S') &&
               (line[17] == 'E' || line[17] == 'W')) {
      // The hemisphere letters at 8 and 17 tell a declaration point from the other C lines, which
      // hold no coordinates there.
      const double lat = Coordinate(line.substr(1, 8), 2);
      const double lon = Coordinate(line.substr(9, 9), 3);
      EXPECT_EQ(FormatCPoint(lat, lon, "").substr(0, 18), line.substr(0, 18)) << path;
      points++;
    }
  }
}

}  // namespace

TEST(RealLogLayout, FixesAndDeclarationPointsMatchRealRecorders) {
  ZV_REQUIRE_SHARED_DATA(first, "igc/igcparser__1G_77fv6m71.igc");
  int fixes = 0, points = 0;
  for (const char* name : {"igc/igcparser__1G_77fv6m71.igc", "igc/gpsbabel__27GLQKF3.igc",
                           "igc/gpsbabel__92GV66G1.igc", "igc/aerofiles__example.igc", "igc/igcparser__20180427.igc"}) {
    const std::string path = zvtest::SharedDataPath(name);
    // An empty path means the file is absent; it is passed over.
    if (!path.empty()) CheckFile(path, fixes, points);
  }
  // These minimums keep the test from passing when hardly a line was recognised and so nothing
  // compared.
  EXPECT_GT(fixes, 1000);
  EXPECT_GT(points, 10);
}
