#include "core/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include <sys/stat.h>

#include "lib/FileReplace.h"
#include "core/FileProblems.h"
#include "core/PasswordStore.h"
#include "core/ProfileKeys.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"

namespace {

// A broken file logs a line per refused line, but no more than this many.
constexpr int kMaxLoadLogLines = 20;
int loadLogLines = -1;  // -1 outside a load: every refusal is logged

// A decimal integer with an optional sign; what follows the digits is
// ignored and a text that is no number reads as 0. False when the number does
// not fit the 64-bit range.
bool ParseInteger(const char* text, long long& value) {
  errno = 0;
  char* end;
  value = std::strtoll(text, &end, 10);
  if (end == text) value = 0;
  return errno != ERANGE;
}

bool FitsType(ProfileType type, long long v) {
  switch (type) {
    case ProfileType::Bool:
      return true;
    case ProfileType::Int:
    case ProfileType::Real:
      return v >= INT_MIN && v <= INT_MAX;
    case ProfileType::Short:
      return v >= SHRT_MIN && v <= SHRT_MAX;
    case ProfileType::UShort:
      return v >= 0 && v <= USHRT_MAX;
    case ProfileType::UChar:
      return v >= 0 && v <= UCHAR_MAX;
    case ProfileType::UInt:
      return v >= 0 && v <= UINT_MAX;
    case ProfileType::Text:
      return false;
  }
  return false;
}

// The reader takes a text back only up to a double quote, CR or LF: such a
// text would lose or inject keys, so it is not accepted into a setting.
bool StorableText(const char* text) {
  return ValidateUTF8(text) && std::strpbrk(text, "\"\r\n") == nullptr;
}

// Converts value into the key's setting. False, with the setting untouched,
// when the value does not fit it.
bool ConvertValue(const ProfileKey& key, const char* value) {
  if (key.type == ProfileType::Text) {
    if (!StorableText(value)) {
      ProfileLog("... Profile: text of %s is not valid UTF-8 or holds a quote or line end, skipped",
              key.name);
      return false;
    }
    CopyTruncateString(static_cast<char*>(key.setting), key.size, value);
    return true;
  }
  long long v;
  if (!ParseInteger(value, v) || !FitsType(key.type, v)) {
    ProfileLog("... Profile: value <%.40s> of %s out of range, skipped", value, key.name);
    return false;
  }
  switch (key.type) {
    case ProfileType::Bool:
      *static_cast<bool*>(key.setting) = v == 1;
      break;
    case ProfileType::Int:
      *static_cast<int*>(key.setting) = static_cast<int>(v);
      break;
    case ProfileType::Short:
      *static_cast<short*>(key.setting) = static_cast<short>(v);
      break;
    case ProfileType::UShort:
      *static_cast<unsigned short*>(key.setting) = static_cast<unsigned short>(v);
      break;
    case ProfileType::UChar:
      *static_cast<unsigned char*>(key.setting) = static_cast<unsigned char>(v);
      break;
    case ProfileType::UInt:
      *static_cast<unsigned*>(key.setting) = static_cast<unsigned>(v);
      break;
    case ProfileType::Real:
      *static_cast<double*>(key.setting) = static_cast<double>(v) / key.scale;
      break;
    case ProfileType::Text:
      break;
  }
  return true;
}

template <class T>
bool StoreNumber(void* setting, double value) {
  const double lo = static_cast<double>(std::numeric_limits<T>::lowest());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  const T v = static_cast<T>(std::clamp(value, lo, hi));
  if (*static_cast<T*>(setting) == v) return false;
  *static_cast<T*>(setting) = v;
  return true;
}

void StoreFactory(const ProfileKey& key) {
  if (key.type == ProfileType::Text)
    CopyTruncateString(static_cast<char*>(key.setting), key.size, key.factory.text != nullptr ? key.factory.text : "");
  else
    SetProfileKeyNumber(key, key.factory.number);
}

bool ApplyKey(const ProfileKey& key, const char* value) {
  unsigned char previous[MAX_PATH];
  const size_t size = key.size <= sizeof previous ? key.size : sizeof previous;
  std::memcpy(previous, key.setting, size);
  if (ConvertValue(key, value) && (key.onRead == nullptr || key.onRead(key))) return true;
  std::memcpy(key.setting, previous, size);
  return false;
}

// ---- line patterns of the loader

bool IsKeyChar(char c) {
  return c != '\0' && c != '#' && c != '=' && c != '\r' && c != '\n' && c != ' ';
}

enum class LineMatch { None, Text, Integer };

// Splits a line of the key form into key and value (both in line, which is
// changed). The text form needs its closing quote; the integer form is
// reformatted as plain decimal into number.
LineMatch MatchLine(char* line, const char*& key, const char*& value, char (&number)[24]) {
  char* p = line;
  while (IsKeyChar(*p)) ++p;
  if (p == line || *p != '=') return LineMatch::None;
  *p++ = '\0';
  key = line;

  if (*p == '"') {
    char* text = ++p;
    while (*p != '\0' && *p != '"' && *p != '\r' && *p != '\n') ++p;
    if (*p != '"') return LineMatch::None;
    *p = '\0';
    value = text;
    return LineMatch::Text;
  }

  const char* digits = p;
  if (*digits == '+' || *digits == '-') ++digits;
  if (*digits < '0' || *digits > '9') return LineMatch::None;
  long long v;
  if (!ParseInteger(p, v) || v < INT_MIN || v > INT_MAX) {
    ProfileLog("... Profile: number of %s out of range, skipped", key);
    value = nullptr;
    return LineMatch::Integer;
  }
  std::snprintf(number, sizeof number, "%lld", v);
  value = number;
  return LineMatch::Integer;
}

bool IsVersionKey(const char* key) {
  return std::strcmp(key, "ZVVERSION") == 0 || std::strcmp(key, "PROFILEVERSION") == 0;
}

// ---- damaged files

// The loader's line buffer holds 525 characters: a longer line is read in
// pieces, none of which the writers would have written.
constexpr size_t kLongestLine = 523;

// Files found but not read in this run: the writers leave them alone.
std::set<std::string> unreadFiles;

bool IsUnread(const char* path) { return unreadFiles.count(path) > 0; }

bool LongLine(const std::string& content) {
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    size_t length = end - start;
    if (length > 0 && content[end - 1] == '\r') --length;
    if (length > kLongestLine) return true;
    start = end + 1;
  }
  return false;
}

