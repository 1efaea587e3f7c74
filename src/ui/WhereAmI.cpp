/*
 * Composes a plain-language text of what lies around the aircraft, on a background thread. Start
 * launches run, which stores the text of ComposeWhereAmI in toracle and then clears `running`; the
 * reader joins before using the text. ComposeWhereAmI copies the position and waypoints under
 * their locks, searches the topology under the graphics lock and appends big city, place, water
 * and waypoints in that order, before the whole is put in upper case and cut to size.
 */
#include "ui/WhereAmI.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/topology/NearestTopology.h"
#include "navdb/topology/Topology.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "lib/ThreadName.h"

namespace {

// Counts the closing null, so the text itself has at most 999 bytes.
constexpr size_t kReportSize = 1000;
constexpr double kWaypointRange = 70000.0;

// The attribute has the compiler check the arguments against the format. It needs a declaration of
// its own, as GCC does not accept it in this position on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[400];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// What the report needs of a waypoint, copied under the task lock.
struct WaypointCopy {
  // An owned string, so the name stays valid after the task lock is released.
  std::string name;
  double latitude, longitude;
  short style;
  bool landable, airport;
  short type;
};

// The result belongs with the unit name from Units::GetDistanceName.
double UserDistance(double metres) { return metres * DISTANCEMODIFY; }

}  // namespace

// Eight sectors of about 45 degrees, the first one wrapping across 0 from 338 to 23; a bearing of
// 100 gives token 1705. The bearing is expected within 0 to 360, as a negative one would fall into
// the first sector.
const char* DegreesToText(double bearing) {
  if (bearing < 23 || bearing >= 338) return MsgToken(1703);
  if (bearing < 68) return MsgToken(1704);
  if (bearing < 113) return MsgToken(1705);
  if (bearing < 158) return MsgToken(1706);
  if (bearing < 203) return MsgToken(1707);
  if (bearing < 248) return MsgToken(1708);
  if (bearing < 293) return MsgToken(1709);
  return MsgToken(1710);
}

std::string OracleFormatDistance(const char* name, const char* type, double distance, double bearing, int) {
  char text[151];
  if (distance > 3000) {
    snprintf(text, sizeof text, "%.0f %s %s %s %s <%s>", UserDistance(distance), Units::GetDistanceName(),
             DegreesToText(bearing), MsgToken(1711), type, name);
  } else {
    snprintf(text, sizeof text, "%s %s <%s>", MsgToken(distance > 1500 ? 1712 : 1713), type, name);
  }
  // snprintf cuts by bytes, so the last character may be left incomplete.
  CropIncompleteUTF8(text);
  return text;
}

std::string UpperCaseUTF8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const char* p = text.c_str();
  while (*p) {
    const unsigned length = SequenceLengthUTF8(p);
    if (length == 0) {  // a broken byte is kept as it is
      out += *p++;
      continue;
    }
    const auto [ch, next] = NextUTF8(p);
    // In Latin-1 a capital lies 32 below its small letter: U+00E9 becomes U+00C9. U+00F7 is the
    // division sign and no letter, and U+00FF is left alone because its capital lies outside
    // Latin-1.
    unsigned upper = ch;
    if (ch >= 'a' && ch <= 'z') upper = ch - 32;
    else if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) upper = ch - 32;
    if (upper == ch) {
      out.append(p, next);
    } else {
      char buffer[8];
      char* end = UnicodeToUTF8(upper, buffer);
      out.append(buffer, end);
    }
    p = next;
  }
  return out;
}

