#include "calc/task/GpxTask.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskFile.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// The format code of a waypoint that came from a route.
constexpr short kGpxFormat = 5;
constexpr int kFirstPointFlags = START;
constexpr int kLastPointFlags = FINISH;
constexpr int kRoutePointFlags = WAYPOINTFLAG | TURNPOINT;

bool ParseCoordinate(const char* text, double limit, double* v) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const double d = std::strtod(text, &end);
  while (*end == ' ' || *end == '\t') ++end;
  if (end == text || *end != '\0' || !std::isfinite(d) || d < -limit || d > limit) return false;
  *v = d;
  return true;
}

const char* ChildText(const XMLNode& node, const char* name) {
  const XMLNode child = node.getChildNode(name);
  return child.isEmpty() ? nullptr : child.getText();
}

void RouteSettings() {
  if (AircraftCategory == umGAaircraft) {
    StartLine = 1;
    StartRadius = 1000;
    SectorType = 3;
    SectorRadius = 1000;
    FinishLine = 0;
    FinishRadius = 500;
  } else {
    StartLine = 2;
    StartRadius = 1500;
    SectorType = 0;
    SectorRadius = 2000;
    FinishLine = 0;
    FinishRadius = 3000;
  }
  AATEnabled = false;
  AutoAdvance = ADVANCE_AUTO;
  StartHeightRef = 1;
  PGOptimizeRoute = false;
}

// The waypoint of an earlier task point at the same place (and of the same
// name unless the point has none), -1 when there is none.
int EarlierRoutePoint(const WAYPOINT& wp, int taken, bool nameless) {
  for (int k = 0; k < taken; ++k) {
    const WAYPOINT& earlier = WayPointList[Task[k].Index];
    if (std::fabs(earlier.Latitude - wp.Latitude) < 0.000001 && std::fabs(earlier.Longitude - wp.Longitude) < 0.000001 &&
        (nameless || std::strncmp(earlier.Name, wp.Name, 29) == 0))
      return Task[k].Index;
  }
  return -1;
}

// The route's points into the task; false when the route is refused.
bool ReadRoute(const XMLNode& gpx) {
  const XMLNode route = gpx.getChildNode("rte");
  if (route.isEmpty()) return false;
  const int n = route.nChildNode("rtept");
  if (n < 1 || n > MAXTASKPOINTS) return false;
  int taken = 0;
  for (int i = 0; i < n; ++i) {
    const XMLNode point = route.getChildNode("rtept", i);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof wp);
    if (!ParseCoordinate(point.getAttribute("lat"), 90, &wp.Latitude) ||
        !ParseCoordinate(point.getAttribute("lon"), 180, &wp.Longitude)) {
      ClearTask();
      return false;
    }
    if (const char* ele = ChildText(point, "ele")) {
      const double altitude = std::strtod(ele, nullptr);
      if (std::isfinite(altitude)) wp.Altitude = altitude;
    }
    // A longer name is cut at a whole character. The name is optional in a
    // route; a task point without one could not be saved and read back.
    const char* name = ChildText(point, "name");
    if (name != nullptr) CopyTruncateString(wp.Name, sizeof wp.Name, name, 30);
    if (wp.Name[0] == '\0') std::snprintf(wp.Name, sizeof wp.Name, "RTEPT %d", i + 1);
    if (const char* comment = ChildText(point, "cmt")) SetWaypointText(wp.Comment, comment);
    wp.Format = kGpxFormat;
    wp.Style = 1;
    if (taken == 0) {
      wp.Flags = kFirstPointFlags;
    } else if (taken == n - 1) {
      wp.Flags = kLastPointFlags;
    } else {
      wp.Flags = kRoutePointFlags;
    }
    // A route that comes back to one of its points (a closed triangle) has
    // that point's waypoint again, whatever flags its place in the route
    // gives it; a nameless point there is that point too.
    int index = EarlierRoutePoint(wp, taken, name == nullptr || *name == '\0');
    if (index < 0) {
      const bool airfield =
          AircraftCategory == umGAaircraft && (wp.Flags == kFirstPointFlags || wp.Flags == kLastPointFlags);
      index = FindOrAddWaypoint(&wp, airfield);
    }
    FreeWaypointTexts(wp);
    if (index >= 0) Task[taken++].Index = index;
  }
  return true;
}

}  // namespace

bool LoadGpxTask(const char* szFileName) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  StartupStore(". LoadGpxTask : <%s>%s", szFileName ? szFileName : "", "\r\n");
  ClearTask();

  FILE* f = szFileName ? std::fopen(szFileName, "rb") : nullptr;
  if (f != nullptr) {
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool readOk = std::ferror(f) == 0;
    std::fclose(f);
    if (!readOk) return false;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr || !ValidateUTF8(text.c_str())) return false;
    XMLResults results{};
    const XMLNode gpx = XMLNode::parseString(text.c_str(), "gpx", &results);
    if (gpx.isEmpty() && results.error != eXMLErrorTagNotFound) return false;
    if (!gpx.isEmpty()) {
      if (gpx.nChildNode() == 0 || !XmlRootClosed(text, "gpx")) return false;
      if (!ReadRoute(gpx)) return false;
    }
  }

  RouteSettings();
  RefreshTask();
  TaskModified = false;
  TargetModified = false;
  CopyTruncateString(LastTaskFileName, szFileName ? szFileName : "");
  return true;
}
