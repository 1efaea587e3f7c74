/*
 * Turns a sound's file name or resource name into a code, the code into a sentence body, and sends
 * that body to the devices set to play sounds. ZVSound and PlayResource each look the name up in a
 * map that is built once, then both end in PlayExtSound, which reads SoundTable. SoundGlobalInit
 * fills the table and raises bSoundInit; until then the two calls that take a name do nothing. A
 * name that is not found falls back to DEFAULT, while a code with an empty body is silent.
 */
#include "comm/Sound.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "comm/DeviceSend.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "lib/TextFile.h"
#include "lib/ZipFile.h"

sound_table SoundTable;

namespace {

// Raised by SoundGlobalInit once the table is filled and lowered again by its destructor.
bool bSoundInit = false;

// Every code's name, in code order.
constexpr const char* kSoundNames[SOUND_CODE_COUNT] = {
    "DEFAULT", "CABINCHIME12F", "CABINCHIME12", "CABINCHIME1B", "CABINCHIME1C", "CABINCHIME1", "CABINCHIME21",
    "CABINCHIME2B", "CABINCHIME2C", "CABINCHIME2", "DROPMARKER", "ZV_3HITONES", "ZV_AIRSPACEV3", "ZV_AIRSPACE",
    "ZV_ALARM_ALT1", "ZV_ALARM_ALT2", "ZV_ALARM_ALT3", "ZV_ALERT_DOUBLE2", "ZV_ALERT_SHORT", "ZV_ALERT_SKULLED",
    "ZV_ALERT_WARPED", "ZV_BEEP0", "ZV_BEEP1", "ZV_BEEP4", "ZV_BEEP6", "ZV_BEEP9", "ZV_BELL", "ZV_BLIP",
    "ZV_BOOSTER", "ZV_CHIME", "ZV_CLICKH", "ZV_CLICKL", "ZV_CLICKM", "ZV_CONNECTV2", "ZV_CONNECTV3", "ZV_CONNECT",
    "ZV_DINGDONG", "ZV_DISCONNECTV2", "ZV_DISCONNECTV3", "ZV_DISCONNECT", "ZV_FREEFLIGHT", "ZV_GATEOPEN",
    "ZV_GEARWARNING", "ZV_GPSNOCOM", "ZV_GPSNOFIX", "ZV_GREEN", "ZV_HITONE", "ZV_LANDING", "ZV_LONGHITONE",
    "ZV_ORBITER1", "ZV_ORBITER2", "ZV_ORBITER3", "ZV_OVERTARGETH", "ZV_OVERTARGET", "ZV_PROBLEM", "ZV_RED",
    "ZV_S0", "ZV_S1", "ZV_S2", "ZV_S3", "ZV_S4d", "ZV_S4", "ZV_S5d", "ZV_S5", "ZV_S6b", "ZV_S6", "ZV_S7",
    "ZV_SAFETAKEOFF", "ZV_SDHITONE", "ZV_SHORTERCLICKM", "ZV_SHORTHITONE", "ZV_SLIDE", "ZV_SONAR_H1",
    "ZV_SONAR_H2", "ZV_SONAR_H3", "ZV_SONAR_H4", "ZV_SONAR_H5", "ZV_T1", "ZV_T2", "ZV_T3", "ZV_T4", "ZV_T5",
    "ZV_T8", "ZV_TAKEOFF", "ZV_TASKFINISH", "ZV_TASKPOINT", "ZV_TASKSTART", "ZV_TICK", "ZV_TOCK", "ZV_TONEDOWN",
    "ZV_TONEUP", "ZV_WARNING", "ZV_WHISTLE", "MM0", "MM1", "MM2", "MM3", "MM4", "MM5", "MM6", "TARGVISIBLE",
    "UNLOCKMAP", "VOICEDEMO1", "ZV_FREEFLIGHT_LOW", "ZV_LANDING_LOW", "ZV_SAFETAKEOFF_LOW", "ZV_B2b", "ZV_B4",
    "ZV_B5", "ZV_B5b", "ZV_B7",
};

using SC = sound_code;
// The numbers do not match on both sides (IDR_WAV_OVERTONE7 plays ZV_S6b, IDR_WAV_TONE7 plays
// ZV_T8), so a code cannot be worked out from the resource name.
const std::pair<const char*, sound_code> kResourceSounds[] = {
    {"IDR_WAV_HIGHCLICK", SC::ZV_CLICKH},  {"IDR_WAV_CLICK", SC::ZV_SHORTERCLICKM},
    {"IDR_WAV_OVERTONE0", SC::ZV_S0},      {"IDR_WAV_OVERTONE1", SC::ZV_S1},
    {"IDR_WAV_OVERTONE2", SC::ZV_S2},      {"IDR_WAV_OVERTONE3", SC::ZV_S3},
    {"IDR_WAV_OVERTONE4", SC::ZV_S4},      {"IDR_WAV_OVERTONE5", SC::ZV_S5},
    {"IDR_WAV_OVERTONE6", SC::ZV_S6},      {"IDR_WAV_OVERTONE7", SC::ZV_S6b},
    {"IDR_WAV_TONE1", SC::ZV_T1},          {"IDR_WAV_TONE2", SC::ZV_T2},
    {"IDR_WAV_TONE3", SC::ZV_T3},          {"IDR_WAV_TONE4", SC::ZV_T4},
    {"IDR_WAV_TONE7", SC::ZV_T8},          {"IDR_WAV_BTONE2", SC::ZV_B2b},
    {"IDR_WAV_BTONE4", SC::ZV_B4},         {"IDR_WAV_BTONE5", SC::ZV_B5},
    {"IDR_WAV_BTONE6", SC::ZV_B5b},        {"IDR_WAV_BTONE7", SC::ZV_B7},
    {"IDR_WAV_MM0", SC::MM0},              {"IDR_WAV_MM1", SC::MM1},
    {"IDR_WAV_MM2", SC::MM2},              {"IDR_WAV_MM3", SC::MM3},
    {"IDR_WAV_MM4", SC::MM4},              {"IDR_WAV_MM5", SC::MM5},
    {"IDR_WAV_MM6", SC::MM6},
};

// A name-to-value map built once (a repeated name keeps its first value) and
// the reverse lookup, which answers only for a value exactly one name has.
class EnumString {
public:
  template <class Range>
  explicit EnumString(const Range& pairs) {
    for (const auto& [name, code] : pairs) {
      byName_.emplace(name, code);
      auto [it, added] = byValue_.emplace(code, name);
      // A second name for the same value blanks the reverse entry, so From answers "" instead of
      // picking one of the names. A third name finds the entry already there and leaves it null.
      if (!added) it->second = nullptr;
    }
  }
  // Writes code only on a match, so the caller's value survives a failed lookup.
  bool To(const char* name, sound_code& code) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    code = it->second;
    return true;
  }
  const char* From(sound_code code) const {
    auto it = byValue_.find(code);
    return (it == byValue_.end() || it->second == nullptr) ? "" : it->second;
  }

private:
  std::map<std::string, sound_code> byName_;
  std::map<sound_code, const char*> byValue_;
};

