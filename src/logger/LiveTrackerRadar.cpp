// The friends radar: the service's live friends near the aircraft become
// FLARM traffic.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

#include "comm/FlarmInput.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/StatusMessage.h"
#include "lib/Sha256.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "logger/LiveTracker.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"
#include "navdb/waypoints/Waypoint.h"

using namespace livetracker;

namespace {

// Polls the service for live friends and writes those near and recent enough into the traffic
// slots of GPS_INFO. The thread loop calls LiveTrack24_Radar, which copies the own position under
// CritSec_FlightData, asks through callLiveTrack24 without that lock, and takes the lock again for
// each friend it enters. Each request carries a code made from g_otpQuestion, and a reply may
// renew the question, the user token and the sync number in the shared globals, so requests have
// to follow one another. List entries with a wrong type or range are passed over.
constexpr size_t kRadarReplySize = 65536;
constexpr size_t kInflateStep = 4096;
constexpr size_t kInflateLimit = 1 << 20;
constexpr double kFriendRange = 30000;  // m
constexpr double kFriendAge = 300;      // s
// Friends are entered above FLARM's 24-bit identifiers, so a friend never
// takes the slot of a target the instrument reports; the sum stays within a
// 32-bit long.
constexpr long kFriendIdBase = 0x1000000;
// 2130706431: with the base added, the largest identifier is exactly 0x7FFFFFFF. User 5 becomes
// 0x1000005.
constexpr double kLargestUserID = 0x7FFFFFFF - kFriendIdBase;

// Set when the status message is shown and not cleared again, so the message comes once per run of
// the program.
bool friendsShown = false;

// A question or a user token of the service: 1 to 64 letters and digits.
bool IsServiceToken(const std::string& s) {
  // The cast keeps isalnum defined for bytes above 127, which are negative where char is signed.
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// False for a missing key, another JSON type or a value that is not finite; a number sent as text,
// such as "5", does not count. out may have been written even on false.
bool NumberField(const picojson::object& o, const char* key, double& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->second.is<double>()) return false;
  out = it->second.get<double>();
  return std::isfinite(out);
}

// A missing or ill-typed field equals nothing, so an absent flag reads as not set.
bool NumberIs(const picojson::object& o, const char* key, double value) {
  double v = 0;
  return NumberField(o, key, v) && v == value;
}

bool TextField(const picojson::object& o, const char* key, std::string& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->second.is<std::string>()) return false;
  out = it->second.get<std::string>();
  return true;
}

// One list entry as ReadFriend accepted it: lastTM in whole UTC seconds, alt in metres, sog in
// km/h.
struct Friend {
  long userID = 0;
  double lat = 0, lon = 0, alt = 0, sog = 0, lastTM = 0;
  long long category = 0, isLiveDB = 0;
  std::string username;
};

// Every field in its type and range; a whole number only from a value a
// long long holds.
bool ReadFriend(const picojson::value& entry, Friend& f) {
  if (!entry.is<picojson::object>()) return false;
  const picojson::object& o = entry.get<picojson::object>();
  double id = 0, category = 0, live = 0;
  if (!NumberField(o, "userID", id) || !NumberField(o, "lat", f.lat) || !NumberField(o, "lon", f.lon) ||
      !NumberField(o, "alt", f.alt) || !NumberField(o, "sog", f.sog) || !NumberField(o, "lastTM", f.lastTM) ||
      !NumberField(o, "category", category) || !NumberField(o, "isLiveDB", live) ||
      !TextField(o, "username", f.username)) {
    return false;
  }
  // Checked before the casts below: converting a double that the integer type cannot hold is
  // undefined behaviour.
  if (!(id >= 1 && id <= kLargestUserID) || std::fabs(f.lat) > 90 || std::fabs(f.lon) > 180 ||
      std::fabs(f.alt) > 1e6 || std::fabs(f.sog) > 1e5 || std::fabs(f.lastTM) > 1e12 || std::fabs(category) > 1e12 ||
      std::fabs(live) > 1e12) {
    return false;
  }
  f.userID = static_cast<long>(id);
  f.category = static_cast<long long>(category);
  f.isLiveDB = static_cast<long long>(live);
  f.lastTM = std::trunc(f.lastTM);
  return true;
}

