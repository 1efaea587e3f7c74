/*
 * Loads the map's bitmaps and icons from the built picture folder into their globals and checks
 * size, content, fallback and unloading. The loaders find their files through environment
 * variables and choose among them by UseHiresBitmap and AircraftCategory, so a test sets these
 * first, then loads, then looks at the globals. Load failures show as a rise of the running
 * counter Bitmaps_Errors and as lines in the log of a temporary user folder. The last two tests
 * need no folder of pictures: they check the table of resources built into the program and compare
 * its source with fresh generator output.
 */
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "platform/resources/NamedResources.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kBitmapDir = ZV_SYSTEM_DATA_DIR "/_System/_Bitmaps";

class BitmapSet : public ::testing::Test {
protected:
  void SetUp() override {
    // Both variables must be in place before the first load. The user folder is new for each test,
    // so its RUNTIME.log holds only what that test caused.
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    UseHiresBitmap = false;
    AircraftCategory = 0;
  }
  // The bitmaps are globals and would carry over into the next test. The variables go too, since
  // the temporary folders they may name belong to this fixture and end with it.
  void TearDown() override {
    ZVUnloadFixedBitmaps();
    ZVUnloadProfileBitmaps();
    UseHiresBitmap = false;
    AircraftCategory = 0;
    unsetenv("ZEVARO_SHARE");
    unsetenv("ZEVARO_DATA");
  }
  // A copy of the built bitmap folder as a system data directory of its own.
  void UseCopiedShare() {
    // The parent folder has to exist first, as fs::copy creates only the last folder of its target
    // path.
    fs::create_directories(share.path() + "/_System");
    fs::copy(kBitmapDir, share.path() + "/_System/_Bitmaps", fs::copy_options::recursive);
    // Replaces the path from SetUp, so this must run before the load. Tests can then remove or
    // damage files without touching the built folder.
    setenv("ZEVARO_SHARE", (share.path() + "/").c_str(), 1);
  }
  std::string Log() const { return zvtest::ReadWholeFile(user.file("RUNTIME.log")); }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches count as well: "aa"
    // is found twice in "aaa".
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  // Dark pixels of the picture half.
  static int Ink(const ZVBitmap& b) {
    int n = 0;
    for (unsigned y = 0; y < b.buffer.height; ++y)
      for (unsigned x = b.buffer.width / 2; x < b.buffer.width; ++x) n += *b.buffer.At(x, y) < 128;
    return n;
  }
  zvtest::TempDir user, share;
};

}  // namespace

TEST_F(BitmapSet, EveryFileLoadsInBothSizes) {
  for (bool hires : {false, true}) {
    UseHiresBitmap = hires;
    for (short category : {0, 1}) {
      AircraftCategory = category;
      // The counter is never reset here, so each round compares with its value just before the
      // load.
      const uint16_t errors = Bitmaps_Errors;
      ZVLoadFixedBitmaps();
      ZVLoadProfileBitmaps();
      EXPECT_EQ(Bitmaps_Errors, errors) << "hires " << hires << " category " << category;
    }
  }
  EXPECT_TRUE(hZVPictori);
  EXPECT_TRUE(hMcVario);
  EXPECT_TRUE(hBmpFieldUnReachable);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kBitmapDir)) {
    // The comparison is case-sensitive: a file ending in ".png" would not be counted.
    if (entry.path().extension() != ".PNG") continue;
    ++files;
    // RGB files of two halves side by side.
    const UncompressedImage image = LoadPNGFile(entry.path().c_str());
    EXPECT_EQ(image.format, UncompressedImage::RGB) << entry.path();
    EXPECT_EQ(image.width % 2, 0u) << entry.path();
  }
  // Adding a picture to the folder or dropping one changes this number.
  EXPECT_EQ(files, 117);
}

TEST_F(BitmapSet, HighResolutionOnlyWhereTheRowSaysSo) {
  UseHiresBitmap = true;
  ZVLoadFixedBitmaps();
  EXPECT_EQ(hBmpMarker.GetSize().cx, 40);  // "MARKER_H"
  EXPECT_EQ(hFLARMTraffic.GetSize().cx, 20);  // still "FLARMTRAFFIC"
  UseHiresBitmap = false;
  // Loads over the bitmaps already held, with no unload between: the new size must replace the old
  // one.
  ZVLoadFixedBitmaps();
  EXPECT_EQ(hBmpMarker.GetSize().cx, 20);
}

TEST_F(BitmapSet, MissingFileFallsBackToThePlaceholderLoggedOnce) {
  UseCopiedShare();
  fs::remove(share.path() + "/_System/_Bitmaps/MM3.PNG");
  const uint16_t errors = Bitmaps_Errors;
  ZVLoadFixedBitmaps();
  ZVLoadFixedBitmaps();  // a map re-initialisation
  // Each of the two loads counts the missing file again, which makes 2, while the log line below
  // appears only once.
  EXPECT_EQ(Bitmaps_Errors, errors + 2);
  EXPECT_EQ(Count(Log(), "Failed to load file : <" + share.path() + "/_System/_Bitmaps/MM3.PNG>"), 1);
  ASSERT_TRUE(hMM3);
  // 20 by 20 is the size of the built-in placeholder, picture "150".
  EXPECT_EQ(hMM3.GetSize().cx, 20);
  EXPECT_EQ(hMM3.GetSize().cy, 20);
}