std::string ComposeWhereAmI() {
  // Position and waypoints are copied first, each under its own lock, before
  // the terrain/graphics lock (ranked after both) is taken.
  double latitude, longitude;
  {
    ScopeLock lock(CritSec_FlightData);
    latitude = GPS_INFO.Latitude;
    longitude = GPS_INFO.Longitude;
  }
  // The topology search is centred on the pan position, while the waypoint distances below start
  // from the GPS position.
  const double panLatitude = MapWindow::PanLatitude, panLongitude = MapWindow::PanLongitude;
  std::vector<WaypointCopy> waypoints;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Only the file waypoints that may lie in range, in list order.
    std::vector<uint32_t> near;
    // A list no longer than NUMRESWP has no file waypoints, so the search is skipped.
    if (WayPointList.size() > size_t(NUMRESWP)) WaypointsNear(latitude, longitude, kWaypointRange, near);
    for (const uint32_t i : near) {
      const WAYPOINT& w = WayPointList[i];
      if (w.Style == STYLE_THERMAL) continue;
      // WayPointCalc runs parallel to the list but may be shorter; a waypoint without an entry
      // counts as not landable and of type 0.
      const bool calc = i < WayPointCalc.size();
      waypoints.push_back({w.Name, w.Latitude, w.Longitude, w.Style, calc && WayPointCalc[i].IsLandable,
                           calc && WayPointCalc[i].IsAirport, calc ? WayPointCalc[i].WpType : short(0)});
    }
  }

  ScopeLock graphics(CritSec_TerrainDataGraphics);
  // Fills the shared Nearest results that are read below, so the lock stays held while the text is
  // built.
  SearchNearestTopology(panLatitude, panLongitude);

  std::string text = MsgToken(1724);
  text += "\n\n";
  const char* unit = Units::GetDistanceName();

  if (NearestBigCity.Valid) {
    text += OracleFormatDistance(NearestBigCity.Name, MsgToken(1714), NearestBigCity.Distance, NearestBigCity.Bearing, 0);
    text += "\n";
  }

  const NearestTopoItem* place = nullptr;
  if (NearestCity.Valid) {
    place = &NearestCity;
    // The small city must be more than 3 km nearer to replace the city: with the city at 10000 m,
    // one at 6500 m wins and one at 7500 m does not.
    if (NearestSmallCity.Valid && NearestSmallCity.Distance < NearestCity.Distance - 3000) place = &NearestSmallCity;
  } else if (NearestSmallCity.Valid) {
    place = &NearestSmallCity;
  }
  bool placeNear = false;
  if (place != nullptr) {
    if (place->Distance > 1500) {
      text += Format("%.0f %s %s %s ", UserDistance(place->Distance), unit, DegreesToText(place->Bearing), MsgToken(1715));
    } else {
      text += Format("%s ", MsgToken(1716));
      placeNear = true;
    }
    text += Format("<%s>", place->Name);
  }

  // Whether the waypoint line may join the place's line ("near" phrase).
  bool nearPhrase = placeNear;
  // Set when near water has been named after the place; the waypoint then takes the phrase that
  // starts a new line.
  bool waterNearAfterPlace = false;
  if (NearestWaterArea.Valid) {
    const NearestTopoItem& water = NearestWaterArea;
    // With a place known, water is named only below 6 km: for a place at 1 km, water at 1900 m
    // joins its line, at 5000 m it gets its own, and at 8000 m it is left out. Without a place it
    // is named at whatever distance was found.
    if (place != nullptr) {
      if (water.Distance < 2000) {
        text += placeNear ? Format(" %s %s", MsgToken(1717), water.Name) : Format("\n%s %s", MsgToken(1718), water.Name);
        waterNearAfterPlace = true;
      } else if (water.Distance < 6000) {
        text += Format("\n%s %s", MsgToken(placeNear ? 1719 : 1718), water.Name);
      }
    } else if (water.Distance > 2000) {
      text += Format("%.0f %s %s %s <%s>", UserDistance(water.Distance), unit, DegreesToText(water.Bearing),
                     MsgToken(1711), water.Name);
    } else {
      text += Format("%s <%s>", MsgToken(1718), water.Name);
      nearPhrase = true;
    }
  }
  const bool foundTopology = NearestBigCity.Valid || place != nullptr || NearestWaterArea.Valid;
  text += "\n";

  // The nearest waypoint and the nearest airport within 70 km (the first
  // in the list on equal distances).
  int nearest = -1, airport = -1;
  double nearestDistance = 0, airportDistance = 0;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    double d;
    DistanceBearing(latitude, longitude, waypoints[i].latitude, waypoints[i].longitude, &d, nullptr);
    if (!(d <= kWaypointRange)) continue;  // no number: not in range
    if (nearest < 0 || d < nearestDistance) {
      nearest = int(i);
      nearestDistance = d;
    }
    if (waypoints[i].type == WPT_AIRPORT && (airport < 0 || d < airportDistance)) {
      airport = int(i);
      airportDistance = d;
    }
  }

  // Appends one waypoint to the text. It sets askAirport when the waypoint is not a full airfield
  // by its style or flags, so that the caller can add the nearest airport as well.
  auto waypointLine = [&](const WaypointCopy& w, bool& askAirport) {
    const char* type = "";
    switch (w.style) {
      case 3:
        type = MsgToken(1721);
        askAirport = true;
        break;
      case 5:
        type = MsgToken(1722);
        break;
      case 2:
      case 4:
        type = MsgToken(1720);
        break;
      default:
        if (w.landable) {
          type = MsgToken(w.airport ? 1720 : 1721);
          if (!w.airport) askAirport = true;
        } else {
          askAirport = true;
        }
        break;
    }
    double d, bearing;
    // Measured from the waypoint to the aircraft, the reverse of the search above: with the
    // aircraft north of the waypoint the bearing is 0, and the line reads as north of it.
    DistanceBearing(w.latitude, w.longitude, latitude, longitude, &d, &bearing);
    if (d > 2000) {
      text += "\n";
      text += Format("%.0f %s %s ", UserDistance(d), unit, DegreesToText(bearing));
      text += Format("%s %s<%s>", MsgToken(1711), type, w.name.c_str());
    } else if (nearPhrase && !waterNearAfterPlace) {
      text += Format(" %s %s<%s>", MsgToken(1717), type, w.name.c_str());
    } else {
      text += Format("\n%s %s<%s>", MsgToken(1719), type, w.name.c_str());
    }
  };

  if (nearest >= 0) {
    bool askAirport = false;
    waypointLine(waypoints[size_t(nearest)], askAirport);
    // The same waypoint may have won both searches and must not be named twice.
    if (askAirport && airport >= 0 && airport != nearest) {
      bool unused = false;
      waypointLine(waypoints[size_t(airport)], unused);
    }
  } else if (!foundTopology) {
    // Replaces the title too, as neither topology nor a waypoint was found.
    text = "\n\n";
    text += MsgToken(1725);
    text += "\n\n";
    text += MsgToken(1726);
  }

  text = UpperCaseUTF8(text);
  if (text.size() >= kReportSize) {
    text.resize(kReportSize - 1);
    // CropIncompleteUTF8 works in place on a null-terminated buffer, hence the writable copy.
    std::vector<char> cut(text.begin(), text.end());
    cut.push_back('\0');
    CropIncompleteUTF8(cut.data());
    text = cut.data();
  }
  return text;
}

// The thread writes to members of this object, so it has to end before they are destroyed.
WhereAmI::~WhereAmI() { Join(); }

bool WhereAmI::Start() {
  if (running.load(std::memory_order_acquire)) return false;
  // `running` is cleared shortly before the thread really ends, and Poco refuses to start a thread
  // that still runs.
  Join();
  // Set before the start: afterwards it could overwrite the false of a run that has already
  // finished.
  running.store(true, std::memory_order_release);
  thread.start(*this);
  return true;
}

void WhereAmI::Join() {
  // A thread that was never started is not running, so Join is harmless then.
  if (thread.isRunning()) thread.join();
}

void WhereAmI::run() {
  SetCurrentThreadName("where am I");
  toracle = ComposeWhereAmI();
  // The text is complete before this store; a reader that sees false through IsDone also sees the
  // whole text.
  running.store(false, std::memory_order_release);
}