// Upper-cased (ASCII letters), valid UTF-8, at most 10 whole characters in
// the slot's name field.
void FriendName(const std::string& name, char (&out)[FLARM_NAME_SIZE]) {
  std::string valid;
  // Re-encodes the name character by character and stops where NextUTF8 yields no successor,
  // keeping what came before.
  for (const char* p = name.c_str(); *p != '\0';) {
    const auto [ch, next] = NextUTF8(p);
    if (next == nullptr) break;
    char buffer[8];
    char* end = UnicodeToUTF8(ch < 0x80 ? static_cast<unsigned>(std::toupper(static_cast<int>(ch))) : ch, buffer);
    valid.append(buffer, end);
    p = next;
  }
  CopyTruncateStringUTF8(out, sizeof out, valid.c_str(), FLARM_NAME_SIZE - 1);
}

// An own name that is null or empty matches nobody, so an unset pilot name hides no friend.
// Lengths are compared in bytes first.
bool SameNameIgnoringCase(const std::string& a, const char* b) {
  if (b == nullptr || *b == '\0') return false;
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}


}  // namespace

// Takes 16 bytes of the question's HMAC-SHA256 under g_appSecret and writes them as 32 hex digits,
// high half first: byte 0xA5 gives "a5".
std::string VerificationCode(const std::string& question) {
  unsigned char mac[16];
  hmac_sha256(reinterpret_cast<const unsigned char*>(g_appSecret.data()), static_cast<unsigned>(g_appSecret.size()),
              reinterpret_cast<const unsigned char*>(question.data()), static_cast<unsigned>(question.size()), mac,
              sizeof mac);
  static const char hex[] = "0123456789abcdef";
  std::string code;
  for (unsigned char b : mac) {
    code += hex[b >> 4];
    code += hex[b & 15];
  }
  return code;
}

bool InflateGzip(const char* data, size_t length, std::string& out) {
  out.clear();
  if (data == nullptr || length == 0 || length > UINT_MAX) return false;
  z_stream zs{};
  // 15 is the largest window, and the added 16 makes zlib accept only a gzip wrapper; any other
  // body fails.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  zs.avail_in = static_cast<uInt>(length);
  // A small body starts with 4096 bytes and grows to 8192, 12288 and 18432: by half, but at least
  // by one step, and never past the limit.
  std::string buffer(std::min(std::max(length, kInflateStep), kInflateLimit), '\0');
  bool ended = false;
  for (;;) {
    // Set anew in each round because resize may have moved the buffer; total_out is where the
    // output goes on.
    zs.next_out = reinterpret_cast<Bytef*>(buffer.data() + zs.total_out);
    zs.avail_out = static_cast<uInt>(buffer.size() - zs.total_out);
    const int r = inflate(&zs, Z_NO_FLUSH);
    if (r == Z_STREAM_END) {
      ended = true;
      break;
    }
    // Room left in the buffer means that the input ran out before the stream's end. With no room
    // left, Z_OK and Z_BUF_ERROR both just ask for a larger buffer.
    if ((r != Z_OK && r != Z_BUF_ERROR) || zs.avail_out != 0) break;  // damaged, or cut short
    if (buffer.size() >= kInflateLimit) break;                        // larger than any answer
    buffer.resize(std::min(kInflateLimit, buffer.size() + std::max(buffer.size() / 2, kInflateStep)));
  }
  const size_t produced = zs.total_out;
  // Stands before the test of ended so that zlib's state is released on failure too.
  inflateEnd(&zs);
  if (!ended) return false;
  buffer.resize(produced);
  out.swap(buffer);
  return true;
}