TEST_F(BitmapSet, DamagedFileIsRefusedWithoutACrash) {
  UseCopiedShare();
  const std::string path = share.path() + "/_System/_Bitmaps/DAM.PNG";
  std::string bytes = zvtest::ReadWholeFile(path);
  // Half of the file keeps a valid start but lacks the rest of its data. NDB.PNG below is the
  // other kind of damage: a correct PNG signature with no image after it.
  bytes.resize(bytes.size() / 2);
  zvtest::WriteWholeFile(path, bytes);
  zvtest::WriteWholeFile(share.path() + "/_System/_Bitmaps/NDB.PNG", "\x89PNG\r\n\x1a\ngarbage");
  const uint16_t errors = Bitmaps_Errors;
  ZVLoadFixedBitmaps();
  // One error for each damaged file. Both globals must still hold a bitmap, so drawing code finds
  // something there.
  EXPECT_EQ(Bitmaps_Errors, errors + 2);
  EXPECT_TRUE(hDam);
  EXPECT_TRUE(hNdb);
}

TEST_F(BitmapSet, ProfileIconsFollowTheAircraftCategory) {
  AircraftCategory = 1;
  ZVLoadProfileBitmaps();
  ZVBitmap pg;
  ASSERT_TRUE(pg.LoadFromFile((kBitmapDir + "/ICOCRUISE_PG.PNG").c_str()));
  // The comparison below takes its length from pg alone, at one byte for each pixel, so a narrower
  // hCruise would be read past its end.
  ASSERT_EQ(hCruise.buffer.width, pg.buffer.width);
  EXPECT_EQ(0, std::memcmp(hCruise.buffer.data, pg.buffer.data, size_t(pg.buffer.width) * pg.buffer.height));
  AircraftCategory = 0;
  ZVLoadProfileBitmaps();
  // The second load must replace the paraglider picture, not keep the one already there.
  EXPECT_NE(0, std::memcmp(hCruise.buffer.data, pg.buffer.data, size_t(pg.buffer.width) * pg.buffer.height));
}

TEST_F(BitmapSet, ReachableLandablesShowTheReachablePicture) {
  // A field within reach is drawn solid black, one out of reach in outline:
  // the globals the map draws for reachable fields must hold the solid ones.
  ZVLoadProfileBitmaps();
  // The lambdas below ignore the result of LoadFromFile, so a missing file has to stop the test
  // here.
  for (const char* name : {"APT2_REACH", "FLD2_REACH", "APT2_UNREACH", "FLD2_UNREACH"}) {
    ZVBitmap b;
    ASSERT_TRUE(b.LoadFromFile((kBitmapDir + "/" + name + ".PNG").c_str())) << name;
  }
  auto ink_of = [](const char* name) {
    ZVBitmap b;
    b.LoadFromFile((kBitmapDir + "/" + name + ".PNG").c_str());
    return Ink(b);
  };
  // Inside the symbol, away from its runway and outline: ink only when reachable.
  auto inside_is_dark = [](const char* name) {
    ZVBitmap b;
    b.LoadFromFile((kBitmapDir + "/" + name + ".PNG").c_str());
    // Half the width skips the left half of the file; 10 more is the middle of a picture 20 pixels
    // wide. In a file 40 wide this is column 30, row 5.
    return *b.buffer.At(b.buffer.width / 2 + 10, 5) < 128;
  };
  for (const char* name : {"APT2_REACH", "FLD2_REACH"}) EXPECT_TRUE(inside_is_dark(name)) << name;
  for (const char* name : {"APT2_UNREACH", "FLD2_UNREACH"}) EXPECT_FALSE(inside_is_dark(name)) << name;
  // The icons keep their bitmaps private: draw them and compare the ink.
  VirtualCanvas canvas(PixelSize{20, 20});
  ZVPaintSurface surface(canvas);
  auto drawn_ink = [&](const ZVIcon& icon) {
    // All four icons share one canvas, so without a fresh white ground the ink of the one before
    // would be counted too.
    canvas.Clear(Color(255, Color::OPAQUE));
    icon.Draw(surface, 0, 0, 20, 20);
    int n = 0;
    for (unsigned y = 0; y < 20; ++y)
      for (unsigned x = 0; x < 20; ++x) n += canvas.GetPixel(x, y) < 128;
    return n;
  };
  // Drawn at 20 by 20 and counted with the same limit of 128, an icon must give exactly the ink of
  // its file. A global loaded with the wrong picture shows up as a different count.
  EXPECT_EQ(drawn_ink(hBmpAirportReachable), ink_of("APT2_REACH"));
  EXPECT_EQ(drawn_ink(hBmpAirportUnReachable), ink_of("APT2_UNREACH"));
  EXPECT_EQ(drawn_ink(hBmpFieldReachable), ink_of("FLD2_REACH"));
  EXPECT_EQ(drawn_ink(hBmpFieldUnReachable), ink_of("FLD2_UNREACH"));
}

