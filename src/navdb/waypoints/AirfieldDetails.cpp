#include "navdb/waypoints/AirfieldDetails.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "lib/TextFile.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "core/ProgressDialog.h"

namespace {

// A section's text holds at most this many bytes.
constexpr size_t kMaxDetails = 4998;

std::string Upper(const char* s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool HasVisibleAscii(const char* s) {
  for (; *s; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    if (c > ' ' && c < 0x80) return true;
  }
  return false;
}

}  // namespace

namespace {

constexpr const char* kHome = "=HOME";
constexpr const char* kPreferred[] = {"=HOME", "=PREF", "=PREFERRED"};
constexpr const char* kAirfieldSuffixes[] = {" A/F", " AF", " A/D", " AD"};

bool Landable(const WAYPOINT& wp) { return (wp.Flags & (AIRPORT | LANDPOINT)) != 0; }

// The first waypoints of each upper-case name: once for a whole file, so a
// section costs a few look-ups instead of a pass over every waypoint.
class AirfieldNames {
public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  AirfieldNames() {
    byName.reserve(WayPointList.size());
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      First& first = byName.try_emplace(Upper(WayPointList[i].Name)).first->second;
      if (first.any == kNone) first.any = i;
      if (first.landable == kNone && Landable(WayPointList[i])) first.landable = i;
    }
  }

  // The first waypoint the section N (upper case) belongs to, or kNone: the
  // least of the first waypoint of each name the section may mean.
  size_t Find(const std::string& N) const {
    size_t best = kNone;
    auto take = [&](const std::string& name, bool landable) {
      const auto found = byName.find(name);
      if (found != byName.end()) best = std::min(best, landable ? found->second.landable : found->second.any);
    };
    take(N, false);
    for (const char* suffix : kAirfieldSuffixes) take(N + suffix, false);
    for (const char* tag : kPreferred) {
      const size_t n = std::strlen(tag);
      if (N.size() < n || N.compare(N.size() - n, n, tag) != 0) continue;
      // The home may be any waypoint; a preferred place is a landable one.
      take(N.substr(0, N.size() - n), std::strcmp(tag, kHome) != 0);
    }
    return best;
  }

private:
  struct First {
    size_t any = kNone;
    size_t landable = kNone;
  };
  std::unordered_map<std::string, First> byName;
};

// Attaches the section N (upper case) to the first waypoint it belongs to:
// the home (its name and "=HOME"), a preferred landable ("=HOME", "=PREF",
// "=PREFERRED"), the name itself or the name with an airfield suffix.
void AttachAirfieldDetail(const AirfieldNames& names, const std::string& N, const char* Details) {
  const size_t i = names.Find(N);
  if (i == AirfieldNames::kNone) return;
  WAYPOINT& wp = WayPointList[i];
  const std::string U = Upper(wp.Name);
  if (N == U + kHome) {
    HomeWaypoint = static_cast<int>(i);
    AirfieldsHomeWaypoint = static_cast<int>(i);
  }
  if (Landable(wp)) {
    for (const char* tag : kPreferred) {
      if (N == U + tag && i < WayPointCalc.size()) WayPointCalc[i].Preferred = true;
    }
  }
  if (Details != nullptr && Details[0] != '\0') {
    SetWaypointText(wp.Details, Details);
  }
}

}  // namespace

void LookupAirfieldDetail(char* Name, char* Details) {
  if (WayPointList.size() <= NUMRESWP) return;
  for (char* p = Name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  AttachAirfieldDetail(AirfieldNames(), Name, Details);
}

void ParseAirfieldDetails(ZZIP_FILE* fp) {
  if (fp == nullptr) return;
  charset cs = charset::unknown;
  char line[501];
  std::string name;
  std::string details;
  bool inSection = false;
  const bool anyWaypoint = WayPointList.size() > NUMRESWP;
  const AirfieldNames names;
  auto finish = [&]() {
    if (!inSection || !anyWaypoint) return;
    AttachAirfieldDetail(names, Upper(name.c_str()), details.c_str());
  };
  while (ReadString(fp, 500, line, cs)) {
    if (line[0] == '[') {
      finish();
      const char* start = line + 1;
      const char* end = std::strchr(start, ']');
      size_t len = end ? static_cast<size_t>(end - start) : std::strlen(start);
      // A long name is cut at a character boundary.
      if (len > 199) len = TruncateStringUTF8(start, 199, 199);
      name.assign(start, len);
      details.clear();
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    std::string text;
    for (const char* p = line; *p; ++p) {
      if (*p != '\r') text += *p;
    }
    // Leading lines without any visible character are passed over.
    if (details.empty() && !HasVisibleAscii(text.c_str())) continue;
    if (details.size() + text.size() + 2 <= kMaxDetails) {
      details += text;
      details += "\r\n";
    }
  }
  finish();
}

ZZIP_FILE* OpenAirfieldDetails() {
  if (szAirfieldFile[0] == '\0') return nullptr;
  char path[MAX_PATH];
  ZZIP_FILE* fp = nullptr;
  if (SafeLocalPath(path, "_Waypoints", szAirfieldFile)) {
    fp = openzip(path, "rb");
  }
  StartupStore(". open AirfieldFile %s <%s> ", fp ? "" : "FAILED", szAirfieldFile);
  return fp;
}

void CloseAirfieldDetails(ZZIP_FILE* fp) {
  if (fp != nullptr) ZipClose(fp);
}

void ReadAirfieldFile() {
  CreateProgressDialog(MsgToken(400));
  ZZIP_FILE* fp = OpenAirfieldDetails();
  if (fp == nullptr) return;
  ParseAirfieldDetails(fp);
  CloseAirfieldDetails(fp);
}
