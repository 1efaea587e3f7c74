// A fresh airspace manager over a temporary user data folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GlobalsState.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"
#include "support/TestSupport.h"

// Tests derive from this fixture and call its SetUp first and its TearDown last, so that their own
// settings go on top of the factory ones.
class AirspaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", data.path().c_str(), 1);
    setenv("ZEVARO_SHARE", data.path().c_str(), 1);
    std::filesystem::create_directories(data.file("_Airspaces"));
    Globals_Init();
    ZVSetFactorySettings();
    // The manager is one instance shared by the whole process, so it is emptied both before and
    // after each test.
    mgr().CloseAirspaces();
  }
  void TearDown() override { mgr().CloseAirspaces(); }

  static CAirspaceManager& mgr() { return CAirspaceManager::Instance(); }

  std::string AirspaceFile(const std::string& name) const { return data.file("_Airspaces/" + name); }

  // Reads OpenAir text as a file would be read.
  void LoadOpenAir(const std::string& text, const std::string& name = "test.txt") {
    zvtest::WriteWholeFile(AirspaceFile(name), text);
    LoadOpenAirFile(AirspaceFile(name));
  }
  void LoadOpenAirFile(const std::string& path) {
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    // A failed ASSERT leaves only this helper, not the calling test, so callers check Count()
    // before they use At().
    ASSERT_NE(fp, nullptr) << path;
    mgr().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
  }
  CAirspace* At(size_t i) {
    // Past the end gives null; the pointer has to be fetched again after CloseAirspaces.
    CAirspaceList all = mgr().GetAllAirspaces();
    return i < all.size() ? all[i] : nullptr;
  }
  size_t Count() { return mgr().NumberofAirspaces(); }

  zvtest::TempDir data;
};