const EnumString& SoundNames() {
  // Built on first use by a static initialiser, which C++ runs once even when several threads
  // arrive together. The pairs array may be temporary: byName_ copies the names, and byValue_
  // points at the literals of kSoundNames, which live as long as the program.
  static const EnumString names = [] {
    std::pair<const char*, sound_code> pairs[SOUND_CODE_COUNT];
    for (unsigned i = 0; i < SOUND_CODE_COUNT; ++i) pairs[i] = {kSoundNames[i], static_cast<sound_code>(i)};
    return EnumString(pairs);
  }();
  return names;
}

const EnumString& ResourceNames() {
  static const EnumString names(kResourceSounds);
  return names;
}

// The gate ahead of any lookup: it needs a name, a loaded table, sounds enabled, and at least one
// slot set to play them.
bool SoundsWanted(const char* name) {
  if (name == nullptr || name[0] == '\0' || !bSoundInit || !EnableSoundModes) return false;
  for (bool wanted : UseExtSound) {
    if (wanted) return true;
  }
  return false;
}

}  // namespace

bool SoundCodeFromName(const char* name, sound_code& code) { return name && SoundNames().To(name, code); }
bool SoundCodeFromResource(const char* name, sound_code& code) { return name && ResourceNames().To(name, code); }
const char* SoundCodeName(sound_code code) { return SoundNames().From(code); }
const char* SoundResourceName(sound_code code) { return ResourceNames().From(code); }

