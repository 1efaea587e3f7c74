// Interface 2: a user number for a password token, then the queued points in
// batches of delta-coded lists, and the end of the track after landing.
#include <Poco/Base64Encoder.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/RuntimeLog.h"
#include "lib/MD5.h"
#include "logger/LiveTracker.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"

using namespace livetracker;

namespace {

// Sends the queue in batches: LiveTrackerThread2 takes one step of its state machine per wait,
// from a flying point through the login and the batches to the end of the track. PointsPath2 packs
// as many of the oldest points as fit into one request path, coding each quantity as a DeltaRLE
// list. SendGPSPointPacket2 works on a copy of the queue, so _t_mutex is not held during a
// request, and removes points only after the server's "0;OK". sid, userid and pwt are shared
// globals that go into the track requests, so the login has to set userid first.
constexpr size_t kReplySize = 32;
// Longest points request: servers refuse longer request lines.
constexpr size_t kPathSize2 = 4096;

// The 64 digits in order of value: "a" is 10, "A" is 36, ")" is 63.
const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ()";

// Most significant digit first: 100 is 1 * 64 + 36 and gives "1A".
std::string Digits(unsigned long long v) {
  if (v == 0) return "0";
  std::string out;
  while (v > 0) {
    out.insert(out.begin(), kDigits[v % 64]);
    v /= 64;
  }
  return out;
}

// The body split at LF (a CR before it dropped).
std::vector<std::string> Lines(const char* body) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = body;; ++p) {
    if (*p == '\n' || *p == '\0') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A line end at the very end of the body adds no empty line; empty lines in between are
      // kept.
      if (*p == '\0' && line.empty()) break;
      lines.push_back(line);
      line.clear();
      if (*p == '\0') break;
    } else {
      line += *p;
    }
  }
  return lines;
}

bool FirstLineOK(const char* body) {
  const auto lines = Lines(body);
  return !lines.empty() && lines[0] == "0;OK";
}

// Whole units of a finite value already held within its range.
long long Whole(double v) { return static_cast<long long>(std::isfinite(v) ? v : 0); }

// length tells a failed request (-1) from an empty body, as both return an empty string. At most
// 31 bytes of the body are kept.
std::string Request(const std::string& path, int* length) {
  char rx[kReplySize];
  *length = DoTransactionToServer(LiveTrackerTrackHost, LiveTrackerTrackPort, path.c_str(), rx, sizeof rx);
  return *length >= 0 ? std::string(rx) : std::string();
}

}  // namespace

