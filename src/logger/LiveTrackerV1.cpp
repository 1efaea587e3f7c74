// Interface 1: log in for a user number, open a track, one request per
// point, close the track after landing.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "logger/LiveTracker.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"
#include "lib/Clock.h"

using namespace livetracker;

namespace {

// Sends the queued points one request at a time, as a state machine in LiveTrackerThread: wait for
// a flying point, log in, open the track, send points, close after landing. The head of the queue
// is first only looked at and removed once its step has succeeded, so a failed request can be
// repeated. The user number from the login becomes part of the session number, which goes with a
// packet number into the track requests. Retry pauses use InterruptibleSleep, so a stop also ends
// the retry loops.
constexpr size_t kReplySize = 32;

std::minstd_rand trackRandom;

// Every answer but the login's: exactly "OK".
bool RequestOK(const char* path) {
  char rx[kReplySize];
  // The length must be 2, so "OK" followed by a line end counts as a failure, as does -1 for no
  // answer.
  return DoTransactionToServer(_server_name, _server_port, path, rx, sizeof rx) == 2 && std::strcmp(rx, "OK") == 0;
}

// One decimal number within int range, blanks and line ends around it allowed.
bool ParseUserNumber(const char* body, int& out) {
  const char* p = body;
  while (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t') ++p;
  // Refuses a sign, which strtoll would accept: "-1" is no user number.
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 10);
  // strtoll reports overflow through errno, which is why it is cleared before the call.
  if (errno != 0 || v > INT_MAX) return false;
  while (*end == ' ' || *end == '\r' || *end == '\n' || *end == '\t') ++end;
  // Nothing else may follow: "42\r\n" gives 42, "42a" fails.
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

unsigned VehicleType(short category) {
  switch (category) {
    case umParaglider:
      return 1;
    case umCar:
      return 17100;
    case umGAaircraft:
      return 64;
    default:
      return 8;
  }
}

bool SendGPSPointPacket(unsigned packet_id, unsigned session_id, const livetracker_point_t& p) {
  char path[512];
  // Speed goes out in km/h: 10 m/s is sent as sog=36.
  std::snprintf(path, sizeof path,
                "/track.php?leolive=4&sid=%u&pid=%u&lat=%.5f&lon=%.5f&alt=%.0f&sog=%.0f&cog=%.0f&tm=%lu", session_id,
                packet_id, p.latitude, p.longitude, p.alt, p.ground_speed * 3.6, p.course_over_ground,
                p.unix_timestamp);
  return RequestOK(path);
}

bool SendEndOfTrackPacket(unsigned packet_id, unsigned session_id) {
  char path[128];
  std::snprintf(path, sizeof path, "/track.php?leolive=3&sid=%u&pid=%u&prid=0", session_id, packet_id);
  return RequestOK(path);
}

}  // namespace

int GetUserIDFromServer() {
  char user[128], pass[128], path[400], rx[kReplySize];
  // Escaping can triple a text's length; what exceeds 127 characters is cut. The path then has at
  // most 286 characters and fits its buffer.
  UrlEncode(_username, user, sizeof user);
  UrlEncode(_password, pass, sizeof pass);
  std::snprintf(path, sizeof path, "/client.php?op=login&user=%s&pass=%s", user, pass);
  const int length = DoTransactionToServer(_server_name, _server_port, path, rx, sizeof rx);
  // Path and pass both hold the password and are overwritten before any return.
  std::memset(path, 0, sizeof path);
  std::memset(pass, 0, sizeof pass);
  int id = -1;
  if (length <= 0 || !ParseUserNumber(rx, id)) return -1;
  return id;
}

bool SendStartOfTrackPacket(unsigned int* packet_id, unsigned int* session_id, int userid) {
  *packet_id = 1;
  // Seven random bits go below the set top bit and above the low 24 bits of the user number:
  // random 5 and user 0x1234 give session 0x85001234.
  const unsigned rnd = static_cast<unsigned>(trackRandom()) & 0x7Fu;
  *session_id = 0x80000000u | (rnd << 24) | (static_cast<unsigned>(userid) & 0x00FFFFFFu);

  char user[128], pass[128], vname[64], path[700];
  UrlEncode(_username[0] != '\0' ? _username : LiveTrackerDefaultCredential, user, sizeof user);
  UrlEncode(_password[0] != '\0' ? _password : LiveTrackerDefaultCredential, pass, sizeof pass);
  UrlEncode(_aircraft_type, vname, sizeof vname);
  std::snprintf(path, sizeof path,
                "/track.php?leolive=2&sid=%u&pid=1&client=%s&v=%s%s&user=%s&pass=%s&phone=%s&gps=%s&trk1=%u"
                "&vtype=%u&vname=%s",
                *session_id, "ZEVARO", "6", "1s0", user, pass, "PDA", _simulator ? "SIMULATED" : "GENERIC",
                static_cast<unsigned>(_interval), VehicleType(_aircraft_category), vname);
  const bool ok = RequestOK(path);
  std::memset(path, 0, sizeof path);
  std::memset(pass, 0, sizeof pass);
  // The start request was packet 1, so the first point is packet 2.
  if (ok) *packet_id = 2;
  return ok;
}

void livetracker::LiveTrackerThread() {
  trackRandom.seed(static_cast<unsigned>(MonotonicClockUS()));
  WaitForNewData();

  int state = 0;
  unsigned packet_id = 0, session_id = 0;
  int user = -1;
  bool connected = false;
  while (_t_run.load()) {
    livetracker_point_t point;
    if (!PeekHead(point)) {
      WaitForNewData();
      continue;
    }
    bool removed = false;
    switch (state) {
      case 0:
        if (!point.flying) {
          RemoveHead(point);
          removed = true;
          break;
        }
        state = 1;
        // 2500 / 1000 + 1 makes three steps. The flying point stays at the head and opens the
        // track in the next rounds.
        if (InterruptibleSleep(2500)) return;
        connected = false;
        break;
      case 1:
        // Repeats until a number of 0 or more comes back; only a stop leaves the loop otherwise.
        while ((user = GetUserIDFromServer()) < 0) {
          if (InterruptibleSleep(2500)) return;
        }
        if (InterruptibleSleep(2500)) return;
        state = 2;
        [[fallthrough]];
      case 2:
        while (!SendStartOfTrackPacket(&packet_id, &session_id, user)) {
          if (InterruptibleSleep(2500)) return;
        }
        StartupStore(". Livetracker new track started.");
        state = 3;
        // Opening the track uses up this point; state 3 goes on with the next one.
        RemoveHead(point);
        removed = true;
        break;
      case 3:
        // packet_id rises only on success, so a repeated point keeps its number.
        if (SendGPSPointPacket(packet_id, session_id, point)) {
          ++packet_id;
          if (!connected) {
            StartupStore(". Livetracker connection to server established, start sending %d queued packets.",
                         static_cast<int>(QueueLength()));
          }
          // After the landing point is sent, state 4 still needs another queued point before it
          // closes the track.
          if (!point.flying) state = 4;
          RemoveHead(point);
          removed = true;
        } else {
          if (connected) StartupStore(". Livetracker connection to server lost.");
          if (point.flying) connected = false;
          if (InterruptibleSleep(2500)) return;
          if (!point.flying) state = 4;  // on the ground: close with this point
        }
        break;
      case 4:
      default:
        while (!SendEndOfTrackPacket(packet_id, session_id)) {
          if (InterruptibleSleep(2500)) return;
        }
        ++packet_id;
        StartupStore(". Livetracker track finished, sent %d points.", static_cast<int>(packet_id));
        state = 0;
        RemoveHead(point);
        removed = true;
        break;
    }
    // A removed point counts as a working connection, so state 3 logs a new connection only after
    // a loss.
    if (removed) connected = true;
  }
}
