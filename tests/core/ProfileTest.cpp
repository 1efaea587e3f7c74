#include "core/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/GlidePolar.h"
#include "comm/ComPortList.h"
#include "core/ProfileKeys.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "ProfileTestSupport.h"

namespace {

using zvtest::ReadWholeFile;
using zvtest::WriteWholeFile;

class ProfileTest : public CoreDataTest {
protected:
  // Loads a profile made of these lines (CR LF added).
  bool LoadLines(const std::string& lines) {
    const std::string path = dir.file("test.prf");
    WriteWholeFile(path, lines);
    return ZVProfileLoad(path.c_str());
  }
};

constexpr const char* kHead =
    "### ZEVARO PROFILE - DO NOT EDIT\r\n### THIS FILE IS ENCODED IN UTF8\r\n"
    "ZVVERSION=\"6.1s0\"\r\nPROFILEVERSION=2\r\n";

TEST_F(ProfileTest, StoredValuesBecomeSettings) {
  struct Case {
    const char* line;
    const char* what;
    double (*got)();
    double expected;
  };
  const Case cases[] = {
      {"AutoZoom=1", "bool 1", [] { return double(AutoZoom_Config); }, 1},
      {"AutoZoom=2", "bool 2 is false", [] { return double(AutoZoom_Config); }, 0},
      {"AutoZoom=-1", "bool -1 is false", [] { return double(AutoZoom_Config); }, 0},
      {"Bugs=95", "percent", [] { return BUGS_Config; }, 0.95},
      {"AutoOrientScale3=125", "tenths", [] { return AutoOrientScale; }, 12.5},
      {"SafetyMacCready=12", "tenths", [] { return GlidePolar::SafetyMacCready; }, 1.2},
      {"SafteySpeed1=5000", "below 8 m/s", [] { return SAFTEYSPEED; }, 50},
      {"SafteySpeed1=30000", "thousandths", [] { return SAFTEYSPEED; }, 30},
      {"WindCalcSpeed=1000", "below 2 m/s", [] { return WindCalcSpeed; }, 27.778},
      {"WindCalcSpeed=15000", "thousandths", [] { return WindCalcSpeed; }, 15},
      {"ZVTopoZoomCat05d=2500", "thousandths", [] { return ZVTopoZoomCat05; }, 2.5},
      {"UTCOffset=82800", "23 h is -1 h", [] { return double(UTCOffset); }, -3600},
      {"UTCOffset=43200", "12 h stays", [] { return double(UTCOffset); }, 43200},
      {"AcknowledgementTime1=5", "at least 10", [] { return double(AcknowledgementTime); }, 10},
      {"AcknowledgementTime1=600", "plain", [] { return double(AcknowledgementTime); }, 600},
      {"AlarmMaxAltitude3=1500", "second alarm", [] { return double(AlarmMaxAltitude2); }, 1500},
      {"AlarmMaxAltitude4=2500", "third alarm", [] { return double(AlarmMaxAltitude3); }, 2500},
      {"FinishRadius=1234", "metres", [] { return FinishRadius; }, 1234},
      {"Radius=777", "sector radius", [] { return SectorRadius; }, 777},
      {"AirspaceOpacity=60", "opacity", [] { return double(MapWindow::AirspaceOpacity); }, 60},
      {"Info0=1326913302", "packed items", [] { return double(InfoType[0]); }, 1326913302},
      {"CustomMenu3a=12", "custom menu", [] { return double(CustomMenu3); }, 12},
      {"Colour17=5", "airspace colour", [] { return double(MapWindow::iAirspaceColour[17]); }, 5},
      {"MultimapLab3=2", "element N+1", [] { return double(Multimap_Labels[4]); }, 2},
      {"Speed6Index=5", "slot F", [] { return double(dwSpeedIndex[5]); }, 5},
      {"AppInfoBoxModel=3", "read into the appearance",
       [] { return double(Appearance.InfoBoxModel); }, 3},
      {"Shading=0", "stored form", [] { return double(Shading_Config); }, 0},
      {"GpsAltitudeOffset1=-12", "signed real", [] { return GPSAltitudeOffset; }, -12},
      {"TerrainWhiteness=150", "hundredths", [] { return TerrainWhiteness; }, 1.5},
      {"LatLonUnits=3", "coordinate format", [] { return double(Units::CoordinateFormat); }, 3},
      {"LatLonUnits=9", "no such format", [] { return double(Units::CoordinateFormat); }, 0},
  };
  for (const Case& c : cases) {
    ZVProfileResetDefault();
    EXPECT_TRUE(LoadLines(std::string(c.line) + "\r\n")) << c.line;
    EXPECT_NEAR(c.got(), c.expected, 1e-9) << c.line << " (" << c.what << ")";
  }
}

TEST_F(ProfileTest, BugsSavedAsPercentAgain) {
  ASSERT_TRUE(LoadLines("Bugs=95\r\n"));
  ASSERT_TRUE(ZVProfileSave(dir.file("out.prf").c_str()));
  EXPECT_NE(ReadWholeFile(dir.file("out.prf")).find("\r\nBugs=95\r\n"), std::string::npos);
}

TEST_F(ProfileTest, FileNamesLoseTheirStoredFolder) {
  struct Case {
    const char* line;
    const char* setting;
    const char* expected;
  };
  const Case cases[] = {
      {"WPFile=\"%LOCAL_PATH%\\_Waypoints\\my.cup\"", szWaypointFile, "my.cup"},
      {"WPFile=\"_Waypoints\\my.cup\"", szWaypointFile, "my.cup"},
      {"AirspaceFile=\"%LOCAL_PATH%/_Airspaces//alps.txt\"", szAirspaceFile, "alps.txt"},
      {"MapFile=\"_Mapsx/a.ZVM\"", szMapFile, "_Mapsx/a.ZVM"},
      {"LanguageFile=\"_Language\\_Language\\GERMAN.LNG\"", szLanguageFile, "GERMAN.LNG"},
      {"PolarFile1=\"%LOCAL_PATH%\\_Polars\\_Polars\\LS4.plr\"", szPolarFile, "LS4.plr"},
      {"InputFile=\"_Configuration/my.xci\"", szInputFile, "my.xci"},
      {"AdditionalWPFile=\"\"", szAdditionalWaypointFile, ""},
  };
  for (const Case& c : cases) {
    ZVProfileResetDefault();
    EXPECT_TRUE(LoadLines(std::string(c.line) + "\r\n"));
    EXPECT_STREQ(c.setting, c.expected) << c.line;
  }
}

TEST_F(ProfileTest, FileNamesLeavingTheirFolderAreRefused) {
  for (const char* line : {"WPFile=\"../../etc/passwd\"", "WPFile=\"_Waypoints/../../x.cup\"",
                           "WPFile=\"/etc/passwd\"", "WPFile=\"%LOCAL_PATH%\\..\\x.cup\""}) {
    ZVProfileResetDefault();
    EXPECT_TRUE(LoadLines(std::string(line) + "\r\n"));
    EXPECT_STREQ(szWaypointFile, "DEMO.cup") << line;
  }
  EXPECT_NE(Log().find("leaves its folder, refused"), std::string::npos);

  // The dialogs store through the same table.
  EXPECT_FALSE(ZVParseProfileString("TerrainFile", "../x.DEM"));
  EXPECT_STREQ(szTerrainFile, "DEMO.DEM");
  EXPECT_TRUE(ZVParseProfileString("TerrainFile", "alps.DEM"));
  EXPECT_STREQ(szTerrainFile, "alps.DEM");
}

TEST_F(ProfileTest, LinePatterns) {
  EXPECT_FALSE(LoadLines(""));
  EXPECT_TRUE(LoadLines(kHead)) << "version lines have the key form";

  EXPECT_TRUE(LoadLines("AutoZoom = 1\r\nClipAlt1= 5\r\nBestWarning=1\r\n"));
  EXPECT_FALSE(AutoZoom_Config) << "blank before the equals sign";
  EXPECT_EQ(ClipAltitude, 10000) << "blank after the equals sign";

  EXPECT_TRUE(LoadLines("ClipAlt1=1234abc\r\nMenuTimeout=+7\r\nPilotName1=\"\"\r\n"));
  EXPECT_EQ(ClipAltitude, 1234);
  EXPECT_EQ(MenuTimeout_Config, 7);
  EXPECT_STREQ(PilotName_Config, "");

  // A text without its closing quote is not taken.
  EXPECT_TRUE(LoadLines("AircraftType1=\"LS8\r\nAircraftRego1=\"D-K\"tail\r\n"));
  EXPECT_STREQ(AircraftType_Config, "CIRRUS-STD");
  EXPECT_STREQ(AircraftRego_Config, "D-K");

  // Keys are case-sensitive.
  EXPECT_TRUE(LoadLines("autozoom=1\r\n"));
  EXPECT_FALSE(AutoZoom_Config);
}

TEST_F(ProfileTest, BadLinesAreSkippedAndGoodOnesKept) {
  std::string content = kHead;
  content += "NoSuchKey=5\r\n";
  content += "garbage line without equals\r\n";
  content += std::string("\xff\xfe\x01=\x80\x81\r\n");
  content += "ClipAlt1=99999999999999999999\r\n";
  content += "ArrivalValue=70000\r\n";  // a short
  content += "SpeedUnits=-1\r\n";       // unsigned
  content += "PilotName1=\"\xc3\x28 bad\"\r\n";
  content += std::string("CompetitionID1=\"A\0B\"\r\n", 22);
  content += "AltMargin1=321\r\n";
  content += "AircraftType1=\"ASW 20\"\r\n";
  content += std::string(2000, 'x') + "\r\n";
  content += "WarnTime=42";  // no line end at the end of the file
  EXPECT_TRUE(LoadLines(content));
  EXPECT_EQ(AltWarningMargin, 321);
  EXPECT_STREQ(AircraftType_Config, "ASW 20");
  EXPECT_EQ(WarningTime, 42);
  EXPECT_EQ(ClipAltitude, 10000);
  EXPECT_EQ(ArrivalValue, 0);
  EXPECT_EQ(SpeedUnit_Config, 2u);
  EXPECT_STREQ(PilotName_Config, "ZEVARO PILOT");
  const std::string log = Log();
  EXPECT_NE(log.find("unknown key <NoSuchKey>"), std::string::npos);
  EXPECT_NE(log.find("out of range"), std::string::npos);
  EXPECT_NE(log.find("not valid UTF-8"), std::string::npos);
}

TEST_F(ProfileTest, ManyBadLinesDoNotFloodTheLog) {
  std::string content;
  for (int i = 0; i < 500; ++i) content += "bad line\r\n";
  content += "AltMargin1=5\r\n";
  EXPECT_TRUE(LoadLines(content));
  EXPECT_EQ(AltWarningMargin, 5);
  const std::string log = Log();
  size_t lines = 0;
  for (size_t p = 0; (p = log.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_LT(lines, 30u);
  EXPECT_NE(log.find("480 more lines"), std::string::npos);
}

TEST_F(ProfileTest, TextsAreCutToTheirCapacity) {
  const std::string longName(150, 'n');
  EXPECT_TRUE(LoadLines("PilotName1=\"" + longName + "\"\r\n"));
  EXPECT_EQ(std::strlen(PilotName_Config), sizeof(PilotName_Config) - 1);
  // A cut never splits a character.
  const std::string umlauts = std::string(48, 'a') + "\xc3\xa4\xc3\xa4";
  EXPECT_TRUE(LoadLines("AircraftType1=\"" + umlauts + "\"\r\n"));
  EXPECT_EQ(std::string(AircraftType_Config), std::string(48, 'a'));
}

TEST_F(ProfileTest, TextsThatWouldBreakTheFileAreRefused) {
  EXPECT_FALSE(ZVParseProfileString("PilotName1", "Jo\"\r\nAutoZoom=1"));
  EXPECT_STREQ(PilotName_Config, "ZEVARO PILOT");
  // Set past the table, the writer still keeps the file whole.
  std::strcpy(PilotName_Config, "Jo\"\r\nLiveTrackerport=1");
  ASSERT_TRUE(ZVPilotSave(dir.file("p.plt").c_str()));
  ZVProfileResetDefault();
  ASSERT_TRUE(ZVProfileLoad(dir.file("p.plt").c_str()));
  EXPECT_EQ(LiveTrackerport_Config, 80);
  EXPECT_STREQ(PilotName_Config, "Jo   LiveTrackerport=1");
  EXPECT_NE(Log().find("quote or line end in PilotName1 written as a blank"), std::string::npos);
}

TEST_F(ProfileTest, PortIndexOutsideThePortListChangesNothing) {
  std::strcpy(szPort[0], "/dev/ttyS1");
  EXPECT_TRUE(LoadLines("PortIndex=100000\r\nPort2Index=0\r\n"));
  EXPECT_STREQ(szPort[0], "/dev/ttyS1");
  // Index 0 is inside the list (the network ports are always in it).
  char first[MAX_PATH] = "";
  ASSERT_TRUE(ProfilePortName(0, first, sizeof first));
  EXPECT_STREQ(szPort[1], first);
}

TEST_F(ProfileTest, DeviceSlotsKeepTheirOwnValues) {
  for (int i = 0; i < NUMDEV; ++i) {
    std::snprintf(szIpAddress[i], sizeof szIpAddress[i], "10.0.0.%d", i + 1);
    dwIpPort[i] = 4350 + i;
    WriteDeviceSettings(i, ("DRV" + std::to_string(i)).c_str());
  }
  ASSERT_TRUE(ZVDeviceSave(dir.file("d.dvc").c_str()));
  Globals_Init();
  ZVProfileResetDefault();
  ASSERT_TRUE(ZVProfileLoad(dir.file("d.dvc").c_str()));
  for (int i = 0; i < NUMDEV; ++i) {
    EXPECT_EQ(std::string(szIpAddress[i]), "10.0.0." + std::to_string(i + 1));
    EXPECT_EQ(dwIpPort[i], 4350u + i);
    char name[DEVNAMESIZE + 1];
    ReadDeviceSettings(i, name);
    EXPECT_EQ(std::string(name), "DRV" + std::to_string(i));
  }
}

TEST(DeviceSettings, Accessors) {
  char name[DEVNAMESIZE + 1];
  dwDeviceName[2][0] = '\0';
  ReadDeviceSettings(2, name);
  EXPECT_STREQ(name, "DISABLED");
  ReadDeviceSettings(6, name);
  EXPECT_STREQ(name, "DISABLED");
  ReadDeviceSettings(-1, name);
  EXPECT_STREQ(name, "DISABLED");
  WriteDeviceSettings(7, "X");  // ignored

  std::strcpy(szPort[5], "TCPServer");
  dwSpeedIndex[5] = 7;
  dwBitIndex[5] = 1;
  char port[MAX_PATH];
  unsigned speed = 0, bits = 0;
  ReadPortSettings(9, port, &speed, &bits);
  EXPECT_STREQ(port, "TCPServer");
  EXPECT_EQ(speed, 7u);
  EXPECT_EQ(bits, 1u);
  ReadPortSettings(5, nullptr, nullptr, &bits);  // null outputs skipped
}

TEST(SetProfileVariable, ConvertsOnlyItsOwnKey) {
  int i = 5;
  SetProfileVariable("Other", "7", "Mine", &i);
  EXPECT_EQ(i, 5);
  SetProfileVariable("Mine", "7", "Mine", &i);
  EXPECT_EQ(i, 7);
  bool b = true;
  SetProfileVariable("Mine", "2", "Mine", &b);
  EXPECT_FALSE(b);
  unsigned short us = 0;
  SetProfileVariable("Mine", "x", "Mine", &us);
  EXPECT_EQ(us, 0);
  char text[4];
  SetProfileVariable("Mine", "abcdef", "Mine", text, sizeof text);
  EXPECT_STREQ(text, "abc");
}

// ---- the files byte for byte

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string Header(const char* first) {
  return Lines({first, "### THIS FILE IS ENCODED IN UTF8", "ZVVERSION=\"6.1s0\"",
                "PROFILEVERSION=2"});
}

TEST_F(ProfileTest, AircraftPilotAndDeviceFilesByteForByte) {
  ASSERT_TRUE(ZVAircraftSave(dir.file("a.acf").c_str()));
  EXPECT_EQ(ReadWholeFile(dir.file("a.acf")),
            Header("### ZEVARO AICRAFT PROFILE - DO NOT EDIT") +
                Lines({"AircraftCategory1=0", "PolarFile1=\"Default.plr\"", "SafteySpeed1=55556",
                       "Handicap1=100", "BallastSecsToEmpty1=120", "AircraftType1=\"CIRRUS-STD\"",
                       "AircraftRego1=\"D-1900\"", "CompetitionClass1=\"CLUB\"",
                       "CompetitionID1=\"ZV\"", ""}));

  std::strcpy(LiveTrackerpwd_Config, "secret");
  ASSERT_TRUE(ZVPilotSave(dir.file("p.plt").c_str()));
  EXPECT_EQ(ReadWholeFile(dir.file("p.plt")),
            Header("### ZEVARO PILOT PROFILE - DO NOT EDIT") +
                Lines({"PilotName1=\"ZEVARO PILOT\"", "LiveTrackerInterval=0",
                       "LiveTrackerRadar_config=0", "LiveTrackerStart_config=0",
                       "LiveTrackersrv=\"www.livetrack24.com\"", "LiveTrackerport=80",
                       "LiveTrackerusr=\"ZEVARO\"", "LiveTrackerpwd=\"\"", ""}));

  std::string device = Header("### ZEVARO DEVICE PROFILE - DO NOT EDIT");
  for (char c = 'A'; c <= 'F'; ++c) device += Lines({std::string("Device") + c + "=\"\""});
  for (int i = 1; i <= 6; ++i) device += Lines({"Port" + std::to_string(i) + "Name=\"\""});
  device += Lines({"SpeedIndex=2"});
  for (int i = 2; i <= 6; ++i) device += Lines({"Speed" + std::to_string(i) + "Index=2"});
  for (int i = 1; i <= 6; ++i) device += Lines({"Bit" + std::to_string(i) + "Index=0"});
  for (int i = 1; i <= 6; ++i) device += Lines({"IpAddress" + std::to_string(i) + "=\"\""});
  for (int i = 1; i <= 6; ++i) device += Lines({"IpPort" + std::to_string(i) + "=23"});
  for (int i = 1; i <= 6; ++i) device += Lines({"UseExtSound" + std::to_string(i) + "=0"});
  device += Lines({"UseGeoidSeparation=1", "PollingMode=0", "CheckSum1=1",
                   "AppInfoBoxModel=10000", ""});
  ASSERT_TRUE(ZVDeviceSave(dir.file("d.dvc").c_str()));
  EXPECT_EQ(ReadWholeFile(dir.file("d.dvc")), device);
}

// The key names of a system profile in the order they appear.
std::vector<std::string> KeysOf(const std::string& file) {
  std::vector<std::string> keys;
  size_t p = 0;
  while (p < file.size()) {
    const size_t end = file.find("\r\n", p);
    const std::string line = file.substr(p, end - p);
    p = end + 2;
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    keys.push_back(line.substr(0, eq));
  }
  return keys;
}

std::vector<std::string> SystemKeyOrder(bool saveRuntime) {
  std::vector<std::string> k;
  auto add = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) k.push_back(n);
  };
  auto range = [&](const std::string& pre, int from, int to, const std::string& post = "") {
    for (int i = from; i <= to; ++i) k.push_back(pre + std::to_string(i) + post);
  };
  add({"ZVVERSION", "PROFILEVERSION"});
  add({"AcknowledgementTime1", "AdditionalAirspaceFile", "AdditionalWPFile", "AirfieldFile",
       "AirspaceFile", "AirspaceFillType", "AirspaceOpacity", "AirspaceWarningDlgTimeout",
       "AirspaceWarningMapLabels", "AirspaceAckAllSame", "AirspaceWarningRepeatTime1",
       "AirspaceWarningVerticalMargin1", "AirspaceWarn", "AlarmMaxAltitude1", "AlarmMaxAltitude3",
       "AlarmMaxAltitude4", "AlarmTakeoffSafety", "AltMargin1", "AltitudeMode", "Alternate1b",
       "Alternate2b", "AltitudeUnits", "AppIndLandable1", "AppInverseInfoBox2", "ArrivalValue",
       "AutoAdvance", "AutoBacklight", "AutoForceFinalGlide", "AutoMcMode", "AutoMcStatus",
       "AutoOrientScale3", "AutoSoundVolume", "AutoWind", "AutoZoom", "AverEffTime1",
       "BarOpacity", "BestWarning", "BgMapColor", "Bugs", "CircleZoom", "ClipAlt1", "ConfBB0a"});
  range("ConfBB", 1, 9);
  add({"ConfBB0Auto"});
  range("ConfIP1", 1, 7);
  range("ConfIP2", 1, 4);
  range("ConfIP3", 1, 3);
  add({"CustomKeyModeAircraftIcon", "CustomKeyModeCenterScreen", "CustomKeyModeCenter",
       "CustomKeyModeLeftUpCorner", "CustomKeyModeLeft", "CustomKeyModeRightUpCorner",
       "CustomKeyModeRight", "CustomKeyTime"});
  range("CustomMenu", 1, 10, "a");
  add({"DebounceTimeout1", "DeclutterMode", "DisableAutoLogger", "DisplayText2", "DisplayUp",
       "DistanceUnits", "EnableFLARMDisplay1", "EnableNavBaroAltitude", "FAIFinishHeight",
       "FAISector", "FinalGlideTerrain", "FinishLine", "FinishMinHeight", "FinishRadius",
       "FontRenderer2", "FontMapWaypointB", "FontMapTopologyB", "FontInfopage1LB",
       "FontInfopage2LB", "FontBottomBarB", "FontOverlayBigB", "FontOverlayMediumB",
       "FontCustom1B", "FontVisualGlideB", "GlideBarMode", "GliderScreenPosition",
       "GpsAltitudeOffset1", "HideUnits", "HomeWaypoint1b"});
  range("Info", 0, 13);
  add({"InputFile", "IphoneGestures1", "ZVMaxLabels", "ZVTopoZoomCat05d", "ZVTopoZoomCat100a",
       "ZVTopoZoomCat10d", "ZVTopoZoomCat110a", "ZVTopoZoomCat20a", "ZVTopoZoomCat30a",
       "ZVTopoZoomCat40a", "ZVTopoZoomCat50a", "ZVTopoZoomCat60a", "ZVTopoZoomCat70a",
       "ZVTopoZoomCat80a", "ZVTopoZoomCat90a", "ZVVarioBar", "ZVVarioVal", "LanguageFile",
       "LatLonUnits", "LiftUnits", "LockSettingsInFlight", "LoggerShortName", "MapBox", "MapFile",
       "MenuTimeout", "NewMapDeclutter", "Orbiter", "OutlinedTp1", "OverColor", "OverlayClock",
       "UseTwoLines1", "OverlaySize", "PGAutoZoomThreshold1", "PGClimbZoom", "PGCruiseZoom",
       "PGOptimizeRoute", "GliderSymbol", "PressureHg", "SafetyAltitudeArrival1",
       "SafetyAltitudeMode", "SafetyAltitudeTerrain1", "SafetyMacCready", "Radius",
       "SaveRuntime", "Shading", "SnailTrail", "SnailScale", "SpeedUnits", "StartHeightRef",
       "StartLine", "StartMaxHeightMargin", "StartMaxHeight", "StartMaxSpeedMargin",
       "StartMaxSpeed", "StartRadius", "TaskSpeedUnits", "TeamcodeRefWaypoint1",
       "TerrainBrightness1", "TerrainContrast1", "TerrainFile", "TerrainRamp"});
  if (saveRuntime) add({"TerrainWhiteness"});
  add({"ThermalBar", "ThermalLocator", "TpFilter", "TrackBar", "TrailDrift", "UTCOffset",
       "UseUngestures", "UseTotalEnergy", "WarnTime", "WPFile", "WaypointsOutOfRange2",
       "WindCalcSpeed", "WindCalcTime"});
  for (int i = 0; i <= 17; ++i) {
    k.push_back("AirspaceMode" + std::to_string(i));
    k.push_back("Colour" + std::to_string(i));
  }
  add({"UseWindRose"});
  if (saveRuntime) {
    for (const char* m : {"Terrain", "Topology", "Airspace", "Lab", "Wpt", "OvrT", "OvrG"}) {
      range(std::string("Multimap") + m, 0, 4);
    }
    range("MultimapSizeY", 1, 4);
  }
  for (int i = 1; i <= 4; ++i) k.push_back("Multimap" + std::to_string(i) + "a");
  if (saveRuntime) range("MultimapNorthUp", 1, 4);
  add({"AirspacePermMod", "FlarmDirection"});
  if (saveRuntime) add({"DrawTask", "DrawFAI"});
  add({"GearMode", "GearAltitude", "FAI_28_45_Threshold", "FAI_OptimizerMode"});
  if (saveRuntime) add({"ActiveBottomBar"});
  add({"SonarWarning", "Overlay_TopLeft", "Overlay_TopMid", "Overlay_TopRight", "Overlay_TopDown",
       "Overlay_LeftTop", "Overlay_LeftMid", "Overlay_LeftBottom", "Overlay_LeftDown",
       "Overlay_RightTop", "Overlay_RightMid", "Overlay_RightBottom", "earth_model_wgs84",
       "AutoContrast"});
  return k;
}

TEST_F(ProfileTest, SystemFileLayoutAndKeyOrder) {
  for (bool saveRuntime : {false, true}) {
    SaveRuntime = saveRuntime;
    DisplayOrientation = 3;
    ASSERT_TRUE(ZVProfileSave(dir.file("s.prf").c_str()));
    const std::string file = ReadWholeFile(dir.file("s.prf"));
    EXPECT_EQ(file.substr(0, Header("### ZEVARO PROFILE - DO NOT EDIT").size()),
              Header("### ZEVARO PROFILE - DO NOT EDIT"));
    ASSERT_GE(file.size(), 5u);
    EXPECT_EQ(file.substr(file.size() - 5), "1\r\n\r\n") << "AutoContrast=1, then an empty line";
    EXPECT_EQ(KeysOf(file), SystemKeyOrder(saveRuntime));
    // Every LF has its CR.
    for (size_t p = file.find('\n'); p != std::string::npos; p = file.find('\n', p + 1)) {
      ASSERT_GT(p, 0u);
      EXPECT_EQ(file[p - 1], '\r');
    }
    for (const char* line : {"\r\nInfo0=1326913302\r\n", "\r\nBugs=100\r\n",
                             "\r\nWindCalcSpeed=27778\r\n", "\r\nWPFile=\"DEMO.cup\"\r\n",
                             "\r\nSafetyMacCready=5\r\n", "\r\nAutoOrientScale3=1000\r\n"}) {
      EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    EXPECT_NE(file.find(saveRuntime ? "\r\nDisplayUp=3\r\n" : "\r\nDisplayUp=2\r\n"),
              std::string::npos);
  }
}

// Every written key gets a value unlike its factory one; after a save, a
// reset and a load, each setting is back and a second save gives the same
// bytes.
TEST_F(ProfileTest, ResetSaveResetLoadGivesBackEverySetting) {
  size_t count;
  const ProfileKey* keys = ProfileKeyTable(&count);
  for (size_t i = 0; i < count; ++i) {
    const ProfileKey& k = keys[i];
    if (k.when == pwNever) continue;
    const int n = static_cast<int>(i);
    switch (k.type) {
      case ProfileType::Bool:
        *static_cast<bool*>(k.setting) = !*static_cast<bool*>(k.setting);
        break;
      case ProfileType::Int:
        *static_cast<int*>(k.setting) = 11 + n;
        break;
      case ProfileType::Short:
        *static_cast<short*>(k.setting) = static_cast<short>(11 + n);
        break;
      case ProfileType::UShort:
        *static_cast<unsigned short*>(k.setting) = static_cast<unsigned short>(1 + n);
        break;
      case ProfileType::UChar:
        *static_cast<unsigned char*>(k.setting) = static_cast<unsigned char>(1 + n % 200);
        break;
      case ProfileType::UInt:
        *static_cast<unsigned*>(k.setting) = 1000u + n;
        break;
      case ProfileType::Real:
        *static_cast<double*>(k.setting) = (20000 + n) / k.scale;
        break;
      case ProfileType::Text:
        std::snprintf(static_cast<char*>(k.setting), k.size, "v%d", n);
        break;
    }
  }
  ASSERT_TRUE(SaveRuntime);
  ASSERT_TRUE(ZVParseProfileString("LatLonUnits", "4"));
  DisplayOrientation = DisplayOrientation_Config;
  GlobalModelType = Appearance.InfoBoxModel;

  std::vector<std::vector<unsigned char>> before;
  for (size_t i = 0; i < count; ++i) {
    const auto* p = static_cast<const unsigned char*>(keys[i].setting);
    before.emplace_back(p, p + keys[i].size);
  }

  const std::string names[] = {dir.file("s.prf"), dir.file("a.acf"), dir.file("p.plt"),
                               dir.file("d.dvc")};
  auto saveAll = [&] {
    EXPECT_TRUE(ZVProfileSave(names[0].c_str()));
    EXPECT_TRUE(ZVAircraftSave(names[1].c_str()));
    EXPECT_TRUE(ZVPilotSave(names[2].c_str()));
    EXPECT_TRUE(ZVDeviceSave(names[3].c_str()));
    std::string all;
    for (const std::string& n : names) all += ReadWholeFile(n);
    return all;
  };
  const std::string first = saveAll();

  Globals_Init();
  ZVProfileResetDefault();
  for (const std::string& n : names) ASSERT_TRUE(ZVProfileLoad(n.c_str()));

  for (size_t i = 0; i < count; ++i) {
    const ProfileKey& k = keys[i];
    if (k.when == pwNever) continue;
    if (k.type == ProfileType::Text) {
      EXPECT_STREQ(static_cast<const char*>(k.setting),
                   reinterpret_cast<const char*>(before[i].data()))
          << k.name;
    } else {
      EXPECT_EQ(std::memcmp(k.setting, before[i].data(), k.size), 0) << k.name;
    }
  }
  DisplayOrientation = DisplayOrientation_Config;
  GlobalModelType = Appearance.InfoBoxModel;
  EXPECT_EQ(saveAll(), first);
}

TEST_F(ProfileTest, LiveTrackingPasswordIsKeptOutOfThePilotFile) {
  const std::string pilot = dir.file("Anna.plt");
  std::strcpy(LiveTrackerpwd_Config, "s3cr\xc3\xa9t");
  ASSERT_TRUE(ZVPilotSave(pilot.c_str()));
  EXPECT_EQ(ReadWholeFile(pilot).find("s3cr"), std::string::npos);
  const std::string store = ReadWholeFile(dir.file("secrets"));
  EXPECT_EQ(store.find("s3cr"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(dir.file("secrets").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "s3cr\xc3\xa9t");

  // Another pilot file has its own entry.
  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVPilotSave(dir.file("Bert.plt").c_str()));
  std::strcpy(LiveTrackerpwd_Config, "x");
  ASSERT_TRUE(ZVProfileLoad(dir.file("Bert.plt").c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "");
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "s3cr\xc3\xa9t");
}

TEST_F(ProfileTest, PlainPasswordOfAnOlderFileMovesToTheStore) {
  const std::string pilot = dir.file("old.plt");
  WriteWholeFile(pilot, "PilotName1=\"Old\"\r\nLiveTrackerpwd=\"plain\"\r\n");
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "plain");
  ASSERT_TRUE(ZVPilotSave(pilot.c_str()));
  EXPECT_EQ(ReadWholeFile(pilot).find("plain"), std::string::npos);
  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "plain");
}

TEST_F(ProfileTest, FailedWritesAreReportedAndKeepTheOldFile) {
  EXPECT_FALSE(ZVProfileSave(""));
  EXPECT_FALSE(ZVProfileSave(dir.file("missing/folder/x.prf").c_str()));
  EXPECT_FALSE(ZVAircraftSave(dir.file("missing/x.acf").c_str()));
  EXPECT_NE(Log().find("SaveProfile <"), std::string::npos);
  EXPECT_NE(Log().find("......  AircraftSaveProfile <"), std::string::npos);

  // A folder in place of the file: the rename fails, nothing is left behind.
  ASSERT_EQ(mkdir(dir.file("blocked.prf").c_str(), 0755), 0);
  EXPECT_FALSE(ZVProfileSave(dir.file("blocked.prf").c_str()));
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("blocked.prf.", 0) == 0) ++leftovers;
  }
  EXPECT_EQ(leftovers, 0);

  EXPECT_FALSE(ZVProfileLoad(""));
  EXPECT_FALSE(ZVProfileLoad(dir.file("none.prf").c_str()));
  EXPECT_NE(Log().find(".... LoadProfile <"), std::string::npos);
}

}  // namespace