bool NotText(const std::string& content) {
  if (!ValidateUTF8(content.c_str())) return true;
  for (const char c : content) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\r' && c != '\n' && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

bool EndsWith(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The first name beside path that no file has; path + ".bad9" when all are
// taken (that copy is then replaced, the eight before it kept).
std::string BadName(const char* path) {
  std::string name = std::string(path) + ".bad";
  for (int k = 2; k <= 9; ++k) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0) return name;
    name = std::string(path) + ".bad" + std::to_string(k);
  }
  return name;
}

// ---- writers

void AppendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string& out, const char* format, ...) {
  char line[MAX_PATH + 100];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  out += line;
  out += "\r\n";
}

void WriteKey(std::string& out, const ProfileKey& key) {
  const void* v = key.writeFrom != nullptr ? key.writeFrom(key) : key.setting;
  switch (key.type) {
    case ProfileType::Bool:
      ZVWriteToProfile(out, key.name, *static_cast<const bool*>(v));
      break;
    case ProfileType::Int:
      ZVWriteToProfile(out, key.name, *static_cast<const int*>(v));
      break;
    case ProfileType::Short:
      ZVWriteToProfile(out, key.name, static_cast<int>(*static_cast<const short*>(v)));
      break;
    case ProfileType::UChar:
      ZVWriteToProfile(out, key.name, static_cast<int>(*static_cast<const unsigned char*>(v)));
      break;
    case ProfileType::UShort:
      ZVWriteToProfile(out, key.name,
                       static_cast<unsigned>(*static_cast<const unsigned short*>(v)));
      break;
    case ProfileType::UInt:
      ZVWriteToProfile(out, key.name, *static_cast<const unsigned*>(v));
      break;
    case ProfileType::Real:
      ZVWriteToProfile(out, key.name, *static_cast<const double*>(v) * key.scale);
      break;
    case ProfileType::Text:
      ZVWriteToProfile(out, key.name, static_cast<const char*>(v));
      break;
  }
}