// calledSelf adds the device and user token and bars further repeats, so the nesting stays one
// level deep. One outer call makes at most four requests: the first, the repeat for a new
// question, the login and the repeat after it.
picojson::value callLiveTrack24(const std::string& subURL, bool calledSelf) {
  std::string path = "/api/v2/op/" + subURL + "/ak/" + LiveTrackerAppKey + "/vc/" + VerificationCode(g_otpQuestion);
  if (calledSelf) path += std::string("/di/") + PathEncode(g_deviceID) + "/ut/" + PathEncode(g_ut.c_str());

  std::string rx(kRadarReplySize, '\0');
  const int length = DoTransactionToServer(LiveTrackerApiHost, LiveTrackerApiPort, path.c_str(), rx.data(), rx.size());
  // On a login the path holds the password, so its characters are overwritten once the request is
  // done.
  path.assign(path.size(), '\0');
  if (length <= 0) return picojson::value();
  rx.resize(static_cast<size_t>(length));
  // When inflating fails, rx stays as received, so an uncompressed JSON answer is still parsed.
  if (subURL.find("gzip/1") != std::string::npos) {
    std::string inflated;
    if (InflateGzip(rx.data(), rx.size(), inflated)) rx.swap(inflated);
  }

  picojson::value reply;
  auto position = rx.cbegin();
  std::string error;
  try {
    error = picojson::parse(reply, position, rx.cend());
  } catch (const std::exception&) {
    // A number beyond double's range throws: a reply that does not parse is
    // no answer, and the radar goes on.
    error = "unreadable";
  }
  if (!error.empty()) return picojson::value();
  if (!reply.is<picojson::object>()) return reply;

  const picojson::object& o = reply.get<picojson::object>();
  std::string text;
  // Stored before any repeat below, since the nested call builds its code from g_otpQuestion. Text
  // that is no token leaves the old value in place.
  if (TextField(o, "qwe", text) && IsServiceToken(text)) g_otpQuestion = text;
  if (TextField(o, "ut", text) && IsServiceToken(text)) g_ut = text;
  double sync = 0;
  if (NumberField(o, "sync", sync) && sync >= INT_MIN && sync <= INT_MAX) g_sync = static_cast<int>(sync);
  if (calledSelf) return reply;

  // Both flags are read before reply is assigned again: o refers into reply and must not be used
  // afterwards.
  const bool newQuestion = NumberIs(o, "newqwe", 1);
  const bool reLogin = NumberIs(o, "reLogin", 1);
  if (newQuestion) reply = callLiveTrack24(subURL, true);
  if (reLogin) {
    const std::string login = "login/username/" + PathEncode(_username) + "/pass/" + PathEncode(_password);
    reply = callLiveTrack24(login, true);
    // The nested call has already stored a valid new token in g_ut. Without that field the
    // original request is not repeated and the caller gets the login's reply.
    if (reply.is<picojson::object>() && TextField(reply.get<picojson::object>(), "ut", text)) {
      reply = callLiveTrack24(subURL, true);
    }
  }
  return reply;
}

