/*
 * Maps the names in profile files to the program's settings through one table, whose rows give a
 * key's type, address, size, file group, hooks and, for many, a factory value and a dialog field.
 * ProfileKeyTable hands out the whole table and FindProfileKey one row by name. Read hooks work on
 * the value already placed in the row's setting and return false to refuse it; write hooks return
 * the address of the value to store instead of the setting. The path of the file being loaded is
 * set beforehand, because the password hook asks its store by that path.
 */
#include "core/ProfileKeys.h"

#include <cstring>

#include "calc/GlidePolar.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/PasswordStore.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/SettingRows.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Sideview.h"
#include "draw/Multimap.h"

namespace {

// Path of the profile being read, null when there is none. Only the pointer is kept, not the
// characters. ReadLiveTrackerPassword is the one hook that uses it, and it is shared state because
// a hook is given nothing but its row. Being one plain variable, it serves one load at a time.
const char* loadingFile = nullptr;

// Older files give slots 1 and 2 their port by its place in the port list.
unsigned portIndexScratch[2];

// ---- hooks of the special keys

bool ReadAcknowledgementTime(const ProfileKey&) {
  // Raises a stored time to its floor: 3 becomes 10, and so does 0 or a negative number, while 10
  // and the factory value 1800 pass unchanged. There is no upper limit.
  if (AcknowledgementTime < 10) AcknowledgementTime = 10;
  // A value out of range is corrected rather than refused, so this hook has no false case. The
  // hooks for the UTC offset, the wind speed and the safety speed follow the same pattern.
  return true;
}

// Turns an offset counted forward round the clock into a signed one. The row has no write hook, so
// it is the corrected number in UTCOffset that a later save finds, not the one the old file held.
bool ReadUTCOffset(const ProfileKey&) {
  // 43200 is half a day and 86400 a whole day in seconds. A stored 82800, 23 hours forward,
  // becomes -3600, one hour behind. 43200 itself stays because the test is strict, and a negative
  // offset passes through, so reading the corrected -3600 again changes nothing.
  if (UTCOffset > 43200) UTCOffset -= 86400;
  return true;
}

// The replacement 27.778 is also the factory value in the WindCalcSpeed row. If one of the two
// changes, the other has to follow, or a profile with a value that is too low and a fresh profile
// would end up with different speeds.
bool ReadWindCalcSpeed(const ProfileKey&) {
  // A stored 1.9 turns into 27.778, while 2 and anything above it stay as they are. Zero and
  // negative values fall under the same test.
  if (WindCalcSpeed < 2) WindCalcSpeed = 27.778;
  return true;
}

// The row has no factory value, because ZVSetFactorySettings takes the speed from the defaults of
// the glider category instead. The 50 used here is a separate fallback for a stored value that is
// too low, and it does not look at AircraftCategory.
bool ReadSafetySpeed(const ProfileKey&) {
  // 7.9 becomes 50 and 8 stays. The value jumps to the fallback and not to the nearest allowed
  // one, unlike the acknowledgement time, which is only raised to its own limit.
  if (SAFTEYSPEED < 8) SAFTEYSPEED = 50;
  return true;
}

// The row stores straight into zoom._circleZoom, which the zoom object cannot notice by itself, so
// the hook calls SwitchMode to let it act on the new flag. ZVProfileResetDefault and
// ZVProfileInitRuntime make the same call after they have changed zoom settings.
bool ReadCircleZoom(const ProfileKey&) {
  MapWindow::zoom.SwitchMode();
  return true;
}

// A stored HideUnits has to win over the default that depends on the screen. When the factory
// settings are applied while ScreenSize is still 0, that default is left pending for
// ZVApplyScreenSizeDefaults to fill in later. Clearing the pending mark here makes the later call
// return at once, so the value from the profile stays.
bool ReadHideUnits(const ProfileKey&) {
  // Without this call, a profile that holds HideUnits as off and is read while ScreenSize is 0
  // would see it switched on again as soon as the class came out as 1, 3 or 8.
  ZVHideUnitsLoaded();
  return true;
}

// A file name is kept relative to its folder: stored paths lose the old
// "%LOCAL_PATH%" marker and the folder itself. What remains must stay inside
// the folder, whoever wrote the profile.
bool ReadFileName(const ProfileKey& key, const char* folder, int folderTimes) {
  // The cast is right only for a row of type Text, whose setting is a char array. The name is
  // edited in place in that array, so the shortened form is also what a save finds there, and an
  // old long path does not return to the file.
  char* name = static_cast<char*>(key.setting);
  // The marker stands at the very front of an old path, with the folder behind it, so it has to go
  // first. The other way round the folder would not yet be a prefix, and it would stay in the
  // name.
  RemoveFilePathPrefix("%LOCAL_PATH%", name);
  // One pass is for one leading copy of the folder, so a count of 2 copes with a path in which the
  // folder was put in front twice.
  for (int i = 0; i < folderTimes; ++i) RemoveFilePathPrefix(folder, name);
  // An empty name is accepted without asking IsSafeDataFileName, so a profile can leave a file
  // unset. The check has to come after the prefixes are gone: what counts is the name that is kept
  // and later joined to the folder, not the longer path that the file held.
  if (*name == '\0' || IsSafeDataFileName(name)) return true;
  // The log shows the name as it stands after the prefixes were removed, together with its key, so
  // the entry can be found again in the profile even though the texts may differ at the front.
  ProfileLog("... Profile: file name <%s> of %s leaves its folder, refused", name, key.name);
  // False reports the refusal and nothing more. The hook neither empties the setting nor puts an
  // earlier name back, and the refused text is still in the buffer at this point, so whoever calls
  // the hook must not go on with the setting as it is.
  return false;
}

// Serves both AirspaceFile and AdditionalAirspaceFile. A hook receives only its row, so these
// one-line functions are the place where a key gets its folder and its number of passes; a file
// key with a new folder needs another one of them.
bool ReadAirspaceFileName(const ProfileKey& key) { return ReadFileName(key, "_Airspaces", 1); }
// The hook of three rows: WPFile, AdditionalWPFile and AirfieldFile. The airfield notes are kept
// relative to the waypoint folder as well, so a change of folder here touches them too.
bool ReadWaypointFileName(const ProfileKey& key) { return ReadFileName(key, "_Waypoints", 1); }
// InputFile is the one row with this hook, and its name is kept relative to the configuration
// folder.
bool ReadInputFileName(const ProfileKey& key) { return ReadFileName(key, "_Configuration", 1); }
// Uses two passes, like the polar file. With a single one, a name stored with the folder twice
// would keep one copy in front, and that copy would become part of the name joined to the folder
// later.
bool ReadLanguageFileName(const ProfileKey& key) { return ReadFileName(key, "_Language", 2); }
// MapFile and TerrainFile share this hook, so the terrain file too is kept relative to the map
// folder.
bool ReadMapFileName(const ProfileKey& key) { return ReadFileName(key, "_Maps", 1); }
// The row belongs to the aircraft group and carries no factory name. ZVSetFactorySettings copies
// one from the category defaults straight into szPolarFile, and that copy does not pass through
// this hook, so a default has to be a bare file name from the start.
bool ReadPolarFileName(const ProfileKey& key) { return ReadFileName(key, "_Polars", 2); }

// A plain password of an older file is used as it is (and moves to the store
// at the next save); an empty one comes from the store.
bool ReadLiveTrackerPassword(const ProfileKey&) {
  // The store is asked only when two things hold: the buffer is empty after the read, and a file
  // is being loaded, since the store finds its entry by the profile's path. A password that the
  // file itself supplied is therefore not replaced by the one in the store.
  if (LiveTrackerpwd_Config[0] == '\0' && loadingFile != nullptr) {
    // Writes straight into the setting, with the array's own size as the limit.
    // LiveTrackerpwd_Config has to remain an array for this: for a pointer, sizeof would give the
    // size of the pointer and not of the buffer.
    PasswordStoreGet(loadingFile, LiveTrackerpwd_Config, sizeof(LiveTrackerpwd_Config));
  }
  // The result is true whatever the store had to give, so a password that cannot be found does not
  // count as a refused entry.
  return true;
}

// Hands the save a fixed literal instead of LiveTrackerpwd_Config, so the password in memory does
// not reach the profile through this row. Taking the hook out of the row would put the plain
// password into the file at the next save. A literal lives as long as the program, which matters
// because the caller uses the pointer after the hook has returned.
const void* WriteLiveTrackerPassword(const ProfileKey&) { return ""; }

// Turns an old numeric port entry into a port name. The number arrives in one of the two scratch
// cells, and the name goes into szPort[0] or szPort[1], the same buffers that the Port1Name and
// Port2Name rows use. The two old rows are marked pwNever and belong to no file group, so a save
// keeps the port by its name alone.
bool ReadPortIndex(const ProfileKey& key) {
  // The row's address tells which slot is meant: the first scratch cell gives slot 0, any other
  // address gives slot 1. The hook therefore fits only rows that point into portIndexScratch, and
  // a third old port key would need a wider test here as well as a third cell.
  const int slot = key.setting == &portIndexScratch[0] ? 0 : 1;
  // The cast agrees with the row's type, UInt, and with the element type of the scratch array; the
  // three have to change together. The size passed is that of one slot's buffer and not of the
  // whole szPort array, which would claim room belonging to the slots behind it.
  ProfilePortName(*static_cast<unsigned*>(key.setting), szPort[slot], sizeof(szPort[slot]));
  // A number that does not fit the port list is not refused here. What the slot then holds is
  // decided by ProfilePortName alone.
  return true;
}

// Chooses between two copies of the map orientation. Reading fills DisplayOrientation_Config, and
// ZVProfileInitRuntime copies that into DisplayOrientation, the one in use. With SaveRuntime on,
// the one in use is saved, so an orientation changed while running is still there at the next
// start; with it off, the configured one is saved and the change is forgotten.
const void* WriteDisplayUp(const ProfileKey&) {
  // With 2 configured and 1 in use, SaveRuntime on stores 1 and off stores 2. Both variables have
  // to keep the type that the row states, since the caller receives a bare address and has only
  // the row to tell it how to read what is there.
  return SaveRuntime ? &DisplayOrientation : &DisplayOrientation_Config;
}

// The row is read into Appearance.InfoBoxModel but saved from GlobalModelType, which
// ZVProfileInitRuntime fills from the first. That copy has to run between a load and the next
// save; otherwise the save stores what GlobalModelType held before the load.
const void* WriteInfoBoxModel(const ProfileKey&) { return &GlobalModelType; }

// The coordinate format is an enumeration of the units module: read and
// written through an int.
int coordinateFormatSetting;

// Checks the number before it becomes an enumerator, because the cast would accept any int. Both
// ends are allowed. The test relies on cfDDMMSS being the lowest format and cfUTM the highest with
// no gaps between them, so a format added outside these two would be refused until the limits here
// are moved.
bool ReadCoordinateFormat(const ProfileKey&) {
  // A refused number leaves Units::CoordinateFormat as it was, be it the factory format or the one
  // read last. The bad number stays behind in coordinateFormatSetting, which does not matter for a
  // save because the write hook fills that int anew.
  if (coordinateFormatSetting < cfDDMMSS || coordinateFormatSetting > cfUTM) return false;
  // Only here does the value reach the units module. The row has no factory value of its own, as
  // that would merely set the helper int; ZVSetFactorySettings assigns the format in the units
  // module directly.
  Units::CoordinateFormat = static_cast<CoordinateFormats_t>(coordinateFormatSetting);
  return true;
}

// Fills the helper int from the format in use just before a save. The int is otherwise set only by
// a read, so without this step the profile would get the number last read, or 0 if none had been
// read, even when another format was chosen since.
const void* WriteCoordinateFormat(const ProfileKey&) {
  coordinateFormatSetting = Units::CoordinateFormat;
  // The int lives outside the function, so its address is still good after the return. The address
  // of a local variable would point to nothing valid by the time the caller read it.
  return &coordinateFormatSetting;
}

// Builds one row for each setting that core/SettingRows.h lists. The size follows the variable by
// itself, but the type is an argument of its own and has to agree with the variable. Both hooks
// are null and the number after the size is fixed at 1, so a setting that needs a hook, or a 10,
// 100 or 1000 there as some Real rows have, must be written out in the table. The expansion ends
// in a comma, which lets the rows follow each other without anything between them.
#define ZV_PROFILE_ROW(type, variable, key, file, when, factory, field) \
  {key, ProfileTypeOf<type>(), &variable, sizeof(variable), 1, file, when, nullptr, nullptr, factory, field},

// The names on the left are what profile files contain: rename one and existing files lose that
// setting, while a variable can be renamed freely. Names and variables do not run in step
// everywhere. AlarmMaxAltitude3 and AlarmMaxAltitude4 fill the variables AlarmMaxAltitude2 and
// AlarmMaxAltitude3; MultimapTerrain0 fills cell 1, MultimapSizeY1 cell 2 and MultimapNorthUp1
// cell 0; SpeedIndex means slot 0 and Speed2Index slot 1. When a row is copied, its address and
// its sizeof must be changed to the same variable, as nothing compares the two.
const ProfileKey kKeys[] = {
    {"AcknowledgementTime1", ProfileType::Int, &AcknowledgementTime, sizeof(AcknowledgementTime), 1, pfSystem, pwAlways, ReadAcknowledgementTime, nullptr, Factory(1800)},
    {"AdditionalAirspaceFile", ProfileType::Text, szAdditionalAirspaceFile, sizeof(szAdditionalAirspaceFile), 1, pfSystem, pwAlways, ReadAirspaceFileName, nullptr, FactoryText("")},
    {"AdditionalWPFile", ProfileType::Text, szAdditionalWaypointFile, sizeof(szAdditionalWaypointFile), 1, pfSystem, pwAlways, ReadWaypointFileName, nullptr, FactoryText("")},
    {"AirfieldFile", ProfileType::Text, szAirfieldFile, sizeof(szAirfieldFile), 1, pfSystem, pwAlways, ReadWaypointFileName, nullptr, FactoryText("WAYNOTES.txt")},
    {"AirspaceFile", ProfileType::Text, szAirspaceFile, sizeof(szAirspaceFile), 1, pfSystem, pwAlways, ReadAirspaceFileName, nullptr, FactoryText("DEMO.txt")},
    {"AirspaceFillType", ProfileType::Int, &MapWindow::AirspaceFillType, sizeof(MapWindow::AirspaceFillType), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(MapWindow::asp_fill_ablend_borders)},
    {"AirspaceOpacity", ProfileType::UChar, &MapWindow::AirspaceOpacity, sizeof(MapWindow::AirspaceOpacity), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(30)},
    {"AirspaceWarningDlgTimeout", ProfileType::Int, &AirspaceWarningDlgTimeout, sizeof(AirspaceWarningDlgTimeout), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"AirspaceWarningMapLabels", ProfileType::Int, &AirspaceWarningMapLabels, sizeof(AirspaceWarningMapLabels), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"AirspaceAckAllSame", ProfileType::Int, &AirspaceAckAllSame, sizeof(AirspaceAckAllSame), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"AirspaceWarningRepeatTime1", ProfileType::Int, &AirspaceWarningRepeatTime, sizeof(AirspaceWarningRepeatTime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(900)},
    {"AirspaceWarningVerticalMargin1", ProfileType::Int, &AirspaceWarningVerticalMargin, sizeof(AirspaceWarningVerticalMargin), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1000)},
    {"AirspaceWarn", ProfileType::Int, &AIRSPACEWARNINGS, sizeof(AIRSPACEWARNINGS), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"AlarmMaxAltitude1", ProfileType::UInt, &AlarmMaxAltitude1, sizeof(AlarmMaxAltitude1), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"AlarmMaxAltitude3", ProfileType::UInt, &AlarmMaxAltitude2, sizeof(AlarmMaxAltitude2), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"AlarmMaxAltitude4", ProfileType::UInt, &AlarmMaxAltitude3, sizeof(AlarmMaxAltitude3), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"AlarmTakeoffSafety", ProfileType::UInt, &AlarmTakeoffSafety, sizeof(AlarmTakeoffSafety), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldNumber("prpAlarmTakeoffSafety", "_@M1794_", "_@H1261_", ProfileUnit::Altitude, 1000)},
    {"AltMargin1", ProfileType::Int, &AltWarningMargin, sizeof(AltWarningMargin), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1000), FieldNumber("prpAltWarningMargin", "_@M1630_", "_@H1251_", ProfileUnit::Altitude, 10)},
    {"AltitudeMode", ProfileType::Int, &AltitudeMode_Config, sizeof(AltitudeMode_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpAirspaceDisplay", "_@M67_", "_@H1250_", "_@M79_|_@M184_|Auto|_@M77_").Twin(&AltitudeMode)},
    {"Alternate1b", ProfileType::Int, &Alternate1, sizeof(Alternate1), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(-1)},
    {"Alternate2b", ProfileType::Int, &Alternate2, sizeof(Alternate2), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(-1)},
    {"AltitudeUnits", ProfileType::UInt, &AltitudeUnit_Config, sizeof(AltitudeUnit_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"AppIndLandable1", ProfileType::Int, &Appearance.IndLandable, sizeof(Appearance.IndLandable), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpAppIndLandable", "_@M381_", "_@H184_", "_@M1797_|_@M2327_").Raises(ProfileChange::Restart)},
    {"AppInverseInfoBox2", ProfileType::Bool, &InverseInfoBox_Config, sizeof(InverseInfoBox_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldChoice("prpAppInverseInfoBox", "_@M362_", "_@H187_", "_@M958_|_@M959_").Twin(&Appearance.InverseInfoBox).Raises(ProfileChange::Restart)},
    {"ArrivalValue", ProfileType::Short, &ArrivalValue, sizeof(ArrivalValue), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpArrivalValue", "_@M384_", "_@H186_", "_@M98_|_@M254_")},
    {"AutoAdvance", ProfileType::Int, &AutoAdvance_Config, sizeof(AutoAdvance_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpAutoAdvance", "_@M111_", "_@H200_", "_@M418_|_@M897_|_@M97_|_@M96_").Twin(&AutoAdvance)},
    {"AutoBacklight", ProfileType::Bool, &EnableAutoBacklight, sizeof(EnableAutoBacklight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpAutoBacklight", "_@M106_", "_@H211_")},
    {"AutoForceFinalGlide", ProfileType::Bool, &AutoForceFinalGlide, sizeof(AutoForceFinalGlide), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpAutoForceFinalGlide", "_@M108_", "_@H146_")},
    {"AutoMcMode", ProfileType::Int, &AutoMcMode_Config, sizeof(AutoMcMode_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3), FieldChoice("prpAutoMcMode", "_@M2402_", "_@H142_", "_@M290_|_@M1684_|_@M1685_|_@M262_").Twin(&AutoMcMode)},
    {"AutoMcStatus", ProfileType::Bool, &AutoMacCready_Config, sizeof(AutoMacCready_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"AutoOrientScale3", ProfileType::Real, &AutoOrientScale, sizeof(AutoOrientScale), 10, pfSystem, pwAlways, nullptr, nullptr, Factory(100.0), FieldReal("prpAutoOrientScale", "_@M485_", "_@H126_")},
    {"AutoSoundVolume", ProfileType::Bool, &EnableAutoSoundVolume, sizeof(EnableAutoSoundVolume), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpAutoSoundVolume", "_@M110_", "_@H212_")},
    {"AutoWind", ProfileType::Int, &AutoWindMode_Config, sizeof(AutoWindMode_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpAutoWind", "_@M114_", "_@H139_", "_@M418_|_@M175_|ZigZag|_@M149_|_@M1793_").Twin(&AutoWindMode)},
    {"AutoZoom", ProfileType::Bool, &AutoZoom_Config, sizeof(AutoZoom_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false)},
    {"AverEffTime1", ProfileType::Short, &AverEffTime, sizeof(AverEffTime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(4)},
    {"BarOpacity", ProfileType::Short, &BarOpacity, sizeof(BarOpacity), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(100)},
    {"BestWarning", ProfileType::Bool, &BestWarning, sizeof(BestWarning), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpBestWarning", "_@M141_", "_@H137_")},
    {"BgMapColor", ProfileType::Short, &BgMapColor_Config, sizeof(BgMapColor_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpBgMapcolor", "_@M257_", "_@H121_", "_@M816_|_@M392_|_@M374_|_@M373_|_@M332_|_@M147_|_@M256_|_@M217_|_@M567_|_@M144_").Twin(&BgMapColor)},
    {"Bugs", ProfileType::Real, &BUGS_Config, sizeof(BUGS_Config), 100, pfSystem, pwAlways, nullptr, nullptr, Factory(1.0)},
    {"CircleZoom", ProfileType::Bool, &MapWindow::zoom._circleZoom, sizeof(MapWindow::zoom._circleZoom), 1, pfSystem, pwAlways, ReadCircleZoom, nullptr, Factory(true)},
    {"ClipAlt1", ProfileType::Int, &ClipAltitude, sizeof(ClipAltitude), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10000), FieldNumber("prpClipAltitude", "_@M183_", "_@H109_", ProfileUnit::Altitude, 10)},
    {"ConfBB0a", ProfileType::Bool, &ConfBB[0], sizeof(ConfBB[0]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false)},
    {"ConfBB1", ProfileType::Bool, &ConfBB[1], sizeof(ConfBB[1]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB2", ProfileType::Bool, &ConfBB[2], sizeof(ConfBB[2]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB3", ProfileType::Bool, &ConfBB[3], sizeof(ConfBB[3]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB4", ProfileType::Bool, &ConfBB[4], sizeof(ConfBB[4]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB5", ProfileType::Bool, &ConfBB[5], sizeof(ConfBB[5]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB6", ProfileType::Bool, &ConfBB[6], sizeof(ConfBB[6]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB7", ProfileType::Bool, &ConfBB[7], sizeof(ConfBB[7]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB8", ProfileType::Bool, &ConfBB[8], sizeof(ConfBB[8]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB9", ProfileType::Bool, &ConfBB[9], sizeof(ConfBB[9]), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfBB0Auto", ProfileType::Bool, &ConfBB0Auto, sizeof(ConfBB0Auto), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP11", ProfileType::Bool, &ConfIP11, sizeof(ConfIP11), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP12", ProfileType::Bool, &ConfIP12, sizeof(ConfIP12), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP13", ProfileType::Bool, &ConfIP13, sizeof(ConfIP13), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP14", ProfileType::Bool, &ConfIP14, sizeof(ConfIP14), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP15", ProfileType::Bool, &ConfIP15, sizeof(ConfIP15), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP16", ProfileType::Bool, &ConfIP16, sizeof(ConfIP16), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP17", ProfileType::Bool, &ConfIP17, sizeof(ConfIP17), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP21", ProfileType::Bool, &ConfIP21, sizeof(ConfIP21), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP22", ProfileType::Bool, &ConfIP22, sizeof(ConfIP22), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP23", ProfileType::Bool, &ConfIP23, sizeof(ConfIP23), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP24", ProfileType::Bool, &ConfIP24, sizeof(ConfIP24), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP31", ProfileType::Bool, &ConfIP31, sizeof(ConfIP31), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP32", ProfileType::Bool, &ConfIP32, sizeof(ConfIP32), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"ConfIP33", ProfileType::Bool, &ConfIP33, sizeof(ConfIP33), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"CustomKeyModeAircraftIcon", ProfileType::Int, &CustomKeyModeAircraftIcon, sizeof(CustomKeyModeAircraftIcon), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"CustomKeyModeCenterScreen", ProfileType::Int, &CustomKeyModeCenterScreen, sizeof(CustomKeyModeCenterScreen), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(34)},
    {"CustomKeyModeCenter", ProfileType::Int, &CustomKeyModeCenter, sizeof(CustomKeyModeCenter), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3)},
    {"CustomKeyModeLeftUpCorner", ProfileType::Int, &CustomKeyModeLeftUpCorner, sizeof(CustomKeyModeLeftUpCorner), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(20)},
    {"CustomKeyModeLeft", ProfileType::Int, &CustomKeyModeLeft, sizeof(CustomKeyModeLeft), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"CustomKeyModeRightUpCorner", ProfileType::Int, &CustomKeyModeRightUpCorner, sizeof(CustomKeyModeRightUpCorner), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(12)},
    {"CustomKeyModeRight", ProfileType::Int, &CustomKeyModeRight, sizeof(CustomKeyModeRight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"CustomKeyTime", ProfileType::Int, &CustomKeyTime, sizeof(CustomKeyTime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(700)},
    {"CustomMenu1a", ProfileType::UShort, &CustomMenu1, sizeof(CustomMenu1), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu2a", ProfileType::UShort, &CustomMenu2, sizeof(CustomMenu2), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu3a", ProfileType::UShort, &CustomMenu3, sizeof(CustomMenu3), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu4a", ProfileType::UShort, &CustomMenu4, sizeof(CustomMenu4), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu5a", ProfileType::UShort, &CustomMenu5, sizeof(CustomMenu5), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu6a", ProfileType::UShort, &CustomMenu6, sizeof(CustomMenu6), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu7a", ProfileType::UShort, &CustomMenu7, sizeof(CustomMenu7), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu8a", ProfileType::UShort, &CustomMenu8, sizeof(CustomMenu8), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu9a", ProfileType::UShort, &CustomMenu9, sizeof(CustomMenu9), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"CustomMenu10a", ProfileType::UShort, &CustomMenu10, sizeof(CustomMenu10), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"DebounceTimeout1", ProfileType::UInt, &debounceTimeout, sizeof(debounceTimeout), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(180), FieldNumber("prpDebounceTimeout", "_@M220_", "_@H221_")},
    {"DeclutterMode", ProfileType::Short, &DeclutterMode, sizeof(DeclutterMode), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3), FieldChoice("prpDeclutterMode", "_@M225_", "_@H131_", "_@M239_|_@M414_|_@M433_|_@M339_|_@M786_")},
    {"DisableAutoLogger", ProfileType::Bool, &DisableAutoLogger, sizeof(DisableAutoLogger), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false)},
    {"DisplayText2", ProfileType::Int, &DisplayTextType, sizeof(DisplayTextType), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpWaypointLabels", "_@M379_", "_@H123_", "_@M454_|_@M488_|_@M453_|_@M301_|_@M302_|_@M838_|_@M839_|_@M840_|_@M479_")},
    {"DisplayUp", ProfileType::Int, &DisplayOrientation_Config, sizeof(DisplayOrientation_Config), 1, pfSystem, pwAlways, nullptr, WriteDisplayUp, Factory(2)},
    {"DistanceUnits", ProfileType::UInt, &DistanceUnit_Config, sizeof(DistanceUnit_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(2)},
    {"EnableFLARMDisplay1", ProfileType::UInt, &EnableFLARMMap, sizeof(EnableFLARMMap), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpEnableFLARMMap", "_@M983_", "_@H199_", "_@M239_|_@M259_")},
    {"EnableNavBaroAltitude", ProfileType::Bool, &EnableNavBaroAltitude_Config, sizeof(EnableNavBaroAltitude_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpEnableNavBaroAltitude", "_@M770_", "_@H147_").Twin(&EnableNavBaroAltitude)},
    {"FAIFinishHeight", ProfileType::Bool, &EnableFAIFinishHeight, sizeof(EnableFAIFinishHeight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false)},
    {"FAISector", ProfileType::Int, &SectorType, sizeof(SectorType), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpTaskFAISector", "_@M588_", "_@H203_", "_@M210_|_@M274_|DAe 0.5/10|_@M393_").Raises(ProfileChange::Task)},
    {"FinalGlideTerrain", ProfileType::Int, &FinalGlideTerrain, sizeof(FinalGlideTerrain), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpFinalGlideTerrain", "_@M326_", "_@H194_", "_@M959_|_@M393_|_@M609_|_@M1805_|_@M1806_")},
    {"FinishLine", ProfileType::Int, &FinishLine, sizeof(FinishLine), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpTaskFinishLine", "_@M297_", "_@H205_", "_@M210_|_@M393_|_@M274_").Raises(ProfileChange::Task)},
    {"FinishMinHeight", ProfileType::UInt, &FinishMinHeight, sizeof(FinishMinHeight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"FinishRadius", ProfileType::Real, &FinishRadius, sizeof(FinishRadius), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3000)},
    {"FontRenderer2", ProfileType::Short, &FontRenderer, sizeof(FontRenderer), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpFontRenderer", "_@M954_", "_@H1203_", "_@M955_|_@M956_|_@M480_|_@M479_").Raises(ProfileChange::Restart)},
    {"FontMapWaypointB", ProfileType::Short, &FontMapWaypoint, sizeof(FontMapWaypoint), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontMapTopologyB", ProfileType::Short, &FontMapTopology, sizeof(FontMapTopology), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontInfopage1LB", ProfileType::Short, &FontInfopage1L, sizeof(FontInfopage1L), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontInfopage2LB", ProfileType::Short, &FontInfopage2L, sizeof(FontInfopage2L), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontBottomBarB", ProfileType::Short, &FontBottomBar, sizeof(FontBottomBar), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontOverlayBigB", ProfileType::Short, &FontOverlayBig, sizeof(FontOverlayBig), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontOverlayMediumB", ProfileType::Short, &FontOverlayMedium, sizeof(FontOverlayMedium), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontCustom1B", ProfileType::Short, &FontCustom1, sizeof(FontCustom1), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"FontVisualGlideB", ProfileType::Short, &FontVisualGlide, sizeof(FontVisualGlide), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"GlideBarMode", ProfileType::Short, &GlideBarMode, sizeof(GlideBarMode), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpGlideBarMode", "_@M324_", "_@H1254_", "_@M239_|_@M461_|_@M299_")},
    {"GliderScreenPosition", ProfileType::Int, &MapWindow::GliderScreenPosition, sizeof(MapWindow::GliderScreenPosition), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(40)},
    {"GpsAltitudeOffset1", ProfileType::Real, &GPSAltitudeOffset, sizeof(GPSAltitudeOffset), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldNumber("prpGPSAltitudeOffset", "_@M318_", "_@H159_", ProfileUnit::Altitude, 1000)},
    {"HideUnits", ProfileType::Bool, &HideUnits, sizeof(HideUnits), 1, pfSystem, pwAlways, ReadHideUnits, nullptr},
    {"HomeWaypoint1b", ProfileType::Int, &HomeWaypoint, sizeof(HomeWaypoint), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(-1)},
    {"Info0", ProfileType::Int, &InfoType[0], sizeof(InfoType[0]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info1", ProfileType::Int, &InfoType[1], sizeof(InfoType[1]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info2", ProfileType::Int, &InfoType[2], sizeof(InfoType[2]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info3", ProfileType::Int, &InfoType[3], sizeof(InfoType[3]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info4", ProfileType::Int, &InfoType[4], sizeof(InfoType[4]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info5", ProfileType::Int, &InfoType[5], sizeof(InfoType[5]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info6", ProfileType::Int, &InfoType[6], sizeof(InfoType[6]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info7", ProfileType::Int, &InfoType[7], sizeof(InfoType[7]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info8", ProfileType::Int, &InfoType[8], sizeof(InfoType[8]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info9", ProfileType::Int, &InfoType[9], sizeof(InfoType[9]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info10", ProfileType::Int, &InfoType[10], sizeof(InfoType[10]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info11", ProfileType::Int, &InfoType[11], sizeof(InfoType[11]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info12", ProfileType::Int, &InfoType[12], sizeof(InfoType[12]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Info13", ProfileType::Int, &InfoType[13], sizeof(InfoType[13]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"InputFile", ProfileType::Text, szInputFile, sizeof(szInputFile), 1, pfSystem, pwAlways, ReadInputFileName, nullptr, FactoryText("")},
    {"IphoneGestures1", ProfileType::Bool, &IphoneGestures, sizeof(IphoneGestures), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldChoice("prpIphoneGestures", "_@M346_", "_@H180_", "_@M364_|_@M480_")},
    {"ZVMaxLabels", ProfileType::Int, &ZVMaxLabels, sizeof(ZVMaxLabels), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(70), FieldNumber("prpZVMaxLabels", "_@M430_", "_@H122_")},
    {"ZVTopoZoomCat05d", ProfileType::Real, &ZVTopoZoomCat05, sizeof(ZVTopoZoomCat05), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"ZVTopoZoomCat100a", ProfileType::Real, &ZVTopoZoomCat100, sizeof(ZVTopoZoomCat100), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(3)},
    {"ZVTopoZoomCat10d", ProfileType::Real, &ZVTopoZoomCat10, sizeof(ZVTopoZoomCat10), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"ZVTopoZoomCat110a", ProfileType::Real, &ZVTopoZoomCat110, sizeof(ZVTopoZoomCat110), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(9999)},
    {"ZVTopoZoomCat20a", ProfileType::Real, &ZVTopoZoomCat20, sizeof(ZVTopoZoomCat20), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(9999)},
    {"ZVTopoZoomCat30a", ProfileType::Real, &ZVTopoZoomCat30, sizeof(ZVTopoZoomCat30), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(25)},
    {"ZVTopoZoomCat40a", ProfileType::Real, &ZVTopoZoomCat40, sizeof(ZVTopoZoomCat40), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(6)},
    {"ZVTopoZoomCat50a", ProfileType::Real, &ZVTopoZoomCat50, sizeof(ZVTopoZoomCat50), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(3)},
    {"ZVTopoZoomCat60a", ProfileType::Real, &ZVTopoZoomCat60, sizeof(ZVTopoZoomCat60), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(8)},
    {"ZVTopoZoomCat70a", ProfileType::Real, &ZVTopoZoomCat70, sizeof(ZVTopoZoomCat70), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(15)},
    {"ZVTopoZoomCat80a", ProfileType::Real, &ZVTopoZoomCat80, sizeof(ZVTopoZoomCat80), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(9999)},
    {"ZVTopoZoomCat90a", ProfileType::Real, &ZVTopoZoomCat90, sizeof(ZVTopoZoomCat90), 1000, pfSystem, pwAlways, nullptr, nullptr, Factory(9999)},
    {"ZVVarioBar", ProfileType::Int, &ZVVarioBar, sizeof(ZVVarioBar), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"ZVVarioVal", ProfileType::Int, &ZVVarioVal, sizeof(ZVVarioVal), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpZVVarioVal", "_@M1424_", "_@H1204_", "_@M1425_|_@M1426_|_@M1427_")},
    {"LanguageFile", ProfileType::Text, szLanguageFile, sizeof(szLanguageFile), 1, pfSystem, pwAlways, ReadLanguageFileName, nullptr, FactoryText("ENGLISH.LNG")},
    {"LatLonUnits", ProfileType::Int, &coordinateFormatSetting, sizeof(coordinateFormatSetting), 1, pfSystem, pwAlways, ReadCoordinateFormat, WriteCoordinateFormat},
    {"LiftUnits", ProfileType::UInt, &LiftUnit_Config, sizeof(LiftUnit_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"LockSettingsInFlight", ProfileType::Bool, &LockSettingsInFlight, sizeof(LockSettingsInFlight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpLockSettingsInFlight", "_@M577_", "_@H138_")},
    {"LoggerShortName", ProfileType::Bool, &LoggerShortName, sizeof(LoggerShortName), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpLoggerShortName", "_@M611_", "_@H207_")},
    {"MapBox", ProfileType::Short, &MapBox, sizeof(MapBox), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3), FieldChoice("prpMapBox", "_@M383_", "_@H185_", "_@M763_|_@M764_|_@M152_|_@M153_")},
    {"MapFile", ProfileType::Text, szMapFile, sizeof(szMapFile), 1, pfSystem, pwAlways, ReadMapFileName, nullptr, FactoryText("DEMO.ZVM")},
    {"MenuTimeout", ProfileType::Int, &MenuTimeout_Config, sizeof(MenuTimeout_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(32)},
    {"NewMapDeclutter", ProfileType::Short, &NewMapDeclutter, sizeof(NewMapDeclutter), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpNewMapDeclutter", "_@M224_", "_@H132_", "_@M239_|_@M414_|_@M339_")},
    {"Orbiter", ProfileType::Short, &Orbiter_Config, sizeof(Orbiter_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldBool("prpOrbiter", "_@M713_", "_@H145_").Twin(&Orbiter)},
    {"OutlinedTp1", ProfileType::Short, &OutlinedTp_Config, sizeof(OutlinedTp_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpOutlinedTp", "_@M808_", "_@H188_", "_@M78_|_@M778_|_@M81_").Twin(&OutlinedTp)},
    {"OverColor", ProfileType::Int, &OverColor, sizeof(OverColor), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"OverlayClock", ProfileType::Bool, &OverlayClock, sizeof(OverlayClock), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldChoice("prpOverlayClock", "_@M615_", "_@H237_", "_@M239_|_@M259_")},
    {"UseTwoLines1", ProfileType::Bool, &UseTwoLines, sizeof(UseTwoLines), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"OverlaySize", ProfileType::Short, &OverlaySize, sizeof(OverlaySize), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"PGAutoZoomThreshold1", ProfileType::Real, &PGAutoZoomThreshold, sizeof(PGAutoZoomThreshold), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(5000), FieldReal("prpPGAutoZoomThreshold", "_@M1697_", "_@H1213_", ProfileUnit::Distance)},
    {"PGClimbZoom", ProfileType::Int, &PGClimbZoom, sizeof(PGClimbZoom), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"PGCruiseZoom", ProfileType::Int, &PGCruiseZoom, sizeof(PGCruiseZoom), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(4)},
    {"PGOptimizeRoute", ProfileType::Bool, &PGOptimizeRoute_Config, sizeof(PGOptimizeRoute_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true)},
    {"GliderSymbol", ProfileType::Short, &GliderSymbol, sizeof(GliderSymbol), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"PressureHg", ProfileType::Bool, &PressureHg, sizeof(PressureHg), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldChoice("prpPressureHg", "_@M531_", "_@H176_", "hPa|inHg")},
    {"SafetyAltitudeArrival1", ProfileType::Real, &SAFETYALTITUDEARRIVAL, sizeof(SAFETYALTITUDEARRIVAL), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3000), FieldNumber("prpSafetyAltitudeArrival", "_@M576_", "_@H133_", ProfileUnit::Altitude, 10)},
    {"SafetyAltitudeMode", ProfileType::Int, &SafetyAltitudeMode, sizeof(SafetyAltitudeMode), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpSafetyAltitudeMode", "_@M575_", "_@H134_", "_@M382_|_@M380_")},
    {"SafetyAltitudeTerrain1", ProfileType::Real, &SAFETYALTITUDETERRAIN, sizeof(SAFETYALTITUDETERRAIN), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(500), FieldNumber("prpSafetyAltitudeTerrain", "_@M707_", "_@H135_", ProfileUnit::Altitude, 10)},
    {"SafetyMacCready", ProfileType::Real, &GlidePolar::SafetyMacCready, sizeof(GlidePolar::SafetyMacCready), 10, pfSystem, pwAlways, nullptr, nullptr, Factory(0.5), FieldReal("prpSafetyMacCready", "_@M574_", "_@H136_", ProfileUnit::Lift)},
    {"Radius", ProfileType::Real, &SectorRadius, sizeof(SectorRadius), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3000)},
    {"SaveRuntime", ProfileType::Bool, &SaveRuntime, sizeof(SaveRuntime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpSaveRuntime", "_@M2305_", "_@H239_")},
    {"Shading", ProfileType::Short, &Shading_Config, sizeof(Shading_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldBool("prpShading", "_@M610_", "_@H120_").Twin(&Shading)},
    {"SnailTrail", ProfileType::Int, &TrailActive_Config, sizeof(TrailActive_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpTrail", "_@M740_", "_@H124_", "_@M499_|_@M410_|_@M612_|_@M312_").Twin(&TrailActive)},
    {"SnailScale", ProfileType::Short, &SnailScale, sizeof(SnailScale), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10)},
    {"SpeedUnits", ProfileType::UInt, &SpeedUnit_Config, sizeof(SpeedUnit_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(2)},
    {"StartHeightRef", ProfileType::Int, &StartHeightRef, sizeof(StartHeightRef), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"StartLine", ProfileType::Int, &StartLine, sizeof(StartLine), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpTaskStartLine", "_@M655_", "_@H201_", "_@M210_|_@M393_|_@M274_").Raises(ProfileChange::Task)},
    {"StartMaxHeightMargin", ProfileType::UInt, &StartMaxHeightMargin, sizeof(StartMaxHeightMargin), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"StartMaxHeight", ProfileType::UInt, &StartMaxHeight, sizeof(StartMaxHeight), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"StartMaxSpeedMargin", ProfileType::UInt, &StartMaxSpeedMargin, sizeof(StartMaxSpeedMargin), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"StartMaxSpeed", ProfileType::UInt, &StartMaxSpeed, sizeof(StartMaxSpeed), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"StartRadius", ProfileType::Real, &StartRadius, sizeof(StartRadius), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(3000)},
    {"TaskSpeedUnits", ProfileType::UInt, &TaskSpeedUnit_Config, sizeof(TaskSpeedUnit_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(2)},
    {"TeamcodeRefWaypoint1", ProfileType::Int, &TeamCodeRefWaypoint, sizeof(TeamCodeRefWaypoint), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(-1)},
    {"TerrainBrightness1", ProfileType::Short, &TerrainBrightness, sizeof(TerrainBrightness), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(128)},
    {"TerrainContrast1", ProfileType::Short, &TerrainContrast, sizeof(TerrainContrast), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(128)},
    {"TerrainFile", ProfileType::Text, szTerrainFile, sizeof(szTerrainFile), 1, pfSystem, pwAlways, ReadMapFileName, nullptr, FactoryText("DEMO.DEM")},
    {"TerrainRamp", ProfileType::Short, &TerrainRamp_Config, sizeof(TerrainRamp_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpTerrainRamp", "_@M703_", "_@H119_", "_@M413_|_@M439_|Imhof 7|Imhof 4|Imhof 12|Imhof Atlas|ICAO|_@M377_|_@M378_|_@M412_|_@M338_|YouSee|_@M340_|GA Relative|LiteAlps|Low Hills").Twin(&TerrainRamp)},
    {"TerrainWhiteness", ProfileType::Real, &TerrainWhiteness, sizeof(TerrainWhiteness), 100, pfSystem, pwSaveRuntime, nullptr, nullptr, Factory(1.0)},
    {"ThermalBar", ProfileType::UInt, &ThermalBar, sizeof(ThermalBar), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpThermalBar", "_@M712_", "_@H197_", "_@M239_|_@M2149_|_@M2150_|_@M1833_")},
    {"ThermalLocator", ProfileType::Int, &EnableThermalLocator, sizeof(EnableThermalLocator), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1), FieldChoice("prpThermalLocator", "_@M715_", "_@H144_", "_@M959_|_@M427_|_@M518_")},
    {"TpFilter", ProfileType::Int, &TpFilter, sizeof(TpFilter), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"TrackBar", ProfileType::Bool, &TrackBar, sizeof(TrackBar), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpTrackBar", "_@M736_", "_@H198_")},
    {"TrailDrift", ProfileType::Bool, &EnableTrailDrift_Config, sizeof(EnableTrailDrift_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpTrailDrift", "_@M739_", "_@H128_").Twin(&MapWindow::EnableTrailDrift)},
    {"UTCOffset", ProfileType::Int, &UTCOffset, sizeof(UTCOffset), 1, pfSystem, pwAlways, ReadUTCOffset, nullptr, Factory(0)},
    {"UseUngestures", ProfileType::Bool, &UseUngestures, sizeof(UseUngestures), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpUseUngestures", "_@M1792_", "_@H1260_")},
    {"UseTotalEnergy", ProfileType::Bool, &UseTotalEnergy_Config, sizeof(UseTotalEnergy_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false), FieldBool("prpUseTotalEnergy", "_@M1669_", "_@H1256_").Twin(&UseTotalEnergy)},
    {"WarnTime", ProfileType::Int, &WarningTime, sizeof(WarningTime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(60)},
    {"WPFile", ProfileType::Text, szWaypointFile, sizeof(szWaypointFile), 1, pfSystem, pwAlways, ReadWaypointFileName, nullptr, FactoryText("DEMO.cup")},
    {"WaypointsOutOfRange2", ProfileType::Int, &WaypointsOutOfRange, sizeof(WaypointsOutOfRange), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(1)},
    {"WindCalcSpeed", ProfileType::Real, &WindCalcSpeed, sizeof(WindCalcSpeed), 1000, pfSystem, pwAlways, ReadWindCalcSpeed, nullptr, Factory(27.778)},
    {"WindCalcTime", ProfileType::Int, &WindCalcTime, sizeof(WindCalcTime), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(10), FieldNumber("prpWindCalcTime", "_@M745_", "_@H141_")},
    {"AirspaceMode0", ProfileType::Int, &MapWindow::iAirspaceMode[0], sizeof(MapWindow::iAirspaceMode[0]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour0", ProfileType::Int, &MapWindow::iAirspaceColour[0], sizeof(MapWindow::iAirspaceColour[0]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode1", ProfileType::Int, &MapWindow::iAirspaceMode[1], sizeof(MapWindow::iAirspaceMode[1]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour1", ProfileType::Int, &MapWindow::iAirspaceColour[1], sizeof(MapWindow::iAirspaceColour[1]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode2", ProfileType::Int, &MapWindow::iAirspaceMode[2], sizeof(MapWindow::iAirspaceMode[2]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour2", ProfileType::Int, &MapWindow::iAirspaceColour[2], sizeof(MapWindow::iAirspaceColour[2]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode3", ProfileType::Int, &MapWindow::iAirspaceMode[3], sizeof(MapWindow::iAirspaceMode[3]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour3", ProfileType::Int, &MapWindow::iAirspaceColour[3], sizeof(MapWindow::iAirspaceColour[3]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode4", ProfileType::Int, &MapWindow::iAirspaceMode[4], sizeof(MapWindow::iAirspaceMode[4]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour4", ProfileType::Int, &MapWindow::iAirspaceColour[4], sizeof(MapWindow::iAirspaceColour[4]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode5", ProfileType::Int, &MapWindow::iAirspaceMode[5], sizeof(MapWindow::iAirspaceMode[5]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour5", ProfileType::Int, &MapWindow::iAirspaceColour[5], sizeof(MapWindow::iAirspaceColour[5]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode6", ProfileType::Int, &MapWindow::iAirspaceMode[6], sizeof(MapWindow::iAirspaceMode[6]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour6", ProfileType::Int, &MapWindow::iAirspaceColour[6], sizeof(MapWindow::iAirspaceColour[6]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode7", ProfileType::Int, &MapWindow::iAirspaceMode[7], sizeof(MapWindow::iAirspaceMode[7]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour7", ProfileType::Int, &MapWindow::iAirspaceColour[7], sizeof(MapWindow::iAirspaceColour[7]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode8", ProfileType::Int, &MapWindow::iAirspaceMode[8], sizeof(MapWindow::iAirspaceMode[8]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour8", ProfileType::Int, &MapWindow::iAirspaceColour[8], sizeof(MapWindow::iAirspaceColour[8]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode9", ProfileType::Int, &MapWindow::iAirspaceMode[9], sizeof(MapWindow::iAirspaceMode[9]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour9", ProfileType::Int, &MapWindow::iAirspaceColour[9], sizeof(MapWindow::iAirspaceColour[9]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode10", ProfileType::Int, &MapWindow::iAirspaceMode[10], sizeof(MapWindow::iAirspaceMode[10]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour10", ProfileType::Int, &MapWindow::iAirspaceColour[10], sizeof(MapWindow::iAirspaceColour[10]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode11", ProfileType::Int, &MapWindow::iAirspaceMode[11], sizeof(MapWindow::iAirspaceMode[11]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour11", ProfileType::Int, &MapWindow::iAirspaceColour[11], sizeof(MapWindow::iAirspaceColour[11]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode12", ProfileType::Int, &MapWindow::iAirspaceMode[12], sizeof(MapWindow::iAirspaceMode[12]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour12", ProfileType::Int, &MapWindow::iAirspaceColour[12], sizeof(MapWindow::iAirspaceColour[12]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode13", ProfileType::Int, &MapWindow::iAirspaceMode[13], sizeof(MapWindow::iAirspaceMode[13]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour13", ProfileType::Int, &MapWindow::iAirspaceColour[13], sizeof(MapWindow::iAirspaceColour[13]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode14", ProfileType::Int, &MapWindow::iAirspaceMode[14], sizeof(MapWindow::iAirspaceMode[14]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour14", ProfileType::Int, &MapWindow::iAirspaceColour[14], sizeof(MapWindow::iAirspaceColour[14]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode15", ProfileType::Int, &MapWindow::iAirspaceMode[15], sizeof(MapWindow::iAirspaceMode[15]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour15", ProfileType::Int, &MapWindow::iAirspaceColour[15], sizeof(MapWindow::iAirspaceColour[15]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode16", ProfileType::Int, &MapWindow::iAirspaceMode[16], sizeof(MapWindow::iAirspaceMode[16]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour16", ProfileType::Int, &MapWindow::iAirspaceColour[16], sizeof(MapWindow::iAirspaceColour[16]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"AirspaceMode17", ProfileType::Int, &MapWindow::iAirspaceMode[17], sizeof(MapWindow::iAirspaceMode[17]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Colour17", ProfileType::Int, &MapWindow::iAirspaceColour[17], sizeof(MapWindow::iAirspaceColour[17]), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"UseWindRose", ProfileType::Bool, &UseWindRose, sizeof(UseWindRose), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(false)},
    {"MultimapTerrain0", ProfileType::Bool, &Multimap_Flags_Terrain[1], sizeof(Multimap_Flags_Terrain[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTerrain1", ProfileType::Bool, &Multimap_Flags_Terrain[2], sizeof(Multimap_Flags_Terrain[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTerrain2", ProfileType::Bool, &Multimap_Flags_Terrain[3], sizeof(Multimap_Flags_Terrain[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTerrain3", ProfileType::Bool, &Multimap_Flags_Terrain[4], sizeof(Multimap_Flags_Terrain[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTerrain4", ProfileType::Bool, &Multimap_Flags_Terrain[5], sizeof(Multimap_Flags_Terrain[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTopology0", ProfileType::Bool, &Multimap_Flags_Topology[1], sizeof(Multimap_Flags_Topology[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTopology1", ProfileType::Bool, &Multimap_Flags_Topology[2], sizeof(Multimap_Flags_Topology[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTopology2", ProfileType::Bool, &Multimap_Flags_Topology[3], sizeof(Multimap_Flags_Topology[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTopology3", ProfileType::Bool, &Multimap_Flags_Topology[4], sizeof(Multimap_Flags_Topology[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapTopology4", ProfileType::Bool, &Multimap_Flags_Topology[5], sizeof(Multimap_Flags_Topology[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapAirspace0", ProfileType::Bool, &Multimap_Flags_Airspace[1], sizeof(Multimap_Flags_Airspace[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapAirspace1", ProfileType::Bool, &Multimap_Flags_Airspace[2], sizeof(Multimap_Flags_Airspace[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapAirspace2", ProfileType::Bool, &Multimap_Flags_Airspace[3], sizeof(Multimap_Flags_Airspace[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapAirspace3", ProfileType::Bool, &Multimap_Flags_Airspace[4], sizeof(Multimap_Flags_Airspace[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapAirspace4", ProfileType::Bool, &Multimap_Flags_Airspace[5], sizeof(Multimap_Flags_Airspace[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapLab0", ProfileType::UShort, &Multimap_Labels[1], sizeof(Multimap_Labels[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapLab1", ProfileType::UShort, &Multimap_Labels[2], sizeof(Multimap_Labels[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapLab2", ProfileType::UShort, &Multimap_Labels[3], sizeof(Multimap_Labels[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapLab3", ProfileType::UShort, &Multimap_Labels[4], sizeof(Multimap_Labels[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapLab4", ProfileType::UShort, &Multimap_Labels[5], sizeof(Multimap_Labels[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapWpt0", ProfileType::Bool, &Multimap_Flags_Waypoints[1], sizeof(Multimap_Flags_Waypoints[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapWpt1", ProfileType::Bool, &Multimap_Flags_Waypoints[2], sizeof(Multimap_Flags_Waypoints[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapWpt2", ProfileType::Bool, &Multimap_Flags_Waypoints[3], sizeof(Multimap_Flags_Waypoints[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapWpt3", ProfileType::Bool, &Multimap_Flags_Waypoints[4], sizeof(Multimap_Flags_Waypoints[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapWpt4", ProfileType::Bool, &Multimap_Flags_Waypoints[5], sizeof(Multimap_Flags_Waypoints[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrT0", ProfileType::Bool, &Multimap_Flags_Overlays_Text[1], sizeof(Multimap_Flags_Overlays_Text[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrT1", ProfileType::Bool, &Multimap_Flags_Overlays_Text[2], sizeof(Multimap_Flags_Overlays_Text[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrT2", ProfileType::Bool, &Multimap_Flags_Overlays_Text[3], sizeof(Multimap_Flags_Overlays_Text[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrT3", ProfileType::Bool, &Multimap_Flags_Overlays_Text[4], sizeof(Multimap_Flags_Overlays_Text[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrT4", ProfileType::Bool, &Multimap_Flags_Overlays_Text[5], sizeof(Multimap_Flags_Overlays_Text[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrG0", ProfileType::Bool, &Multimap_Flags_Overlays_Gauges[1], sizeof(Multimap_Flags_Overlays_Gauges[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrG1", ProfileType::Bool, &Multimap_Flags_Overlays_Gauges[2], sizeof(Multimap_Flags_Overlays_Gauges[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrG2", ProfileType::Bool, &Multimap_Flags_Overlays_Gauges[3], sizeof(Multimap_Flags_Overlays_Gauges[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrG3", ProfileType::Bool, &Multimap_Flags_Overlays_Gauges[4], sizeof(Multimap_Flags_Overlays_Gauges[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapOvrG4", ProfileType::Bool, &Multimap_Flags_Overlays_Gauges[5], sizeof(Multimap_Flags_Overlays_Gauges[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapSizeY1", ProfileType::Int, &Multimap_SizeY[2], sizeof(Multimap_SizeY[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapSizeY2", ProfileType::Int, &Multimap_SizeY[3], sizeof(Multimap_SizeY[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapSizeY3", ProfileType::Int, &Multimap_SizeY[4], sizeof(Multimap_SizeY[4]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapSizeY4", ProfileType::Int, &Multimap_SizeY[5], sizeof(Multimap_SizeY[5]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"Multimap1a", ProfileType::UShort, &Multimap1, sizeof(Multimap1), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Multimap2a", ProfileType::UShort, &Multimap2, sizeof(Multimap2), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Multimap3a", ProfileType::UShort, &Multimap3, sizeof(Multimap3), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"Multimap4a", ProfileType::UShort, &Multimap4, sizeof(Multimap4), 1, pfSystem, pwAlways, nullptr, nullptr},
    {"MultimapNorthUp1", ProfileType::Int, &MMNorthUp_Runtime[0], sizeof(MMNorthUp_Runtime[0]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapNorthUp2", ProfileType::Int, &MMNorthUp_Runtime[1], sizeof(MMNorthUp_Runtime[1]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapNorthUp3", ProfileType::Int, &MMNorthUp_Runtime[2], sizeof(MMNorthUp_Runtime[2]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"MultimapNorthUp4", ProfileType::Int, &MMNorthUp_Runtime[3], sizeof(MMNorthUp_Runtime[3]), 1, pfSystem, pwSaveRuntime, nullptr, nullptr},
    {"AirspacePermMod", ProfileType::Int, &AspPermanentChanged, sizeof(AspPermanentChanged), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"FlarmDirection", ProfileType::Int, &iFlarmDirection, sizeof(iFlarmDirection), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0)},
    {"DrawTask", ProfileType::Bool, &Flags_DrawTask, sizeof(Flags_DrawTask), 1, pfSystem, pwSaveRuntime, nullptr, nullptr, Factory(true)},
    {"DrawFAI", ProfileType::Bool, &Flags_DrawFAI, sizeof(Flags_DrawFAI), 1, pfSystem, pwSaveRuntime, nullptr, nullptr, Factory(false)},
    {"GearMode", ProfileType::Int, &GearWarningMode, sizeof(GearWarningMode), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(0), FieldChoice("prpAlarmGearWarning", "_@M1829_", "_@H1269_", "_@M1831_|_@M1832_|_@M1833_")},
    {"GearAltitude", ProfileType::UInt, &GearWarningAltitude, sizeof(GearWarningAltitude), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(200), FieldNumber("prpAlarmGearAltitude", "_@M1830_", "_@H1270_", ProfileUnit::Altitude, 1000)},
    {"FAI_28_45_Threshold", ProfileType::UInt, &FAI28_45Threshold, sizeof(FAI28_45Threshold), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(500000)},
    {"FAI_OptimizerMode", ProfileType::UInt, &FAI_OptimizerMode, sizeof(FAI_OptimizerMode), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(5)},
    {"ActiveBottomBar", ProfileType::Short, &BottomMode, sizeof(BottomMode), 1, pfSystem, pwSaveRuntime, nullptr, nullptr, Factory(1)},
    {"SonarWarning", ProfileType::Bool, &SonarWarning_Config, sizeof(SonarWarning_Config), 1, pfSystem, pwAlways, nullptr, nullptr, Factory(true), FieldBool("prpSonarWarning", "_@M1870_", "_@H1290_").Twin(&SonarWarning)},
    // The settings declared by their row (core/SettingRows.h).
    ZV_SETTING_ROWS(ZV_PROFILE_ROW)
    {"AircraftCategory1", ProfileType::Short, &AircraftCategory, sizeof(AircraftCategory), 1, pfAircraft, pwAlways, nullptr, nullptr, Factory(umGlider)},
    {"PolarFile1", ProfileType::Text, szPolarFile, sizeof(szPolarFile), 1, pfAircraft, pwAlways, ReadPolarFileName, nullptr},
    {"SafteySpeed1", ProfileType::Real, &SAFTEYSPEED, sizeof(SAFTEYSPEED), 1000, pfAircraft, pwAlways, ReadSafetySpeed, nullptr},
    {"Handicap1", ProfileType::Int, &Handicap, sizeof(Handicap), 1, pfAircraft, pwAlways, nullptr, nullptr, Factory(100)},
    {"BallastSecsToEmpty1", ProfileType::Int, &BallastSecsToEmpty, sizeof(BallastSecsToEmpty), 1, pfAircraft, pwAlways, nullptr, nullptr, Factory(120)},
    {"AircraftType1", ProfileType::Text, AircraftType_Config, sizeof(AircraftType_Config), 1, pfAircraft, pwAlways, nullptr, nullptr},
    {"AircraftRego1", ProfileType::Text, AircraftRego_Config, sizeof(AircraftRego_Config), 1, pfAircraft, pwAlways, nullptr, nullptr},
    {"CompetitionClass1", ProfileType::Text, CompetitionClass_Config, sizeof(CompetitionClass_Config), 1, pfAircraft, pwAlways, nullptr, nullptr},
    {"CompetitionID1", ProfileType::Text, CompetitionID_Config, sizeof(CompetitionID_Config), 1, pfAircraft, pwAlways, nullptr, nullptr, FactoryText("ZV")},
    {"PilotName1", ProfileType::Text, PilotName_Config, sizeof(PilotName_Config), 1, pfPilot, pwAlways, nullptr, nullptr, FactoryText("ZEVARO PILOT")},
    {"LiveTrackerInterval", ProfileType::Int, &LiveTrackerInterval, sizeof(LiveTrackerInterval), 1, pfPilot, pwAlways, nullptr, nullptr, Factory(0)},
    {"LiveTrackerRadar_config", ProfileType::Bool, &LiveTrackerRadar_config, sizeof(LiveTrackerRadar_config), 1, pfPilot, pwAlways, nullptr, nullptr, Factory(false)},
    {"LiveTrackerStart_config", ProfileType::Int, &LiveTrackerStart_config, sizeof(LiveTrackerStart_config), 1, pfPilot, pwAlways, nullptr, nullptr, Factory(0)},
    {"LiveTrackersrv", ProfileType::Text, LiveTrackersrv_Config, sizeof(LiveTrackersrv_Config), 1, pfPilot, pwAlways, nullptr, nullptr, FactoryText("www.livetrack24.com")},
    {"LiveTrackerport", ProfileType::Int, &LiveTrackerport_Config, sizeof(LiveTrackerport_Config), 1, pfPilot, pwAlways, nullptr, nullptr, Factory(80)},
    {"LiveTrackerusr", ProfileType::Text, LiveTrackerusr_Config, sizeof(LiveTrackerusr_Config), 1, pfPilot, pwAlways, nullptr, nullptr, FactoryText("ZEVARO")},
    {"LiveTrackerpwd", ProfileType::Text, LiveTrackerpwd_Config, sizeof(LiveTrackerpwd_Config), 1, pfPilot, pwAlways, ReadLiveTrackerPassword, WriteLiveTrackerPassword, FactoryText("")},
    {"DeviceA", ProfileType::Text, dwDeviceName[0], sizeof(dwDeviceName[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"DeviceB", ProfileType::Text, dwDeviceName[1], sizeof(dwDeviceName[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"DeviceC", ProfileType::Text, dwDeviceName[2], sizeof(dwDeviceName[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"DeviceD", ProfileType::Text, dwDeviceName[3], sizeof(dwDeviceName[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"DeviceE", ProfileType::Text, dwDeviceName[4], sizeof(dwDeviceName[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"DeviceF", ProfileType::Text, dwDeviceName[5], sizeof(dwDeviceName[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port1Name", ProfileType::Text, szPort[0], sizeof(szPort[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port2Name", ProfileType::Text, szPort[1], sizeof(szPort[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port3Name", ProfileType::Text, szPort[2], sizeof(szPort[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port4Name", ProfileType::Text, szPort[3], sizeof(szPort[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port5Name", ProfileType::Text, szPort[4], sizeof(szPort[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Port6Name", ProfileType::Text, szPort[5], sizeof(szPort[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"SpeedIndex", ProfileType::UInt, &dwSpeedIndex[0], sizeof(dwSpeedIndex[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Speed2Index", ProfileType::UInt, &dwSpeedIndex[1], sizeof(dwSpeedIndex[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Speed3Index", ProfileType::UInt, &dwSpeedIndex[2], sizeof(dwSpeedIndex[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Speed4Index", ProfileType::UInt, &dwSpeedIndex[3], sizeof(dwSpeedIndex[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Speed5Index", ProfileType::UInt, &dwSpeedIndex[4], sizeof(dwSpeedIndex[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Speed6Index", ProfileType::UInt, &dwSpeedIndex[5], sizeof(dwSpeedIndex[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit1Index", ProfileType::UInt, &dwBitIndex[0], sizeof(dwBitIndex[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit2Index", ProfileType::UInt, &dwBitIndex[1], sizeof(dwBitIndex[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit3Index", ProfileType::UInt, &dwBitIndex[2], sizeof(dwBitIndex[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit4Index", ProfileType::UInt, &dwBitIndex[3], sizeof(dwBitIndex[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit5Index", ProfileType::UInt, &dwBitIndex[4], sizeof(dwBitIndex[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"Bit6Index", ProfileType::UInt, &dwBitIndex[5], sizeof(dwBitIndex[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress1", ProfileType::Text, szIpAddress[0], sizeof(szIpAddress[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress2", ProfileType::Text, szIpAddress[1], sizeof(szIpAddress[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress3", ProfileType::Text, szIpAddress[2], sizeof(szIpAddress[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress4", ProfileType::Text, szIpAddress[3], sizeof(szIpAddress[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress5", ProfileType::Text, szIpAddress[4], sizeof(szIpAddress[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpAddress6", ProfileType::Text, szIpAddress[5], sizeof(szIpAddress[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort1", ProfileType::UInt, &dwIpPort[0], sizeof(dwIpPort[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort2", ProfileType::UInt, &dwIpPort[1], sizeof(dwIpPort[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort3", ProfileType::UInt, &dwIpPort[2], sizeof(dwIpPort[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort4", ProfileType::UInt, &dwIpPort[3], sizeof(dwIpPort[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort5", ProfileType::UInt, &dwIpPort[4], sizeof(dwIpPort[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"IpPort6", ProfileType::UInt, &dwIpPort[5], sizeof(dwIpPort[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound1", ProfileType::Bool, &UseExtSound[0], sizeof(UseExtSound[0]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound2", ProfileType::Bool, &UseExtSound[1], sizeof(UseExtSound[1]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound3", ProfileType::Bool, &UseExtSound[2], sizeof(UseExtSound[2]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound4", ProfileType::Bool, &UseExtSound[3], sizeof(UseExtSound[3]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound5", ProfileType::Bool, &UseExtSound[4], sizeof(UseExtSound[4]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseExtSound6", ProfileType::Bool, &UseExtSound[5], sizeof(UseExtSound[5]), 1, pfDevice, pwAlways, nullptr, nullptr},
    {"UseGeoidSeparation", ProfileType::Bool, &UseGeoidSeparation, sizeof(UseGeoidSeparation), 1, pfDevice, pwAlways, nullptr, nullptr, Factory(true)},
    {"PollingMode", ProfileType::Bool, &PollingMode, sizeof(PollingMode), 1, pfDevice, pwAlways, nullptr, nullptr, Factory(false)},
    {"CheckSum1", ProfileType::Bool, &CheckSum, sizeof(CheckSum), 1, pfDevice, pwAlways, nullptr, nullptr, Factory(true), FieldChoice("prpCheckSum", "_@M449_", "_@H161_", "_@M239_|_@M259_")},
    {"AppInfoBoxModel", ProfileType::Int, &Appearance.InfoBoxModel, sizeof(Appearance.InfoBoxModel), 1, pfDevice, pwAlways, nullptr, WriteInfoBoxModel, Factory(0)},
    {"PortIndex", ProfileType::UInt, &portIndexScratch[0], sizeof(portIndexScratch[0]), 1, pfNone, pwNever, ReadPortIndex, nullptr},
    {"Port2Index", ProfileType::UInt, &portIndexScratch[1], sizeof(portIndexScratch[1]), 1, pfNone, pwNever, ReadPortIndex, nullptr},
};

// Counted from the array itself, so rows written out by hand and rows that come from
// ZV_SETTING_ROWS are both included and no number has to be kept up to date. It stays below the
// table because sizeof needs the finished array type.
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

}  // namespace

// Gives out the whole table for code that walks over the keys. The rows are const, but their
// setting pointers lead to the live variables, so a caller can change settings through them. For a
// row with a Twin, the address is that of the configured copy: a value put there, for example into
// AutoAdvance_Config, reaches AutoAdvance in use when ZVProfileInitRuntime copies it over.
const ProfileKey* ProfileKeyTable(size_t* count) {
  // A caller that wants just the pointer may pass null. The table has no closing row to stop at,
  // so a loop over it needs this count.
  if (count != nullptr) *count = kKeyCount;
  // A walk over the rows meets null hooks and rows without a factory value or a dialog field.
  // Start values for those come from other code: ZVSetFactorySettings sets Info0 to Info8,
  // HideUnits, the airspace modes, the polar file and the safety speed, and
  // ResetDeviceSlotSettings sets names, ports, speeds and addresses of the device slots. A new row
  // without a Factory entry needs such a place as well. The array is static, so the pointer is
  // good for the whole run and is not to be freed.
  return kKeys;
}

// Finds a row by walking the table from the top. Whole names are compared, with upper and lower
// case kept apart, so AltMargin and altmargin1 both fail to match the AltMargin1 row. The digits
// and letters at the end of a name are thus part of the key. An unknown name costs a comparison
// with every row; code that needs the same key often can keep the returned pointer, which does not
// go out of date.
const ProfileKey* FindProfileKey(const char* name) {
  // strcmp must not be given a null pointer, so a null name is answered in the same way as an
  // unknown one.
  if (name == nullptr) return nullptr;
  // The loop variable has to be a reference, because its address is what the function returns.
  // With a copy made in each turn, the result would point to a local that is gone after the
  // return.
  for (const ProfileKey& key : kKeys) {
    // The first match wins. A second row with the same name would be passed over here but still
    // met by a walk over ProfileKeyTable, so two variables would share one key. Names have to be
    // unique, and that includes the ones that ZV_SETTING_ROWS brings in.
    if (std::strcmp(key.name, name) == 0) return &key;
  }
  // Null is the normal answer for a name that has no row, so a caller has to test the result
  // before using it. PortIndex and Port2Index are not such names: they have rows of their own,
  // which is what lets entries of older files still be recognised.
  return nullptr;
}

// Null before a path has been set and again once null has been set, so the result needs a test
// before it is used as a string.
const char* ProfileKeyLoadingFile() { return loadingFile; }
// To be called with the path before the keys of a file are read, and with null afterwards. The
// text is not copied, so the caller's string has to stay alive and unchanged in between. Leaving
// out the second call would keep a pointer to an old path, and a password read later without a
// file of its own would be looked up under the wrong profile.
void SetProfileKeyLoadingFile(const char* path) { loadingFile = path; }
