// The shipped English texts against what the program asks of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "draw/DataOptions.h"
#include "support/TestSupport.h"

namespace {

std::string ShippedMessageFile() {
  return zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_Language/ENG_MSG.TXT");
}

// Every value the pilot can choose has a description for the choice lists and a
// title short enough for a small info box, and loading the file warns of nothing.
TEST(ShippedTexts, EveryDisplayableValueHasItsTexts) {
  zvtest::TempDir user;
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");

  const std::string log = zvtest::ReadWholeFile(user.file("RUNTIME.log"));
  for (const char* warning : {"ERROR", "over limit", "Missing", "CRITIC", "fallback", "NO LANGUAGE"}) {
    EXPECT_EQ(log.find(warning), std::string::npos) << warning << " in:\n" << log;
  }

  ASSERT_EQ(NumDataOptions, 137);
  for (int id = 0; id < NumDataOptions; ++id) {
    const DATAOPTIONS& row = Data_Options[id];
    ASSERT_NE(row.Description, nullptr) << id;
    ASSERT_NE(row.Title, nullptr) << id;
    EXPECT_STRNE(row.Description, "") << "description of value " << id;
    EXPECT_STRNE(row.Title, "") << "title of value " << id;
    EXPECT_LE(std::strlen(row.Title), 8u) << "title of value " << id << ": " << row.Title;
  }
}

// The loader keeps the first text of a token, so a token written twice (a
// merge that kept both sides) would silently hide the later text.
TEST(ShippedTexts, OneLinePerToken) {
  const std::string file = ShippedMessageFile();
  std::set<unsigned long> seen;
  for (size_t p = 0; p < file.size();) {
    size_t end = file.find('\n', p);
    if (end == std::string::npos) end = file.size();
    const std::string line = file.substr(p, end - p);
    p = end + 1;
    if (line.rfind("_@M", 0) != 0) continue;
    const unsigned long n = std::stoul(line.substr(3));
    EXPECT_TRUE(seen.insert(n).second) << "token " << n << " written twice";
  }
  EXPECT_FALSE(seen.empty());
}

}  // namespace
