// The task file: the names its points are saved under and the helpers
// its save and load share.
#include "calc/task/TaskFile.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/task/TaskFileFields.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

using namespace taskfile;

bool XmlRootClosed(const std::string& text, const char* root) {
  // The XML utility closes what a file leaves open: a file cut short must
  // still end with the root's end tag.
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string end = std::string("</") + root;
  const size_t at = lower.rfind(end);
  if (at == std::string::npos) return false;
  size_t i = at + end.size();
  while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
  return i < lower.size() && lower[i] == '>';
}

char* AllocFormat(const char* fmt, ...) {
  size_t size = 50;
  for (;;) {
    char* text = static_cast<char*>(std::malloc(size));
    if (text == nullptr) return nullptr;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(text, size, fmt, args);
    va_end(args);
    if (n < 0) {
      std::free(text);
      return nullptr;
    }
    if (static_cast<size_t>(n) < size) return text;
    std::free(text);
    size = static_cast<size_t>(n) + 1;
  }
}

void RenameIfVirtual(unsigned index) {
  if (index >= static_cast<unsigned>(NUMRESWP) || index >= WayPointList.size()) return;
  WAYPOINT& wp = WayPointList[index];
  if (LengthUTF8(wp.Name) <= 25) {
    char name[sizeof wp.Name + 4];
    std::snprintf(name, sizeof name, "TSK_%s", wp.Name);
    CopyTruncateString(wp.Name, sizeof wp.Name, name, 30);
  }
  const WAYPOINT& takeoff = WayPointList[RESWP_TAKEOFF];
  if (wp.Latitude == RESWP_INVALIDNUMBER && wp.Longitude == RESWP_INVALIDNUMBER &&
      takeoff.Latitude != RESWP_INVALIDNUMBER) {
    wp.Latitude = takeoff.Latitude;
    wp.Longitude = takeoff.Longitude;
    wp.Altitude = takeoff.Altitude;
  }
}

void PositionName(char* name, size_t size, double latitude, double longitude) {
  // Thousandths of a minute, as a SeeYou file writes positions.
  auto split = [](double v, int* deg, double* min) {
    const long milli = std::lround(std::fabs(v) * 60000.0);
    *deg = static_cast<int>(milli / 60000);
    *min = static_cast<double>(milli % 60000) / 1000.0;
  };
  int latDeg, lonDeg;
  double latMin, lonMin;
  split(latitude, &latDeg, &latMin);
  split(longitude, &lonDeg, &lonMin);
  std::snprintf(name, size, "%02d%06.3f%c %03d%06.3f%c", latDeg, latMin, latitude < 0 ? 'S' : 'N', lonDeg, lonMin,
                longitude < 0 ? 'W' : 'E');
}

namespace {

// The name a waypoint is written under: its own, or for a waypoint without
// one its position, so that the loader finds the task point again.
std::string SavedName(const WAYPOINT& wp) {
  if (wp.Name[0] != '\0') return wp.Name;
  char name[sizeof wp.Name];
  PositionName(name, sizeof name, wp.Latitude, wp.Longitude);
  return name;
}

}  // namespace

const std::string& CTaskFileHelper::NameOf(unsigned index) {
  const auto known = mSavedNames.find(index);
  if (known != mSavedNames.end()) return known->second;
  // Two waypoints of one name (a route's points, a waypoint file's) would
  // both load as the last of them: the later one is written as "name (2)".
  const std::string base = SavedName(WayPointList[index]);
  std::string name = base;
  for (int k = 2; mNamesUsed.count(name) != 0; ++k) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " (%d)", k);
    char cut[sizeof(WAYPOINT::Name)];
    // The suffix whole within what a load keeps of the name.
    const size_t room = std::strlen(suffix);
    CopyTruncateString(cut, sizeof cut - room, base.c_str(), kTaskWaypointNameChars - room);
    name = std::string(cut) + suffix;
  }
  mNamesUsed.insert(name);
  return mSavedNames.emplace(index, name).first->second;
}

const char* getFirstTaskWayPointName(const XMLNode& node) {
  if (node.isEmpty() || node.nChildNode("point") < 1) return nullptr;
  const XMLNode first = node.getChildNode("point", 0);
  int idx;
  if (!ReadInt(first, "idx", &idx) || idx != 0) return nullptr;
  const char* name = first.getAttribute("name");
  return RecordName(name) ? name : nullptr;
}

const char* getLastTaskWayPointName(const XMLNode& node) {
  if (node.isEmpty()) return nullptr;
  const int n = node.nChildNode("point");
  if (n < 2) return nullptr;
  const XMLNode last = node.getChildNode("point", n - 1);
  int idx;
  if (!ReadInt(last, "idx", &idx) || idx + 1 != n) return nullptr;
  const char* name = last.getAttribute("name");
  return RecordName(name) ? name : nullptr;
}