std::string md5(const std::string& text, bool tolower) {
  std::string input = text;
  if (tolower) {
    for (char& c : input) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  MD5 digest;
  digest.Update(reinterpret_cast<const unsigned char*>(input.data()), static_cast<unsigned>(input.size()));
  digest.Final();
  return digest.GetDigest();
}

// Hashes the lower-cased password, then that hash with the session, then both with g_appSecret.
// The last hash goes out as 16 raw bytes in Base64, with characters changed to suit a path
// segment: 24 characters less two of padding leave 22.
std::string passwordToken(const char* plainTextPassword, const char* sessionID) {
  const std::string a = md5(plainTextPassword != nullptr ? plainTextPassword : "", true);
  const std::string b = md5(a + (sessionID != nullptr ? sessionID : ""), false);
  const std::string c = md5(b + a + g_appSecret, false);
  unsigned char bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(std::stoi(c.substr(2 * i, 2), nullptr, 16));
  std::ostringstream out;
  {
    Poco::Base64Encoder encoder(out);
    // Without this the encoder may insert line breaks, which must not get into a request line.
    encoder.rdbuf()->setLineLength(0);
    encoder.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    // Writes out the last group: 16 bytes are five groups of three and one byte over.
    encoder.close();
  }
  std::string token = out.str();
  for (char& ch : token) {
    if (ch == '+') ch = '-';
    else if (ch == '/') ch = '_';
    else if (ch == '=') ch = ',';
  }
  while (!token.empty() && token.back() == ',') token.pop_back();
  return token;
}

std::string intToGBase64(long long num) {
  // Negated as unsigned, because the smallest long long has no positive counterpart.
  if (num < 0) return "-" + Digits(0ULL - static_cast<unsigned long long>(num));
  return Digits(static_cast<unsigned long long>(num));
}

// Writes the first value in full, then the differences, equal ones in a row as one counted run:
// 10, 12, 14, 14 gives "a", then ":2", which the second equal step turns into "$22", then ".", so
// "a$22.".
std::string DeltaRLE(const std::vector<long long>& data) {
  std::string out;
  if (data.empty()) return out;
  out = intToGBase64(data[0]);
  long long previous = 0;
  int run = 0;
  size_t runStart = 0;
  for (size_t i = 1; i < data.size(); ++i) {
    const long long d = data[i] - data[i - 1];
    auto magnitude = [d] { return Digits(d < 0 ? 0ULL - static_cast<unsigned long long>(d) : d); };
    // i > 1 is needed because previous starts at 0: for 5, 5 the first difference would pass as a
    // repeat and erase the leading value. The run stops at 63 since its count is a single digit.
    if (i > 1 && d == previous && run < 63) {
      ++run;
      // Takes back the run's earlier form, which began at runStart, and writes it again with the
      // higher count.
      out.erase(runStart);
      out += d == 0 ? '*' : d > 0 ? '$' : '_';
      out += kDigits[run];
      if (d != 0) out += magnitude();
    } else {
      run = 1;
      runStart = out.size();
      out += d == 0 ? '.' : d > 0 ? ':' : '!';
      if (d != 0) out += magnitude();
    }
    previous = d;
  }
  return out;
}

int GetUserIDFromServer2() {
  const std::string path = std::string("/api/t/lt/getUserID/") + LiveTrackerAppKey + "/1.0/" + g_deviceID +
                           "/0/0/" + passwordToken(_password, "0") + "/" + PathEncode(_username);
  int length = 0;
  const std::string body = Request(path, &length);
  if (length < 0) return -1;
  const auto lines = Lines(body.c_str());
  if (lines.size() < 2 || lines[0] != "0;OK") return -1;
  const std::string& number = lines[1];
  // At most ten digits fit a long long, so strtoll cannot overflow and the int range is tested
  // afterwards.
  if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long long v = std::strtoll(number.c_str(), nullptr, 10);
  return v > INT_MAX ? -1 : static_cast<int>(v);
}

std::string PointsPath2(const std::vector<livetracker_point_t>& points, unsigned packet_id, size_t* taken) {
  const std::string head = std::string("/api/d/lt/track/") + LiveTrackerAppKey + "/6/1s0/" + std::to_string(sid) +
                           "/" + std::to_string(userid) + "/" + pwt + "/9/0/" + std::to_string(packet_id + 1);
  auto build = [&](size_t n) {
    std::vector<long long> lists[6];
    for (size_t i = 0; i < n; ++i) {
      const livetracker_point_t& p = points[i];
      lists[0].push_back(static_cast<long long>(p.unix_timestamp));
      // In thousandths of a minute: 47.5 degrees gives 2850000. floor rounds downwards on both
      // sides of zero, where a cast would round towards it.
      lists[1].push_back(static_cast<long long>(std::floor(p.latitude * 60000)));
      lists[2].push_back(static_cast<long long>(std::floor(p.longitude * 60000)));
      lists[3].push_back(Whole(p.alt));
      // Cut to whole m/s before the conversion: 10.9 becomes 10 and is sent as 36 km/h.
      lists[4].push_back(static_cast<long long>(static_cast<double>(Whole(p.ground_speed)) * 3.6));
      lists[5].push_back(Whole(p.course_over_ground));
    }
    std::string path = head;
    for (const auto& list : lists) path += "/" + DeltaRLE(list);
    return path + "/" + g_deviceID;
  };
  // A longer batch never codes shorter: the largest count that fits.
  size_t lo = 0, hi = points.size();
  while (lo < hi) {
    // Rounded up so that lo = mid always advances; with lo 3 and hi 4, rounding down would try 3
    // for ever.
    const size_t mid = (lo + hi + 1) / 2;
    if (build(mid).size() < kPathSize2) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  *taken = lo;
  return lo > 0 ? build(lo) : std::string();
}

bool SendGPSPointPacket2(unsigned int* packet_id) {
  const std::vector<livetracker_point_t> queued = QueuedPoints();
  if (queued.empty()) return false;
  size_t taken = 0;
  const std::string path = PointsPath2(queued, *packet_id, &taken);
  if (taken == 0) return false;
  int length = 0;
  const std::string body = Request(path, &length);
  if (length < 0) return true;  // no answer: the points stay for the next batch
  if (!FirstLineOK(body.c_str())) return false;
  // All but the newest sent point go; the newest heads the next batch.
  {
    ScopeLock lock(_t_mutex);
    // The calculation thread may have dropped points during the request, so each front is compared
    // with the sent copy. With five sent and the first already gone, i = 0 matches nothing and the
    // next three are removed.
    for (size_t i = 0; i + 1 < taken; ++i) {
      if (!_t_points.empty() && _t_points.front() == queued[i]) _t_points.pop_front();
    }
  }
  ++*packet_id;
  return true;
}

bool SendEndOfTrackPacket2(unsigned int* packet_id) {
  const std::string path = std::string("/api/t/lt/trackEnd/") + LiveTrackerAppKey + "/1.0/" + g_deviceID + "/" +
                           std::to_string(sid) + "/" + std::to_string(userid) + "/" + pwt + "/0/99/" +
                           std::to_string(*packet_id + 1) + "/0/0";
  int length = 0;
  const std::string body = Request(path, &length);
  // No answer counts as ended too, so the track is not closed a second time.
  return length < 0 || FirstLineOK(body.c_str());
}

void livetracker::LiveTrackerThread2() {
  int state = 0;
  unsigned packet_id = 0;
  for (;;) {
    WaitForNewData();
    if (!_t_run.load()) return;
    livetracker_point_t head;
    if (!PeekHead(head)) continue;
    switch (state) {
      case 0:
        if (head.flying) {
          state = 1;
        } else {
          RemoveHead(head);
        }
        break;
      case 1: {
        // On failure the state stays 1 and the login is tried again after the next wait.
        const int id = GetUserIDFromServer2();
        if (id >= 0) {
          userid = id;
          state = 2;
        }
        break;
      }
      case 2:
        state = 3;
        break;
      case 3: {
        const bool sent = SendGPSPointPacket2(&packet_id);
        // Judged by the head read before the batch was sent, whether or not the sending succeeded.
        if (!head.flying) state = 4;
        // 5000 / 1000 + 1 makes six steps between batches; a refused batch skips this pause.
        if (sent && InterruptibleSleep(5000)) return;
        break;
      }
      case 4:
      default: {
        const bool ended = SendEndOfTrackPacket2(&packet_id);
        StartupStore(". Livetracker TRACKER  SendEndOfTrackPacket2 .%d ...", ended ? 1 : 0);
        // The head is left in the queue: state 0 then drops points on the ground until one is
        // flying.
        if (ended) state = 0;
        break;
      }
    }
  }
}