bool WriteProfileFile(const char* szFile, ProfileFileKind kind, const char* header,
                      const char* failFormat) {
  if (szFile == nullptr || *szFile == '\0') {
    StartupStore(failFormat, "");
    return false;
  }
  if (IsUnread(szFile)) {
    // What would be written is not what the file holds.
    StartupStore("...... Profile <%s> was not read: not written over", szFile);
    return false;
  }
  std::string out;
  AppendLine(out, "%s", header);
  AppendLine(out, "### THIS FILE IS ENCODED IN UTF8");
  AppendLine(out, "ZVVERSION=\"%s.%s\"", ZEVARO_VERSION_MAJOR, ZEVARO_VERSION_MINOR);
  AppendLine(out, "PROFILEVERSION=2");
  size_t count;
  const ProfileKey* keys = ProfileKeyTable(&count);
  for (size_t i = 0; i < count; ++i) {
    const ProfileKey& key = keys[i];
    if (key.file != kind || key.when == pwNever) continue;
    if (key.when == pwSaveRuntime && !SaveRuntime) continue;
    WriteKey(out, key);
  }
  out += "\r\n";
  if (!WriteFileReplacing(szFile, out.data(), out.size())) {
    StartupStore(failFormat, szFile);
    return false;
  }
  return true;
}

template <typename T>
void SetIfKey(const char* curname, const char* curvalue, const char* lookupname, T* lookupvalue,
              ProfileType type, size_t size = sizeof(T), double scale = 1) {
  if (curname == nullptr || lookupname == nullptr || curvalue == nullptr || lookupvalue == nullptr ||
      std::strcmp(curname, lookupname) != 0) {
    return;
  }
  const ProfileKey key{lookupname, type, lookupvalue, size, scale, pfNone, pwNever, nullptr, nullptr};
  ApplyKey(key, curvalue);
}

}  // namespace

void ProfileLog(const char* format, ...) {
  if (loadLogLines >= 0 && ++loadLogLines > kMaxLoadLogLines) return;
  char text[600];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  StartupStore("%s", text);
}

bool ZVParseProfileString(const char* sname, const char* svalue) {
  if (svalue == nullptr) return false;
  const ProfileKey* key = FindProfileKey(sname);
  if (key == nullptr) return false;
  return ApplyKey(*key, svalue);
}

bool ZVProfileLoad(const char* szFile) {
  FILE* f = (szFile != nullptr && *szFile != '\0') ? std::fopen(szFile, "rb") : nullptr;
  if (f == nullptr) {
    StartupStore(".... LoadProfile <%s> open failed", szFile != nullptr ? szFile : "");
    return false;
  }
  SetProfileKeyLoadingFile(szFile);
  loadLogLines = 0;

  bool matched = false;
  char line[526];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    const char *key = nullptr, *value = nullptr;
    char number[24];
    const LineMatch m = MatchLine(line, key, value, number);
    if (m == LineMatch::None) {
      // Header lines, comments and empty lines are expected.
      if (line[0] != '#' && line[0] != '\r' && line[0] != '\n' && line[0] != '\0') {
        StripRight(line);
        ProfileLog("... Profile: line <%.60s> not understood, skipped", line);
      }
      continue;
    }
    matched = true;
    if (value == nullptr || IsVersionKey(key)) continue;
    const ProfileKey* k = FindProfileKey(key);
    if (k == nullptr) {
      ProfileLog("... Profile: unknown key <%.60s>, skipped", key);
      continue;
    }
    ApplyKey(*k, value);
  }
  std::fclose(f);
  if (loadLogLines > kMaxLoadLogLines) {
    StartupStore("... Profile: %d more lines of <%s> skipped", loadLogLines - kMaxLoadLogLines,
                 szFile);
  }
  loadLogLines = -1;
  SetProfileKeyLoadingFile(nullptr);
  return matched;
}

