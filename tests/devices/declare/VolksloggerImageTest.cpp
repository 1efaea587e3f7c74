// A Volkslogger image read back: the records and the declaration decoded
// from the bytes the image is made of, and damaged images read safely.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/VolksloggerLink.h"

namespace {

using WPT = VLAPI_DATA::WPT;
using DCLWPT = VLAPI_DATA::DCLWPT;

constexpr double kStep = 1.0 / 60000;  // one thousandth of a minute

TEST(VolksloggerImage, RecordBytesDecode) {
  // "ZURICH", typ 3 and west, 47.5 N, 8.25 W, a full circle, 500 m and 10 km.
  const uint8_t cyl[16] = {'Z', 'U', 'R', 'I', 'C', 'H', 0x83, 0x2B, 0x7C, 0xD0, 0x07, 0x8D, 0x98, 0xB4, 0xA5, 0x00};
  DCLWPT p{};
  p.get(cyl);
  EXPECT_STREQ(p.name, "ZURICH");
  EXPECT_EQ(p.typ, 3);
  EXPECT_DOUBLE_EQ(p.lat, 47.5);
  EXPECT_DOUBLE_EQ(p.lon, -8.25);
  EXPECT_EQ(p.ws, 360);
  EXPECT_EQ(p.oztyp, VLAPI_DATA::OZTYP_CYLSKT);
  EXPECT_EQ(p.rz, 500);
  EXPECT_EQ(p.rs, 10000);
  EXPECT_EQ(p.lw, 0);

  // A short name, south and east, a line 2 km wide; then the widest line.
  uint8_t line[16] = {'A', 'B', ' ', ' ', ' ', ' ', 0x01, 0x80 | 0x2B, 0x7C, 0xD0, 0x07, 0x8D, 0x98, 0x5A, 0x12, 0x01};
  p.get(line);
  EXPECT_STREQ(p.name, "AB");
  EXPECT_DOUBLE_EQ(p.lat, -47.5);
  EXPECT_DOUBLE_EQ(p.lon, 8.25);
  EXPECT_EQ(p.ws, 180);
  EXPECT_EQ(p.oztyp, VLAPI_DATA::OZTYP_LINE);
  EXPECT_EQ(p.lw, 2000);
  EXPECT_EQ(p.rz + p.rs, 0);
  line[14] = 0xFF;
  p.get(line);
  EXPECT_EQ(p.lw, 225000);
}

// What the image was built from comes back (texts upper-cased by the build).
TEST(VolksloggerImage, BuiltImageReadsBack) {
  VLAPI_DATA data;
  auto& f = data.declaration.flightinfo;
  std::strcpy(f.pilot, "Amelia Ann Example-Pilot");  // 24 characters: two pieces
  std::strcpy(f.gliderid, "d-1234");
  std::strcpy(f.glidertype, "ls8-18");
  std::strcpy(f.competitionclass, "club");
  std::strcpy(f.competitionid, "x1");
  f.homepoint = {"home", 46.25, 7.5, 1};
  auto& t = data.declaration.task;
  t.startpoint = {};
  std::strcpy(t.startpoint.name, "start");
  t.startpoint.lat = 46.1;
  t.startpoint.lon = 7.1;
  t.startpoint.oztyp = VLAPI_DATA::OZTYP_LINE;
  t.startpoint.lw = 2000;
  t.startpoint.ws = 360;
  t.finishpoint = t.startpoint;
  std::strcpy(t.finishpoint.name, "finish");
  t.finishpoint.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
  t.finishpoint.rz = 1500;
  t.finishpoint.lw = 0;
  t.nturnpoints = 3;
  for (int i = 0; i < 3; ++i) {
    t.turnpoints[i] = {};
    std::snprintf(t.turnpoints[i].name, sizeof t.turnpoints[i].name, "tp%d", i + 1);
    t.turnpoints[i].lat = -33.5 - i;
    t.turnpoints[i].lon = -70.25 + i;
    t.turnpoints[i].rs = 10000;
    t.turnpoints[i].rz = 500;
    t.turnpoints[i].ws = 90;
  }
  WPT wpts[2] = {{"alpha", 45.0, 6.0, 2}, {"bravo", -1.5, -2.5, 0}};
  VLAPI_DATA::PILOT pilots[1] = {{"someone"}};
  VLAPI_DATA::ROUTE routes[1] = {};
  std::strcpy(routes[0].name, "route one");
  for (int i = 0; i < 10; ++i) routes[0].wpt[i] = {"r", 10.0 + i, 20.0 - i, 0};
  data.database = {2, wpts, 1, routes, 1, pilots};
  uint8_t image[DBB::FrmEnd];
  VLAPI::BuildImage(data, image);

  VLAPI_DATA::DECLARATION back{};
  std::vector<WPT> w;
  std::vector<VLAPI_DATA::PILOT> p;
  std::vector<VLAPI_DATA::ROUTE> r;
  VLAPI_DATA::ReadImage(image, back, w, p, r);
  EXPECT_STREQ(back.flightinfo.pilot, "AMELIA ANN EXAMPLE-PILOT");
  EXPECT_STREQ(back.flightinfo.gliderid, "D-1234");
  EXPECT_STREQ(back.flightinfo.glidertype, "LS8-18");
  EXPECT_STREQ(back.flightinfo.competitionclass, "CLUB");
  EXPECT_STREQ(back.flightinfo.competitionid, "X1");
  EXPECT_STREQ(back.flightinfo.homepoint.name, "HOME");
  EXPECT_NEAR(back.flightinfo.homepoint.lat, 46.25, kStep);
  EXPECT_STREQ(back.task.startpoint.name, "START");
  EXPECT_EQ(back.task.startpoint.oztyp, VLAPI_DATA::OZTYP_LINE);
  EXPECT_EQ(back.task.startpoint.lw, 2000);
  EXPECT_STREQ(back.task.finishpoint.name, "FINISH");
  EXPECT_EQ(back.task.finishpoint.rz, 1500);
  ASSERT_EQ(back.task.nturnpoints, 3);
  for (int i = 0; i < 3; ++i) {
    const DCLWPT& tp = back.task.turnpoints[i];
    EXPECT_EQ(std::string(tp.name), "TP" + std::to_string(i + 1));
    EXPECT_NEAR(tp.lat, -33.5 - i, kStep);
    EXPECT_NEAR(tp.lon, -70.25 + i, kStep);
    EXPECT_EQ(tp.rz, 500);
    EXPECT_EQ(tp.rs, 10000);
    EXPECT_EQ(tp.ws, 90);
  }
  ASSERT_EQ(w.size(), 2u);
  EXPECT_STREQ(w[1].name, "BRAVO");
  EXPECT_NEAR(w[1].lat, -1.5, kStep);
  EXPECT_NEAR(w[1].lon, -2.5, kStep);
  EXPECT_EQ(w[0].typ, 2);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_STREQ(p[0].name, "SOMEONE");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_STREQ(r[0].name, "ROUTE ONE");
  EXPECT_NEAR(r[0].wpt[9].lat, 19.0, kStep);
  EXPECT_NEAR(r[0].wpt[9].lon, 11.0, kStep);
}

// Images whose directory or declaration area cannot be what they claim give
// no records and no fields, and nothing is read outside the image.
// Field 1 holding "JO" and zeros, its length byte as given.
std::vector<uint8_t> PilotField(uint8_t length) {
  std::vector<uint8_t> f(19, 0);
  f[0] = length;
  f[1] = 1;
  f[2] = 'J';
  f[3] = 'O';
  return f;
}

TEST(VolksloggerImage, DamagedImagesReadNothingFalse) {
  struct Case {
    const char* what;
    std::vector<uint8_t> directory;  // table 0's entry
    std::vector<uint8_t> fields;     // the start of the declaration area
    size_t records;
    bool pilotField;
  } cases[] = {
      {"fresh image", {}, {}, 0, false},
      {"one record", {0x00, 0x30, 0x00, 0x30, 13, 6}, PilotField(19), 1, true},
      {"last before first", {0x00, 0x40, 0x00, 0x3A, 13, 6}, {}, 0, false},
      {"wrong record length", {0x00, 0x30, 0x00, 0x30, 12, 6}, {}, 0, false},
      {"records in the directory", {0x00, 0x10, 0x00, 0x10, 13, 6}, {}, 0, false},
      {"records past the area", {0x2F, 0xF8, 0x30, 0x05, 13, 6}, {}, 0, false},
      {"field length 1", {}, PilotField(1), 0, false},
      {"field past the area's end", {}, {}, 0, false},
  };
  for (const Case& c : cases) {
    uint8_t image[DBB::FrmEnd];
    std::memset(image, 0xFF, sizeof image);
    std::copy(c.directory.begin(), c.directory.end(), image);
    std::copy(c.fields.begin(), c.fields.end(), image + DBB::FrmBeg);
    if (std::string(c.what) == "field past the area's end") {
      // A walk of fields that ends with one overrunning the last byte.
      for (int pos = 0; pos < 4096 - 200; pos += 200) {
        image[DBB::FrmBeg + pos] = 200;
        image[DBB::FrmBeg + pos + 1] = 99;
      }
      image[DBB::FrmBeg + 4000] = 200;
      image[DBB::FrmBeg + 4001] = 1;
    }
    VLAPI_DATA::DECLARATION d{};
    std::vector<WPT> w;
    std::vector<VLAPI_DATA::PILOT> p;
    std::vector<VLAPI_DATA::ROUTE> r;
    VLAPI_DATA::ReadImage(image, d, w, p, r);
    EXPECT_EQ(w.size(), c.records) << c.what;
    EXPECT_TRUE(p.empty() && r.empty()) << c.what;
    EXPECT_EQ(std::string(d.flightinfo.pilot), c.pilotField ? "JO" : "") << c.what;
    EXPECT_EQ(d.task.nturnpoints, 0) << c.what;
  }
}

}  // namespace
