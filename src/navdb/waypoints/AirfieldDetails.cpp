#include "navdb/waypoints/AirfieldDetails.h"

#include <cctype>
#include <cstring>
#include <string>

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

void LookupAirfieldDetail(char* Name, char* Details) {
  if (WayPointList.size() <= NUMRESWP) return;
  for (char* p = Name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  const std::string N = Name;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    WAYPOINT& wp = WayPointList[i];
    const std::string U = Upper(wp.Name);
    bool belongs = false;
    if (N == U + "=HOME") {
      HomeWaypoint = static_cast<int>(i);
      AirfieldsHomeWaypoint = static_cast<int>(i);
      belongs = true;
    }
    if ((wp.Flags & (AIRPORT | LANDPOINT)) && (N == U + "=HOME" || N == U + "=PREF" || N == U + "=PREFERRED")) {
      if (i < WayPointCalc.size()) WayPointCalc[i].Preferred = true;
      belongs = true;
    }
    if (U == N || U == N + " A/F" || U == N + " AF" || U == N + " A/D" || U == N + " AD") {
      belongs = true;
    }
    if (!belongs) continue;
    if (Details != nullptr && Details[0] != '\0') {
      SetWaypointText(wp.Details, Details);
    }
    return;
  }
}

void ParseAirfieldDetails(ZZIP_FILE* fp) {
  if (fp == nullptr) return;
  charset cs = charset::unknown;
  char line[501];
  std::string name;
  std::string details;
  bool inSection = false;
  auto finish = [&]() {
    if (!inSection) return;
    std::string n = name;
    LookupAirfieldDetail(n.data(), details.data());
  };
  while (ReadString(fp, 500, line, cs)) {
    if (line[0] == '[') {
      finish();
      const char* start = line + 1;
      const char* end = std::strchr(start, ']');
      size_t len = end ? static_cast<size_t>(end - start) : std::strlen(start);
      if (len > 199) len = 199;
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