ProfileDamage ProfileContentDamage(const std::string& content) {
  if (content.empty()) return ProfileDamage::Empty;
  if (content.find('\0') != std::string::npos) return ProfileDamage::NulBytes;
  if (NotText(content)) return ProfileDamage::NotText;
  if (LongLine(content)) return ProfileDamage::LongLine;
  if (content.back() != '\n') return ProfileDamage::CutShort;
  if (content.compare(0, 10, "### ZEVARO") == 0 && !EndsWith(content, "\r\n\r\n")) return ProfileDamage::CutShort;
  return ProfileDamage::None;
}

bool ZVProfileLoadStart(const char* szFile) {
  struct stat st;
  if (szFile == nullptr || *szFile == '\0' || stat(szFile, &st) != 0) return ZVProfileLoad(szFile);
  std::string content;
  bool opened;
  if (!S_ISREG(st.st_mode) || !ReadWholeFile(szFile, &content, &opened) || !opened) {
    StartupStore("... Profile <%s> exists but cannot be read", szFile);
    unreadFiles.insert(szFile);
    NoteFileProblem(szFile, 2387);
    return false;
  }
  const ProfileDamage damage = ProfileContentDamage(content);
  if (damage == ProfileDamage::None) {
    unreadFiles.erase(szFile);
    return ZVProfileLoad(szFile);
  }
  StartupStore("... Profile <%s> is damaged (kind %d), reading what it holds", szFile, static_cast<int>(damage));
  const bool loaded = ZVProfileLoad(szFile);
  if (content.find("LiveTrackerpwd=") == std::string::npos) {
    // The password's line is lost: the store still has the pilot file's
    // entry, which the next save would otherwise remove.
    char kept[sizeof LiveTrackerpwd_Config];
    if (PasswordStoreGet(szFile, kept, sizeof kept) && kept[0] != '\0') CopyTruncateString(LiveTrackerpwd_Config, kept);
  }
  const std::string bad = BadName(szFile);
  if (std::rename(szFile, bad.c_str()) != 0) {
    StartupStore("... Profile <%s> cannot be renamed to <%s>", szFile, bad.c_str());
    unreadFiles.insert(szFile);
    NoteFileProblem(szFile, 2386);
    return loaded;
  }
  StartupStore("... Profile <%s> kept as <%s>", szFile, bad.c_str());
  const size_t slash = bad.rfind('/');
  NoteFileProblem(szFile, 2385, bad.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  return loaded;
}

bool ZVProfileSave(const char* szFile) {
  return WriteProfileFile(szFile, pfSystem, "### ZEVARO PROFILE - DO NOT EDIT",
                          "...... SaveProfile <%s> open for write FAILED!");
}

bool ZVAircraftSave(const char* szFile) {
  return WriteProfileFile(szFile, pfAircraft, "### ZEVARO AICRAFT PROFILE - DO NOT EDIT",
                          "......  AircraftSaveProfile <%s> open for write FAILED!");
}

bool ZVPilotSave(const char* szFile) {
  // The password goes to its own store; the file carries it empty.
  bool stored = true;
  if (szFile != nullptr && *szFile != '\0' && !IsUnread(szFile) && !PasswordStoreSet(szFile, LiveTrackerpwd_Config)) {
    StartupStore("......  PilotSaveProfile <%s>: live-tracking password NOT saved", szFile);
    stored = false;
  }
  const bool written = WriteProfileFile(szFile, pfPilot, "### ZEVARO PILOT PROFILE - DO NOT EDIT",
                                        "......  PilotSaveProfile <%s> open for write FAILED!");
  return written && stored;
}

bool ZVDeviceSave(const char* szFile) {
  return WriteProfileFile(szFile, pfDevice, "### ZEVARO DEVICE PROFILE - DO NOT EDIT",
                          "......  DeviceSaveProfile <%s> open for write FAILED!");
}

void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        bool* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::Bool);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        double* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::Real);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        int* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::Int);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        unsigned* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::UInt);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        short* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::Short);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        unsigned short* lookupvalue) {
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::UShort);
}
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        char* lookupvalue, size_t size) {
  if (size == 0) return;
  SetIfKey(curname, curvalue, lookupname, lookupvalue, ProfileType::Text, size);
}

