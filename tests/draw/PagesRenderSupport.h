// The full-screen pages drawn on the emulated screen at three sizes and
// compared with reference images: the sizes, the fixture, and the traffic and
// final approach that the pages' tests share.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calc/TimeGates.h"
#include "calc/task/Task.h"
#include "comm/NMEAParser.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/DrawTestSupport.h"
#include "draw/FlarmRadar.h"
#include "draw/FlightMode.h"
#include "draw/InfoBoxes.h"
#include "draw/MapSpaceMode.h"
#include "draw/PageData.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/math/Geodesy.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/airspace/NearestAirspaces.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/ZVFonts.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/os/SystemInfo.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"
#include "ui/ScreenSetupTestSupport.h"
#include "ui/SetModeType.h"

// The info pages' separator row below the header (draw/DrawInfoPage.cpp).
extern int InfoPageTopLineSeparator;

namespace pagesrender {

using MW = MapWindow;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{240, 320}, {480, 272}, {600, 800}};

inline std::string Name(const char* page, const Size& s, bool inverse = false) {
  return std::string("page-") + page + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) +
         (inverse ? "-inv" : "") + ".png";
}

struct PagesRender : zvtest::MapFixture {
  zvtest::ScreenValuesKept kept;
  Appearance_t savedAppearance = Appearance;
  short savedBottomMode = BottomMode;
  void SetUp() override {
    MapFixture::SetUp();
    FreeType::Initialise();
    Font::Initialise();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    for (short& m : SortedMode) m = 1;
    SortedMode[PAGE_NEAREST_AIRSPACES] = 2;
    for (short& p : SelectedPage) p = 0;
    for (short& r : SelectedRaw) r = 0;
    HideUnits = false;
    DistanceUnit_Config = 2;
    AltitudeUnit_Config = 0;
    Units::NotifyUnitChanged();
    ZVTextBlack = false;
    OverColorRef = 255;
    MW::DrawInfo.Latitude = 46.0;
    MW::DrawInfo.Longitude = 8.0;
    MW::DrawInfo.Time = 36000;
    MW::DrawInfo.Altitude = 1500;
    MW::DrawInfo.Speed = 25;
    MW::DrawInfo.TrackBearing = 30;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    // The radar's view as a fresh start leaves it.
    SetRadarScale(5);
    SetRadarSplit(0.75);
    SetRadarTraceMode(1);
    SetRadarHeightScale(1);
    iFlarmDirection = 0;
    ZVevent = 9;  // clears the height-scale selection
    Page({240, 320}, PAGE_RADAR);
    Current_Multimap_SizeY = 100;
  }
  void TearDown() override {
    DeInitZVFonts();
    Appearance = savedAppearance;
    BottomMode = savedBottomMode;
    InitModeTable();
    MapSpaceMode = MSM_MAP;  // the table opens on the welcome page
    ZVTargetIndex = -1;
    LastDoTraffic = 0;
    ZVevent = 0;
    LockTaskData();
    ClearTask();
    UnlockTaskData();
    MapFixture::TearDown();
  }
  // The screen of a size with its fonts and pens, the pages set up anew.
  void Screen(const Size& s, bool inverse = false) {
    InitZVScreen(s.w, s.h, 0);
    HideUnits = false;  // the set-up may hide them on a small screen
    TextCache::Flush();
    InitZVFonts();
    ZVObjects_Create();
    Appearance.InverseInfoBox = inverse;
    Reset_All_DoInits();
    DoInit[MDI_DOTRAFFIC] = false;
    InitModeTable();  // SetModeType shows the table's page
  }
  std::unique_ptr<zvtest::Pixels> Page(const Size& s, short page, short group = -1, short type = -1) {
    if (group >= 0) SetModeType(group, type);
    MapSpaceMode = page;
    auto p = std::make_unique<zvtest::Pixels>(unsigned(s.w), unsigned(s.h), 100);
    MW::DrawMapSpace(p->surface, PixelRect{0, 0, s.w, s.h});
    return p;
  }
};

