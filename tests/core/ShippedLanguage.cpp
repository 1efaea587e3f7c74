/*
 * Loads the shipped English texts once before the tests run, using a temporary user folder and
 * putting both environment variables back afterwards.
 */
#include "ShippedLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/DoInit.h"
#include "core/Language.h"
#include "support/TestSupport.h"

void LoadShippedEnglish() {
  zvtest::TempDir user;
  const char* oldData = std::getenv("ZEVARO_DATA");
  const char* oldShare = std::getenv("ZEVARO_SHARE");
  // Copied before the setenv calls, which may invalidate what getenv returned; later the old
  // pointers only tell set from unset.
  const std::string data = oldData ? oldData : "", share = oldShare ? oldShare : "";
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  if (oldData) setenv("ZEVARO_DATA", data.c_str(), 1); else unsetenv("ZEVARO_DATA");
  if (oldShare) setenv("ZEVARO_SHARE", share.c_str(), 1); else unsetenv("ZEVARO_SHARE");
}

namespace {

class ShippedEnglish : public ::testing::Environment {
public:
  void SetUp() override { LoadShippedEnglish(); }
};

// Registered during static initialisation, before main runs the tests; GoogleTest owns and deletes
// the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShippedEnglish);

}  // namespace
