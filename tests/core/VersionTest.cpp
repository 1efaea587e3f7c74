// The version the screens show: the project's own, and the build's date.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/Version.h"
#include "support/TestSupport.h"

namespace {

// Compares BuildVersion with the version in the project line of CMakeLists.txt, found two folders
// above the test data, so the number isn't repeated here.
TEST(Version, IsTheProjectsVersionFromCMake) {
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/../../CMakeLists.txt");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  // The match results point into this string, so it must outlive them.
  const std::string s = text.str();
  ASSERT_TRUE(std::regex_search(s, m, std::regex(R"(project\(zevaro VERSION ([0-9.]+))")));
  EXPECT_EQ(BuildVersion(), m[1].str());
  EXPECT_TRUE(std::regex_match(std::string(BuildDate()), std::regex(R"(20[0-9]{2}-[01][0-9]-[0-3][0-9])")))
      << BuildDate();
}

TEST(Version, CompilerDatesReadAsIsoDates) {
  const struct {
    const char* date;
    const char* iso;
  } cases[] = {{"Jun  3 2018", "2018-06-03"}, {"Dec 28 2026", "2026-12-28"}, {"Jan  1 2030", "2030-01-01"},
               {"Foo 12 2020", "Foo 12 2020"}, {"", ""},                     {"Jun", "Jun"}};
  for (const auto& c : cases) {
    char out[32];
    CompilerDateToIso(c.date, out, sizeof out);
    EXPECT_STREQ(out, c.iso) << c.date;
  }
}

}  // namespace