// Traffic from a real capture through the parser, and three more of our own:
// a ghost, a zombie and a climbing target with a competition sign.
inline void Traffic(NMEA_INFO& info) {
  NMEAParser parser;
  NMEA_INFO parsed = info;
  std::ifstream in(std::string(ZV_SHARED_DATA_DIR) + "/flarm/PowerMouse_Simulation_S1.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("$PFLAA", 0) == 0 || line.rfind("$PFLAU", 0) == 0) parser.ParseNMEAString_Internal(line.c_str(), &parsed);
  }
  std::copy(parsed.FLARM_Traffic, parsed.FLARM_Traffic + FLARM_MAX_TRAFFIC, info.FLARM_Traffic);
  const struct {
    int slot;
    long id;
    double bearing, distance, relAlt, climb;
    unsigned short status;
    const char* cn;
  } extra[] = {{10, 0x000001, 60, 2500, 150, 1.2, PAGE_STATUS_LIVE, "ZV"},
               {11, 0x00000f, 200, 4000, -120, -2.0, PAGE_STATUS_GHOST, "AB"},
               {12, 0xDD3456, 320, 1500, 40, 0, PAGE_STATUS_ZOMBIE, "?"}};
  for (const auto& e : extra) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[e.slot];
    t = FLARM_TRAFFIC{};
    FindLatitudeLongitude(info.Latitude, info.Longitude, e.bearing, e.distance, &t.Latitude, &t.Longitude);
    t.ID = e.id;
    t.Status = e.status;
    t.RelativeAltitude = e.relAlt;
    t.Altitude = info.Altitude + e.relAlt;
    t.Average30s = e.climb;
    t.TrackBearing = e.bearing + 90;
    t.Speed = 30;
    t.Time_Fix = info.Time - (e.status == PAGE_STATUS_LIVE ? 1 : 40);
    snprintf(t.Name, sizeof(t.Name), "GLIDER%d", e.slot);
    snprintf(t.Cn, sizeof(t.Cn), "%s", e.cn);
  }
  // A trace of climbing and sinking dots behind the aircraft.
  for (int i = 0; i < 400; ++i) {
    FLARM_TRACE& p = info.FLARM_RingBuf[i];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 210 + 0.05 * i, 200 + 8.0 * i, &p.fLat, &p.fLon);
    p.iColorIdx = (i / 40) % 9;
  }
  info.FLARMTRACE_iLastPtr = 400;
  info.FLARMTRACE_bBuffFull = false;
}


// A one-point task to an airfield 4 or 6 NM ahead, with a runway of 270.
inline void FinalApproach(double nm) {
  LockTaskData();
  WayPointList.assign(NUMRESWP + 1, WAYPOINT{});
  WayPointCalc.assign(NUMRESWP + 1, WAYPOINT_CALCULATED{});
  WAYPOINT& w = WayPointList[NUMRESWP];
  snprintf(w.Name, sizeof(w.Name), "FIELD");
  w.Style = 2;
  w.RunwayDir = 270;
  w.RunwayLen = 800;
  w.Altitude = 400;
  ClearTask();
  Task[0].Index = NUMRESWP;
  ActiveTaskPoint = 0;
  UnlockTaskData();
  MW::DerivedDrawInfo.WaypointDistance = nm * 1852;
  MW::DerivedDrawInfo.WaypointBearing = 260;
  MW::DerivedDrawInfo.LegActualTrueCourse = 255;
  MW::DerivedDrawInfo.LegCrossTrackError = 400;
  MW::DerivedDrawInfo.Vario = -1.2;
  MW::DrawInfo.TrackBearing = 265;
  MW::DrawInfo.Altitude = 400 + nm * 1852 * std::tan(3 * M_PI / 180);
}

}  // namespace pagesrender