TEST_F(BitmapSet, UnloadEmptiesEveryObject) {
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  ZVUnloadFixedBitmaps();
  ZVUnloadProfileBitmaps();
  // Samples from both the fixed and the profile set. TearDown unloads once more after this, so
  // unloading empty bitmaps has to work.
  EXPECT_FALSE(hTurnPoint);
  EXPECT_FALSE(hZVPictori);
  EXPECT_FALSE(hMcVario);
  EXPECT_FALSE(hCruise);
  EXPECT_FALSE(hBmpFieldUnReachable);
}

// The table holds the dialog forms first, then these names in exactly this order. Entry i of the
// list is therefore at dialog_form_resource_count + i, and a new resource must be added here in
// its place.
TEST(NamedResources, PicturesThenSoundsInOrder) {
  const char* names[] = {"150", "218", "501", "502", "IDR_WAV_MM0", "IDR_WAV_MM1", "IDR_WAV_MM2",
                         "IDR_WAV_MM3", "IDR_WAV_MM4", "IDR_WAV_MM5", "IDR_WAV_MM6", "IDR_WAV_DRIP",
                         "IDR_WAV_CLICK", "IDR_WAV_HIGHCLICK", "IDR_WAV_TONE1", "IDR_WAV_TONE2",
                         "IDR_WAV_TONE3", "IDR_WAV_TONE4", "IDR_WAV_TONE7", "IDR_WAV_BTONE2",
                         "IDR_WAV_BTONE4", "IDR_WAV_BTONE5", "IDR_WAV_BTONE6", "IDR_WAV_BTONE7",
                         "IDR_WAV_OVERTONE0", "IDR_WAV_OVERTONE1", "IDR_WAV_OVERTONE2",
                         "IDR_WAV_OVERTONE3", "IDR_WAV_OVERTONE4", "IDR_WAV_OVERTONE5",
                         "IDR_WAV_OVERTONE6", "IDR_WAV_OVERTONE7"};
  ASSERT_EQ(NamedResourceCount(), dialog_form_resource_count + std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    const BuiltinResource& r = NamedResource(dialog_form_resource_count + i);
    EXPECT_STREQ(r.name, names[i]);
    ASSERT_GT(r.size, 44u);
    // Compares addresses: the search by name must end at this very entry, so an earlier one of the
    // same name would fail.
    EXPECT_EQ(FindBuiltinResource(names[i]), &r);
    // The first four names, 0 to 3, are pictures; from 4 on they are sounds, and a WAV file begins
    // with "RIFF".
    if (i >= 4) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data), 4), "RIFF") << names[i];
    }
  }
  struct Picture {
    const char* name;
    unsigned width, height;
  } pictures[] = {{"150", 40, 20}, {"218", 20, 10}, {"501", 20, 10}, {"502", 20, 10}};
  for (const Picture& p : pictures) {
    const BuiltinResource* r = FindBuiltinResource(p.name);
    const UncompressedImage image = LoadPNG(r->data, r->size);
    EXPECT_EQ(image.format, UncompressedImage::RGB) << p.name;
    EXPECT_EQ(image.width, p.width) << p.name;
    EXPECT_EQ(image.height, p.height) << p.name;
  }
  ZVIcon placeholder;
  // The number 150 is passed in place of a name pointer and must find the resource called "150".
  EXPECT_TRUE(placeholder.LoadFromResource(reinterpret_cast<const char*>(uintptr_t(150))));
  // The picture is 40 wide, but the icon reports 20, since its two halves lie side by side.
  EXPECT_EQ(placeholder.GetSize().cx, 20);
  EXPECT_FALSE(placeholder.LoadFromResource("999"));
  EXPECT_EQ(FindBuiltinResource("IDR_WAV_NONE"), nullptr);
}

TEST(NamedResources, CommittedDataMatchesTheGenerator) {
  // The embedded pictures and sounds are generated sources kept in the
  // repository: a changed icon definition must come with regenerated data.
  zvtest::TempDir dir;
  const std::string out = dir.file("data.cpp");
  const std::string command = zvtest::TargetCommandLine(ZV_BUILD_DIR "/tools/systemdata/make_bitmaps") + " --resources " + out;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Written as EXPECT_TRUE on a comparison, so a mismatch prints the hint below and not the whole
  // text of both files.
  EXPECT_TRUE(zvtest::ReadWholeFile(out) ==
              zvtest::ReadWholeFile(ZV_TEST_DATA_DIR "/../../src/platform/resources/BuiltinResourceData.cpp"))
      << "run make_bitmaps --resources src/platform/resources/BuiltinResourceData.cpp";
}