void ReadDeviceSettings(int devIdx, char* Name) {
  if (Name == nullptr) return;
  if (devIdx < 0 || devIdx >= NUMDEV || dwDeviceName[devIdx][0] == '\0') {
    std::strcpy(Name, "DISABLED");
    return;
  }
  std::strcpy(Name, dwDeviceName[devIdx]);
}

void ReadPortSettings(int devIdx, char* szPort_n, unsigned* SpeedIndex, unsigned* Bit1Index) {
  if (devIdx < 0) devIdx = 0;
  if (devIdx >= NUMDEV) devIdx = NUMDEV - 1;
  if (szPort_n != nullptr) std::strcpy(szPort_n, szPort[devIdx]);
  if (SpeedIndex != nullptr) *SpeedIndex = dwSpeedIndex[devIdx];
  if (Bit1Index != nullptr) *Bit1Index = dwBitIndex[devIdx];
}

void WriteDeviceSettings(int devIdx, const char* Name) {
  if (devIdx < 0 || devIdx >= NUMDEV || Name == nullptr) return;
  CopyTruncateString(dwDeviceName[devIdx], Name);
}

void ZVWriteToProfile(std::string& out, const char* key, bool value) {
  AppendLine(out, "%s=%d", key, value ? 1 : 0);
}
void ZVWriteToProfile(std::string& out, const char* key, int value) {
  AppendLine(out, "%s=%d", key, value);
}
void ZVWriteToProfile(std::string& out, const char* key, unsigned value) {
  AppendLine(out, "%s=%u", key, value);
}
void ZVWriteToProfile(std::string& out, const char* key, double value) {
  AppendLine(out, "%s=%.0f", key, value);
}
void ZVWriteToProfile(std::string& out, const char* key, const char* value) {
  // Settings are filled through the key table, which keeps these out; a text
  // set elsewhere must still not break the file.
  char text[MAX_PATH];
  CopyString(text, value != nullptr ? value : "", sizeof text);
  bool replaced = false;
  for (char* p = text; *p; ++p) {
    if (*p == '"' || *p == '\r' || *p == '\n') {
      *p = ' ';
      replaced = true;
    }
  }
  if (replaced) StartupStore("... Profile: quote or line end in %s written as a blank", key);
  AppendLine(out, "%s=\"%s\"", key, text);
}

void ApplyProfileFactoryValues() {
  size_t count = 0;
  const ProfileKey* keys = ProfileKeyTable(&count);
  for (size_t i = 0; i < count; ++i) {
    if (keys[i].factory.set) StoreFactory(keys[i]);
  }
}

double ProfileKeyNumber(const ProfileKey& key) {
  switch (key.type) {
    case ProfileType::Bool: return *static_cast<const bool*>(key.setting) ? 1 : 0;
    case ProfileType::Int: return *static_cast<const int*>(key.setting);
    case ProfileType::Short: return *static_cast<const short*>(key.setting);
    case ProfileType::UShort: return *static_cast<const unsigned short*>(key.setting);
    case ProfileType::UChar: return *static_cast<const unsigned char*>(key.setting);
    case ProfileType::UInt: return *static_cast<const unsigned*>(key.setting);
    case ProfileType::Real: return *static_cast<const double*>(key.setting);
    case ProfileType::Text: return 0;
  }
  return 0;
}

bool SetProfileKeyNumber(const ProfileKey& key, double value) {
  switch (key.type) {
    case ProfileType::Bool: {
      bool& b = *static_cast<bool*>(key.setting);
      if (b == (value != 0)) return false;
      b = value != 0;
      return true;
    }
    case ProfileType::Int: return StoreNumber<int>(key.setting, value);
    case ProfileType::Short: return StoreNumber<short>(key.setting, value);
    case ProfileType::UShort: return StoreNumber<unsigned short>(key.setting, value);
    case ProfileType::UChar: return StoreNumber<unsigned char>(key.setting, value);
    case ProfileType::UInt: return StoreNumber<unsigned>(key.setting, value);
    case ProfileType::Real: {
      double& d = *static_cast<double*>(key.setting);
      if (d == value) return false;
      d = value;
      return true;
    }
    case ProfileType::Text: return false;
  }
  return false;
}
