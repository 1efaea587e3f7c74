// The configuration dialog's system pages: filled at opening, read back
// at closing.
#include "dialogs/dlgConfigurationParts.h"

#include <cmath>
#include <cstdio>

#include "calc/AltitudeAlarms.h"
#include "calc/LDRotary.h"
#include "calc/PassRequests.h"
#include "calc/task/PGTask.h"
#include "core/CheckSet.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "draw/DataOptions.h"
#include "draw/InfoBoxes.h"
#include "draw/MapWindow.h"

namespace config {

// ---- opening: the system pages

void FillSystemPages() {
  // The plain keys; what follows are the fields with behaviour of their own.
  FillKeyFields();

  // Page 0: files.
  FillFile("prpMapFile", "_Maps", {"*.zvm", "*.orm"}, szMapFile, true);
  FillFile("prpTerrainFile", "_Maps", {"*.dem"}, szTerrainFile);
  // Both waypoint pickers offer the same five patterns, since either file may be of any of these
  // forms.
  FillFile("prpWaypointFile", "_Waypoints", {"*.dat", "*.orw", "*.cup", "*.wpt", "*.aip"}, szWaypointFile);
  FillFile("prpAdditionalWaypointFile", "_Waypoints", {"*.dat", "*.orw", "*.cup", "*.wpt", "*.aip"},
           szAdditionalWaypointFile);
  FillFile("prpAirspaceFile", "_Airspaces", {"*.txt", "*.aip"}, szAirspaceFile);
  FillFile("prpAdditionalAirspaceFile", "_Airspaces", {"*.txt", "*.aip"}, szAdditionalAirspaceFile);
  FillFile("prpAirfieldFile", "_Waypoints", {"*.txt"}, szAirfieldFile);
  FillChoice("prpWaypointsOutOfRange", {"_@M100_", "_@M350_", "_@M269_"}, WaypointsOutOfRange);
  // An empty setting is shown as ENGLISH.LNG if that file is there. The setting itself stays empty
  // unless the pilot picks another entry, since ReadFile looks at changed fields only.
  FillFile("prpLanguageFile", "_Language", {"*.LNG"}, szLanguageFile[0] != '\0' ? szLanguageFile : "ENGLISH.LNG");
  ShowWindowControl(wf, "cmdZVMapOpen", false);

  // Page 1: airspace.
  if (ZVSurface::AlphaBlendSupported())
    FillChoice("prpAirspaceFillType", {"_@M941_", "_@M943_", "_@M946_"}, MapWindow::AirspaceFillType);
  else
    FillChoice("prpAirspaceFillType", {"_@M941_"}, MapWindow::AirspaceFillType);
  // The division cuts down to whole tens, so an opacity of 45 shows "40 %". It remains 45 as long
  // as the pilot leaves the field alone.
  FillPercentChoice("prpAirspaceOpacity", 11, 10, MapWindow::AirspaceOpacity / 10);
  FillChoice("prpAspPermDisable", {"_@M968_", "_@M969_"}, AspPermanentChanged);
  UpdateAirspaceVisibility();

  // Page 2: display.
  FillChoice("prpOrientation", {"_@M737_", "_@M483_", "_@M482_", "_@M682_", "_@M484_", "_@M481_"},
             DisplayOrientation_Config);
  FillBool("prpAutoZoom", AutoZoom_Config);
  FillChoice21("prpSnailScale", SnailScale);
  // CircleZoom without an argument reads the state; with one, as at closing, it sets it.
  FillBool("prpCirclingZoom", MapWindow::zoom.CircleZoom());

  // Page 3: terrain.
  FillBool("prpAutoContrast", AutoContrast);
  FillNumber("prpTerrainContrast", ShownContrast(TerrainContrast));
  FillNumber("prpTerrainBrightness", ShownContrast(TerrainBrightness));
  // Under automatic contrast both numbers are still shown but cannot be edited.
  for (const char* name : {"prpTerrainContrast", "prpTerrainBrightness"})
    if (WndProperty* p = Prop(name)) p->SetReadOnly(AutoContrast);

  // Page 4: final glide.
  FillNumber("prpWindCalcSpeed", std::lround(SPEEDMODIFY * WindCalcSpeed), Units::GetHorizontalSpeedName());
  FillBool("prpAutoMcStatus", AutoMacCready_Config);
  FillChoice("prpAverEffTime",
             {"_@M1775_", "_@M1776_", "_@M1777_", "_@M17_", "_@M30_", "_@M1778_", "_@M35_", "_@M39_", "_@M23_",
              "_@M29_"},
             AverEffTime);

  // Page 5: safety.
  FillNumber("prpBugs", BUGS_Config * 100);

  // Page 6: units and time.
  // The positions are those Units::NotifyUnitChanged reads (statute,
  // nautical, metric), and a stored value it takes as another shows the
  // unit it gives. A distance unit is no speed.
  auto metric = [](unsigned setting) { return setting <= 1 ? static_cast<int>(setting) : 2; };
  // The lambda passes 0 and 1 through and turns anything higher into 2, the last entry. A stored 3
  // thus shows entry 2, and is still 3 after closing if the pilot did not touch the field.
  FillChoice("prpUnitsSpeed", {"_@M667_", "_@M455_", "_@M436_"}, metric(SpeedUnit_Config));
  FillChoice("prpUnitsDistance", {"_@M656_", "_@M658_", "_@M659_"}, metric(DistanceUnit_Config));
  // Only 0 and 2 keep their own entries; each other stored value shows "m/s", position 1.
  FillChoice("prpUnitsLift", {"knots", "m/s", "ft/min"},
             LiftUnit_Config == 0 || LiftUnit_Config == 2 ? static_cast<int>(LiftUnit_Config) : 1);
  // Any stored value but 0 shows "meters".
  FillChoice("prpUnitsAltitude", {"feet", "meters"}, AltitudeUnit_Config == 0 ? 0 : 1);
  FillChoice("prpUnitsTaskSpeed", {"_@M667_", "_@M455_", "_@M436_"}, metric(TaskSpeedUnit_Config));
  FillChoice("prpUnitsLatLon", {"DDMMSS", "DDMMSS.ss", "DDMM.mmm", "DD.dddd", "UTM"},
             static_cast<int>(Units::CoordinateFormat));
  // The offset is stored in seconds and shown in hours, rounded to quarters: 20700 is 23 quarters
  // and shows 5.75.
  FillNumber("prpUTCOffset", std::lround(UTCOffset / 900.0) * 0.25);
  SetLocalTime();
  // The flag becomes position 0 or 1, and ReadChoiceBool turns the position back into the flag.
  FillChoice("prpEarthModel", {"FAI Sphere", "WGS84 Ellipsoid"}, earth_model_wgs84 ? 1 : 0);

  // Page 7: interface.
  FillNumber("prpMenuTimeout", MenuTimeout_Config / 2);

  // Page 8: appearance.
  FillNumber("prpGliderScreenPosition", MapWindow::GliderScreenPosition);
  FillChoice("prpOverColor",
             {"_@M816_", "_@M144_", "_@M218_", "_@M825_", "_@M331_", "_@M505_", "_@M209_", "_@M417_", "_@M332_",
              "_@M215_", "_@M216_", "_@M92_", "_@M391_", "_@M522_"},
             OverColor);
  FillChoice("prpTpFilter", {"_@M473_", "_@M80_", "_@M211_"}, TpFilter);
  FillBool("prpHideUnits", HideUnits);
  if (ZVSurface::AlphaBlendSupported()) {
    // 21 steps of 5 run from "0 %" to "100 %"; an opacity of 65 selects position 13.
    FillPercentChoice("prpBarOpacity", 21, 5, BarOpacity / 5);
  } else {
    // Without alpha blending the field shows position 20, "100 %", whatever is stored. Being
    // read-only it stays as filled, so BarOpacity keeps its stored value for a display that can
    // blend.
    FillPercentChoice("prpBarOpacity", 21, 5, 20);
    if (WndProperty* p = Prop("prpBarOpacity")) p->SetReadOnly(true);
  }

  // Page 9: fonts.
  FillChoice21("prpOverlayTarget", FontOverlayMedium);
  FillChoice21("prpOverlayValues", FontOverlayBig);
  FillChoice21("prpFontMapWaypoint", FontMapWaypoint);
  FillChoice21("prpFontMapTopology", FontMapTopology);
  FillChoice21("prpFontInfopage1L", FontInfopage1L);
  FillChoice21("prpFontBottomBar", FontBottomBar);
  FillChoice21("prpFontVisualGlide", FontVisualGlide);
  FillBool("prpUseTwoLines", UseTwoLines);
  if (WndProperty* p = Prop("prpUseTwoLines")) p->SetReadOnly(ScreenLandscape);

  // Page 10: instruments.
  if (WndProperty* p = Prop("prpZVVarioBar"); p != nullptr && p->GetDataField() != nullptr) {
    DataField* f = p->GetDataField();
    static const unsigned kinds[4] = {782, 780, 783, 781};
    // Position 0 is this entry, 1 to 4 are the four kinds, and 5 to 8 are the same kinds again
    // with token 953 in front. ZVVarioBar is stored as this position: 6 shows token 953 followed
    // by token 780. Changing the order of kinds would change the meaning of stored settings.
    f->addEnumText(MsgToken(239));
    for (unsigned t : kinds) f->addEnumText(MsgToken(t));
    for (unsigned t : kinds) {
      char text[128];
      std::snprintf(text, sizeof text, "%s %s", MsgToken(953), MsgToken(t));
      f->addEnumText(text);
    }
    f->Set(ZVVarioBar);
    p->RefreshDisplay();
  }

  // Page 11: task defaults.
  FillNumber("prpTaskStartRadius", ShownRadius(StartRadius), Units::GetDistanceName());
  // The shown radius is rounded to 0.05 of the distance unit, so it may differ from the setting;
  // the read-back therefore skips a radius that was not touched.
  FillNumber("prpTaskSectorRadius", ShownRadius(SectorRadius), Units::GetDistanceName());
  FillNumber("prpTaskFinishRadius", ShownRadius(FinishRadius), Units::GetDistanceName());

  // Page 12: alarms.
  FillNumber("prpAlarmMaxAltitude1", ShownMillis(AlarmMaxAltitude1), Units::GetAltitudeName());
  // ShownMillis converts from thousandths of a metre to whole altitude units; StoredMillis
  // converts back at closing.
  FillNumber("prpAlarmMaxAltitude2", ShownMillis(AlarmMaxAltitude2), Units::GetAltitudeName());
  FillNumber("prpAlarmMaxAltitude3", ShownMillis(AlarmMaxAltitude3), Units::GetAltitudeName());
  if (DataField* f = Field("prpAlarmGearWarning")) OnGearWarningModeChange(f, DataField::daPut);

  // Pages 13 to 16: info boxes.
  FillInfoBoxes();

  // Page 17: logger.
  FillBool("prpDisableAutoLogger", !DisableAutoLogger);

  // Page 19: specials.
  ShowWindowControl(wf, "prpSetSystemTimeFromGPS", false);
  ShowWindowControl(wf, "prpAutoBacklight", false);
  ShowWindowControl(wf, "prpAutoSoundVolume", false);
  ShowWindowControl(wf, "prpAndroidScreenOrientation", false);
  ShowWindowControl(wf, "prpFontRenderer", false);
  FillBool("prpEngineeringMenu", EngineeringMenu);

  // Page 20: paraglider specials.
  if (WndProperty* p = Prop("prpPGClimbZoom"); p != nullptr && p->GetDataField() != nullptr) {
    for (int i = 0; i <= 5; ++i) {
      // The text starts out empty and an entry is added whatever the call returns, so position i
      // remains scale i.
      char text[32] = "";
      MapWindow::Zoom::GetPgClimbInitMapScaleText(i, text, sizeof text);
      p->GetDataField()->addEnumText(text);
    }
    p->GetDataField()->Set(PGClimbZoom);
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpPGCruiseZoom"); p != nullptr && p->GetDataField() != nullptr) {
    for (int i = 0; i <= 14; ++i) {
      char text[32] = "";
      // A scale without a text of its own shows its number, so the list keeps all 15 positions and
      // PGCruiseZoom still selects the right one.
      if (!MapWindow::Zoom::GetPgCruiseInitMapScaleText(i, text, sizeof text)) std::snprintf(text, sizeof text, "%d", i);
      p->GetDataField()->addEnumText(text);
    }
    p->GetDataField()->Set(PGCruiseZoom);
    p->RefreshDisplay();
  }
  FillBool("prpPGOptimizeRoute", PGOptimizeRoute_Config);

  // Page 21: engineering.
  FillFile("prpInputFile", "_Configuration", {"*.ori"}, szInputFile);
}

// ---- closing: the system pages

void ReadSystemPages(bool& unitschanged) {
  // The plain keys are converted back through the current unit factors, so this has to run before
  // any new units are put into effect. The unit choices further down only store their settings and
  // tell the caller through unitschanged.
  ReadKeyFields();

  // Page 0.
  if (ReadFile("prpMapFile", szMapFile)) MAPFILECHANGED = true;
  if (ReadFile("prpTerrainFile", szTerrainFile)) TERRAINFILECHANGED = true;
  if (ReadFile("prpWaypointFile", szWaypointFile)) WAYPOINTFILECHANGED = true;
  // Both waypoint files raise the same flag, as do the two airspace files below: one changed file
  // is enough.
  if (ReadFile("prpAdditionalWaypointFile", szAdditionalWaypointFile)) WAYPOINTFILECHANGED = true;
  if (ReadFile("prpAirspaceFile", szAirspaceFile)) AIRSPACEFILECHANGED = true;
  if (ReadFile("prpAdditionalAirspaceFile", szAdditionalAirspaceFile)) AIRSPACEFILECHANGED = true;
  if (ReadFile("prpAirfieldFile", szAirfieldFile)) AIRFIELDFILECHANGED = true;
  // This choice raises the waypoint file flag too, although neither file name changed.
  if (ReadChoice("prpWaypointsOutOfRange", WaypointsOutOfRange)) WAYPOINTFILECHANGED = true;
  if (ReadFile("prpLanguageFile", szLanguageFile)) requirerestart = true;

  // Page 1.
  ReadChoice("prpAirspaceFillType", MapWindow::AirspaceFillType);
  if (DataField* f = Changed("prpAirspaceOpacity")) {
    // The position becomes a percentage again: 7 gives 70. The list ends at 100, so the value fits
    // the unsigned char.
    const int v = f->GetAsInteger() * 10;
    if (v != MapWindow::AirspaceOpacity) MapWindow::AirspaceOpacity = static_cast<unsigned char>(v);
  }

  // Page 2.
  if (ReadChoice("prpOrientation", DisplayOrientation_Config)) {
    // The configured orientation and the one in use are separate variables; without this copy the
    // choice would be stored but not yet in use.
    DisplayOrientation = DisplayOrientation_Config;
    MapWindow::SetAutoOrientation(true);
  }
  if (ReadBool("prpAutoZoom", AutoZoom_Config)) {
    // ReadBool has changed only the configured flag; the running zoom is told separately and then
    // switches its mode.
    MapWindow::zoom.AutoZoom(AutoZoom_Config);
    MapWindow::zoom.SwitchMode();
  }
  if (ReadChoice("prpSnailScale", SnailScale)) snailchanged = true;
  // The circling zoom is reached through functions, so there is no variable to hand to ReadBool.
  // The same two tests, touched and different, are made by hand.
  if (DataField* f = Changed("prpCirclingZoom"); f != nullptr && f->GetAsBoolean() != MapWindow::zoom.CircleZoom()) {
    MapWindow::zoom.CircleZoom(f->GetAsBoolean());
    MapWindow::zoom.SwitchMode();
  }

  // Page 3.
  // The comparison truncates where the display rounds.
  if (Touched("prpTerrainContrast")) {
    const long v = std::lround(Value("prpTerrainContrast"));
    // Turns percent back into the 0 to 255 scale: 50 gives 127.5, is stored as 128 and shows as 50
    // again. Dividing by 100.0 keeps the fraction for the rounding.
    if (v != TerrainContrast * 100 / 255) TerrainContrast = static_cast<short>(std::lround(v * 255 / 100.0));
  }
  if (Touched("prpTerrainBrightness")) {
    const long v = std::lround(Value("prpTerrainBrightness"));
    if (v != TerrainBrightness * 100 / 255) TerrainBrightness = static_cast<short>(std::lround(v * 255 / 100.0));
  }

  // Page 4.
  // A real division: a whole-number one would cut 27.778 m/s to 27.
  if (Touched("prpWindCalcSpeed"))
    WindCalcSpeed = std::lround(Value("prpWindCalcSpeed") / SPEEDMODIFY * 1000) / 1000.0;
  if (ReadBool("prpAutoMcStatus", AutoMacCready_Config)) {
    // Through the pass requests: a pass running now would write its copy
    // of the record back over a plain assignment.
    const bool value = AutoMacCready_Config;
    // The lambda holds its own copy of the flag, so the request carries the value chosen now,
    // whatever the setting is when it runs.
    PostDerivedRequest([value](DERIVED_INFO& d) { d.AutoMacCready = value; });
  }
  if (ReadChoice("prpAverEffTime", AverEffTime)) ZVSW_ResetLDRotary = true;

  // Page 5.
  if (Touched("prpBugs")) {
    // The field shows percent while the setting is a fraction: 7 becomes 0.07.
    const double v = Value("prpBugs") / 100;
    // A tolerance is needed here because multiplying by 100 and dividing again may not return the
    // exact same double; a plain comparison could ask for a restart over the last bit.
    if (Differs(v, BUGS_Config)) {
      BUGS_Config = v;
      CheckSetBugs(v);
      requirerestart = true;
    }
  }

  // Page 6: the new factors apply once everything is read back.
  unitschanged |= ReadChoice("prpUnitsSpeed", SpeedUnit_Config);
  // The operator |= evaluates its right side even when the flag is already true, so every unit
  // choice is stored. A true value the caller passed in also survives. Writing this with || would
  // skip the reads after the first change.
  unitschanged |= ReadChoice("prpUnitsDistance", DistanceUnit_Config);
  unitschanged |= ReadChoice("prpUnitsLift", LiftUnit_Config);
  unitschanged |= ReadChoice("prpUnitsAltitude", AltitudeUnit_Config);
  unitschanged |= ReadChoice("prpUnitsTaskSpeed", TaskSpeedUnit_Config);
  // The coordinate format has no conversion factor, so it takes effect at once and does not raise
  // unitschanged.
  ReadChoice("prpUnitsLatLon", Units::CoordinateFormat);
  if (Touched("prpUTCOffset")) {
    // Hours become seconds: 5.75 gives 20700. Rounding comes after the multiplication, so quarter
    // hours are kept.
    const int v = static_cast<int>(std::lround(Value("prpUTCOffset") * 3600));
    if (v != UTCOffset || utcchanged) UTCOffset = v;
  }
  if (ReadChoiceBool("prpEarthModel", earth_model_wgs84)) requirerestart = true;

  // Page 7.
  if (Touched("prpMenuTimeout")) {
    // The field shows half the stored number, so an entry of 15 is stored as 30. The rounding is
    // done before doubling, so only even numbers are stored.
    const int v = static_cast<int>(std::lround(Value("prpMenuTimeout"))) * 2;
    if (v != MenuTimeout_Config) MenuTimeout_Config = v;
  }

  // Page 8.
  if (Touched("prpGliderScreenPosition")) {
    const int v = static_cast<int>(std::lround(Value("prpGliderScreenPosition")));
    if (v != MapWindow::GliderScreenPosition) {
      // The position is held in two variables, and both must be set or they would disagree until
      // something else aligns them.
      MapWindow::GliderScreenPosition = v;
      MapWindow::GliderScreenPositionY = v;
    }
  }
  // OverColor is only the position in the list; the colour derived from it has to be set anew.
  if (ReadChoice("prpOverColor", OverColor)) SetOverColorRef();
  if (ReadChoice("prpTpFilter", TpFilter)) LastDoRangeWaypointListTime = 0;
  if (ReadBool("prpHideUnits", HideUnits)) {
    Reset_Single_DoInits(MDI_DRAWBOTTOMBAR);
    Reset_Single_DoInits(MDI_DRAWFLIGHTMODE);
  }
  if (DataField* f = Changed("prpBarOpacity")) {
    // The position times 5 is the percentage: 13 gives 65.
    const short v = static_cast<short>(f->GetAsInteger() * 5);
    if (v != BarOpacity) BarOpacity = v;
  }

  // Page 9.
  for (auto [name, setting] : {std::pair<const char*, short*>{"prpOverlayTarget", &FontOverlayMedium},
                               {"prpOverlayValues", &FontOverlayBig},
                               {"prpFontMapWaypoint", &FontMapWaypoint},
                               {"prpFontMapTopology", &FontMapTopology},
                               {"prpFontInfopage1L", &FontInfopage1L},
                               {"prpFontBottomBar", &FontBottomBar},
                               {"prpFontVisualGlide", &FontVisualGlide}}) {
    // Each setting is written through its pointer, and the loop goes on after a change, so all
    // seven are stored while one flag reports them together.
    if (ReadChoice(name, *setting)) fontschanged = true;
  }
  if (ReadBool("prpUseTwoLines", UseTwoLines)) Reset_Single_DoInits(MDI_DRAWNEAREST);

  // Page 10.
  if (ReadChoice("prpZVVarioBar", ZVVarioBar)) Reset_Single_DoInits(MDI_DRAWVARIO);

  // Page 11.
  for (auto [name, setting] : {std::pair<const char*, double*>{"prpTaskStartRadius", &StartRadius},
                               {"prpTaskSectorRadius", &SectorRadius},
                               {"prpTaskFinishRadius", &FinishRadius}}) {
    // An untouched radius must be skipped: a setting of 3020 shown as 3.0 would otherwise come
    // back as 3000 and mark the task as changed.
    if (!Touched(name)) continue;
    // Back to whole metres: with a factor of 0.001, 3.05 gives 3050.
    const long v = std::lround(Value(name) / DISTANCEMODIFY);
    // The setting is a double and is cut to whole metres for the comparison, so a stored fraction
    // of a metre alone counts as no change.
    if (v != static_cast<long>(*setting)) {
      *setting = v;
      taskchanged = true;
    }
  }

  // Page 12.
  unsigned* alarms[3] = {&AlarmMaxAltitude1, &AlarmMaxAltitude2, &AlarmMaxAltitude3};
  for (int i = 0; i < 3; ++i) {
    char name[32];
    // The controls are numbered from 1 and the arrays from 0, so index 0 belongs to
    // "prpAlarmMaxAltitude1".
    std::snprintf(name, sizeof name, "prpAlarmMaxAltitude%d", i + 1);
    if (!Touched(name)) continue;
    const long v = StoredMillis(Value(name));
    // The comparison is signed and comes before the clamp below, which turns a negative entry into
    // 0; cast directly to unsigned it would become a huge altitude.
    if (v == static_cast<long>(*alarms[i])) continue;
    *alarms[i] = static_cast<unsigned>(v < 0 ? 0 : v);
    // A new altitude starts with no triggers counted, so those of the old altitude do not weigh on
    // it.
    ZValarms[i].triggerscount = 0;
    // The alarm compares in whole metres, cut and not rounded: 304800 gives 304. This copy must
    // follow the setting, as the alarm holds its own.
    ZValarms[i].triggervalue = static_cast<int>(*alarms[i] / 1000);
  }

  // Page 17.
  if (DataField* f = Changed("prpDisableAutoLogger"); f != nullptr && f->GetAsBoolean() == DisableAutoLogger)
    DisableAutoLogger = !f->GetAsBoolean();

  // Page 19.

  // Page 20.
  if (ReadChoice("prpPGClimbZoom", PGClimbZoom)) {
    // The zoom is reset only after ReadChoice has stored the new scale.
    MapWindow::zoom.Reset();
    requirerestart = true;
  }
  if (ReadChoice("prpPGCruiseZoom", PGCruiseZoom)) {
    MapWindow::zoom.Reset();
    requirerestart = true;
  }
  if (ReadBool("prpPGOptimizeRoute", PGOptimizeRoute_Config)) {
    // The configured flag is copied to the one in use, so this choice needs no restart, unlike the
    // two zoom choices above.
    PGOptimizeRoute = PGOptimizeRoute_Config;
    // Only switching the optimisation on for a paraglider sets AATEnabled; switching it off leaves
    // AATEnabled as it is.
    if (AircraftCategory == umParaglider && PGOptimizeRoute) AATEnabled = true;
    // The optimised target positions belong to the former choice, so they are cleared whether it
    // was switched on or off.
    ClearOptimizedTargetPos();
  }

  // Page 21.
  if (ReadFile("prpInputFile", szInputFile)) requirerestart = true;
}

}  // namespace config