int LiveTrack24_Radar() {
  double ownLat, ownLon, gpsTime;
  struct tm date{};
  bool dated;
  {
    // The lock covers only the copying; the request below can block for long and runs without it.
    ScopeLock lock(CritSec_FlightData);
    ownLat = GPS_INFO.Latitude;
    ownLon = GPS_INFO.Longitude;
    gpsTime = GPS_INFO.Time;
    dated = GPS_INFO.Year >= 1970 && GPS_INFO.Year <= 2099;
    date.tm_year = GPS_INFO.Year - 1900;
    date.tm_mon = GPS_INFO.Month - 1;
    date.tm_mday = GPS_INFO.Day;
    date.tm_hour = GPS_INFO.Hour;
    date.tm_min = GPS_INFO.Minute;
    date.tm_sec = GPS_INFO.Second;
  }
  const double now = static_cast<double>(mkgmtime(&date));

  const picojson::value reply = callLiveTrack24("liveList/friends/1/sync/" + std::to_string(g_sync) + "/gzip/1", false);
  if (!reply.is<picojson::object>()) return 0;
  const picojson::object& o = reply.get<picojson::object>();
  const auto list = o.find("userlist");
  // Without a date no friend's age can be told.
  if (list == o.end() || !list->second.is<picojson::array>() || !dated) return 1;

  for (const picojson::value& entry : list->second.get<picojson::array>()) {
    Friend f;
    if (!ReadFriend(entry, f)) continue;
    double distance = 0;
    DistanceBearing(ownLat, ownLon, f.lat, f.lon, &distance, nullptr);
    const double age = now - f.lastTM;
    const bool category = f.category == 1 || f.category == 2 || f.category == 4 || f.category == 8;
    // The distance test is negated so that a NaN is dropped as well.
    if (!(distance <= kFriendRange) || age > kFriendAge || f.isLiveDB == 0 || !category ||
        SameNameIgnoringCase(f.username, _username) || SameNameIgnoringCase(f.username, _pilotname)) {
      continue;
    }
    // Carries the friend's age over to the scale of GPS_INFO.Time: now 1000 and lastTM 880 put the
    // fix 120 s before gpsTime. A lastTM ahead of the own clock counts as age 0, so the fix is not
    // later than gpsTime.
    const double fixTime = gpsTime - std::max(0.0, age);

    bool full = false;
    {
      ScopeLock lock(CritSec_FlightData);
      LastFlarmCommandTime = GPS_INFO.Time;
      GPS_INFO.FLARM_Available = true;
      const long id = kFriendIdBase + f.userID;
      const int slot = FLARM_FindSlot(&GPS_INFO, id);
      if (slot < 0) {
        full = true;
      } else {
        CheckBackTarget(&GPS_INFO, slot);
        FLARM_TRAFFIC& t = GPS_INFO.FLARM_Traffic[slot];
        // Tells a slot that already holds this friend from one to be filled afresh, whose old
        // contents must not enter the track or climb.
        const bool known = t.ID == id;
        if (!known) {
          t.AlarmLevel = 0;
          t.RelativeNorth = 2;
          t.RelativeEast = 2;
          t.ID = id;
          t.TurnRate = 0;
          FriendName(f.username, t.Name);
          t.TrackBearing = 0;
          t.Average30s = t.ClimbRate = 0;
        } else if (t.Time_Fix < fixTime) {
          // Track and climb come from the fix still stored in the slot, so they are worked out
          // before the lines below overwrite it. From 500 m to 530 m in 15 s gives 2 m/s; the
          // strict comparison keeps the divisor above 0.
          DistanceBearing(t.Latitude, t.Longitude, f.lat, f.lon, nullptr, &t.TrackBearing);
          t.Average30s = t.ClimbRate = (f.alt - t.Altitude) / (fixTime - t.Time_Fix);
        } else if (t.Time_Fix > fixTime) {
          // The new fix is older than the stored one, so no motion can be derived from the pair.
          t.TrackBearing = 0;
          t.Average30s = t.ClimbRate = 0;
        }  // the same position again: its track and climb stand
        t.Time_Fix = fixTime;
        t.Status = FLARM_STATUS_LIVE;
        t.Latitude = f.lat;
        t.Longitude = f.lon;
        t.Altitude = f.alt;
        // From km/h to m/s: 36 becomes 10.
        t.Speed = f.sog / 3.6;
        t.RelativeAltitude = f.alt - GPS_INFO.Altitude;
        if (slot == ZVTargetIndex) FLARM_SetTargetWaypoint(f.lat, f.lon, f.alt);
      }
    }
    // The first friend without a slot ends the pass; the entries after it are not looked at.
    if (full) break;
    if (!friendsShown) {
      friendsShown = true;
      DoStatusMessage(MsgToken(279), "LiveTrack24");
    }
  }
  return 1;
}

// Pauses before the first request too, and ends when the pause reports a stop.
void livetracker::LiveTrackRadarThread2() {
  while (!InterruptibleSleepRadar()) LiveTrack24_Radar();
}