bool sound_table::init() {
  // Clearing first means a table file replaces the built-in sentences as a whole: a code the file
  // does not list stays empty and silent.
  reset();
  char path[MAX_PATH];
  LocalPath(path, "_Configuration", "SOUND_TABLE.TXT");
  // LocalPath leaves path empty when the result does not fit; that case gets the built-in table,
  // like a file that cannot be opened.
  ZZIP_FILE* fp = path[0] ? openzip(path, "rb") : nullptr;
  if (fp == nullptr) {
    StartupStore("...Loading default Sound Table : %s", path);
    for (unsigned n = 0; n < SOUND_CODE_COUNT; ++n) {
      char text[32];
      // The number is the code's position in the enum: DROPMARKER, the eleventh entry, gets
      // "ZVALARM,10". Inserting a code in the middle would renumber the sentences of those after
      // it.
      std::snprintf(text, sizeof(text), "ZVALARM,%u", n);
      table_[n] = text;
    }
    return true;
  }
  charset cs = charset::unknown;
  char line[199];  // 198 characters; longer lines come in pieces
  while (ReadString(fp, sizeof(line), line, cs)) {
    if (line[0] == '#') continue;
    // Only the first '=' splits the line, so the sentence itself may contain others. The name must
    // match exactly, with no space before the '='.
    char* equal = std::strchr(line, '=');
    if (equal == nullptr) {
      StartupStore("...Malformed line: %s\r\n", line);
      continue;
    }
    *equal = '\0';
    sound_code code;
    if (!SoundCodeFromName(line, code)) {
      StartupStore("... Cannot find sound: %s\r\n", line);
      continue;
    }
    char* text = equal + 1;
    // Line-end characters are cut off here, as they would otherwise be stored and sent as part of
    // the sentence.
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) text[--length] = '\0';
    set(code, text);
  }
  ZipClose(fp);
  return true;
}

const std::string& sound_table::getNmeaStr(sound_code code) const {
  // The result is a reference, so a code out of range needs an empty string that outlives the
  // call.
  static const std::string empty;
  const unsigned n = static_cast<unsigned>(code);
  return n < SOUND_CODE_COUNT ? table_[n] : empty;
}

void sound_table::set(sound_code code, const char* text) {
  const unsigned n = static_cast<unsigned>(code);
  if (n < SOUND_CODE_COUNT) table_[n] = text ? text : "";
}

void sound_table::reset() {
  for (std::string& text : table_) text.clear();
}

SoundGlobalInit::SoundGlobalInit() {
  // Both maps are built here rather than at the first sound, and the flag goes up last, when the
  // table is ready to be read.
  SoundNames();
  ResourceNames();
  bSoundInit = SoundTable.init();
}

SoundGlobalInit::~SoundGlobalInit() { bSoundInit = false; }

bool IsSoundInit() { return bSoundInit; }
bool SetSoundVolume() { return false; }

void ZVSound(const char* name) {
  if (!SoundsWanted(name)) return;
  char copy[100];
  // The lookup needs the name without its extension, so a copy is cut at the dot and the caller's
  // text stays untouched. The copy holds at most 99 characters.
  std::snprintf(copy, sizeof(copy), "%s", name);
  char* dot = std::strrchr(copy, '.');
  if (dot == nullptr) return;
  *dot = '\0';
  sound_code code = sound_code::DEFAULT;
  if (!SoundCodeFromName(copy, code)) code = sound_code::DEFAULT;
  PlayExtSound(code);
}

void PlayResource(const char* name) {
  if (!SoundsWanted(name)) return;
  sound_code code = sound_code::DEFAULT;
  if (!SoundCodeFromResource(name, code)) code = sound_code::DEFAULT;
  PlayExtSound(code);
}

void PlayExtSound(sound_code code) {
  const std::string& text = SoundTable.getNmeaStr(code);
  if (text.empty()) return;
  for (int k = 0; k < NUMDEV; ++k) {
    // k is both the index into UseExtSound and the port number of the device, so the two must keep
    // the same numbering.
    if (UseExtSound[k]) devWriteNMEAString(devGetDeviceOnPort(k), text.c_str());
  }
}
