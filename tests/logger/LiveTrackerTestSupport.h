// Local peers for the live tracker on 127.0.0.1 only: a raw scripted TCP
// peer (malformed heads, trickles, silence, never closing) and Poco's HTTP
// server for well-formed answers. Both record every request and stop by
// themselves: every loop is bounded by a stop flag and poll time-outs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/PasswordStore.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "logger/LiveTracker.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"
#include "support/TestSupport.h"

namespace livetest {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, with the fraction cut off. The steady clock keeps a change of the system
// time out of the measured span.
inline long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A recorded request: its request line and its Host header.
struct Request {
  std::string line;  // "GET /path HTTP/1.0"
  std::string host;
  // Takes what lies between the first and the last space: in "GET /x HTTP/1.0" these are at 3 and
  // 6, which gives "/x". A line with fewer than two spaces gives "".
  std::string path() const {
    const size_t a = line.find(' '), b = line.rfind(' ');
    return a == std::string::npos || b <= a ? std::string() : line.substr(a + 1, b - a - 1);
  }
};

// Shared between the peer's threads, which add, and the test's thread, which reads and waits. The
// list only grows, so counts run from the peer's construction.
class Recorder {
public:
  void Add(const Request& r) {
    std::lock_guard<std::mutex> lock(m_);
    requests_.push_back(r);
    cv_.notify_all();
  }
  // Hands out a copy made under the lock, so a test can walk through it while the peer goes on
  // adding.
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
  }
  // True when n requests arrived within ms.
  bool WaitFor(size_t n, int ms = 5000) const {
    std::unique_lock<std::mutex> lock(m_);
    // The condition is checked before the first sleep, so requests that came before the call count
    // too.
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return requests_.size() >= n; });
  }
  // True when a request satisfying pred arrived within ms.
  bool WaitUntil(const std::function<bool(const Request&)>& pred, int ms = 5000) const {
    std::unique_lock<std::mutex> lock(m_);
    // pred runs with m_ held and must not call back into this recorder, or it would deadlock.
    // Every wake-up scans from the first request again, so earlier ones can match as well.
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
      for (const Request& r : requests_) {
        if (pred(r)) return true;
      }
      return false;
    });
  }

private:
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::vector<Request> requests_;
};

// What the raw peer does with one connection.
struct Script {
  std::string bytes;     // sent as they are
  int trickleMS = 0;     // > 0: one byte, then this pause, and so on
  // Wins over bytes and trickleMS, and holds the connection open just as keepOpen does.
  bool silent = false;   // send nothing
  bool keepOpen = false; // never close (until the peer stops)
};

// Carries no Content-Length: the body ends where the connection closes. With keepOpen the reader
// therefore gets the whole body but no end of it.
inline std::string HttpAnswer(const std::string& body, const char* status = "200 OK") {
  return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// Accepts one connection at a time on 127.0.0.1, reads the request head and
// plays the script the handler chose for it.
class RawPeer {
public:
  using Handler = std::function<Script(const Request&)>;
  // The socket is listening before the constructor returns, so a client may connect at once and
  // waits in the backlog until Loop accepts it. If listening fails, the test is marked as failed,
  // no thread starts and port() stays 0.
  explicit RawPeer(Handler handler, int backlog = 8) : handler_(std::move(handler)) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below; test runs side
    // by side do not collide.
    sa.sin_port = 0;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd_, backlog) != 0) {
      ADD_FAILURE() << "peer cannot listen";
      return;
    }
    socklen_t len = sizeof sa;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~RawPeer() { Stop(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // The order matters: the flag ends the loops, the join waits for the thread, and only then is
  // the descriptor closed, so the thread cannot poll a number that was closed and given out again.
  // A second call, such as the destructor's after an explicit Stop, finds nothing left to do.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int port() const { return port_; }
  const Recorder& recorder() const { return recorder_; }
  std::vector<Request> requests() const { return recorder_.requests(); }

private:
  // Polls in slices of 20 ms so that Stop is noticed soon. A hang-up or socket error also returns
  // true, and the recv that follows reports it; false means time-out or stop.
  bool Wait(int fd, short events, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && Clock::now() < end) {
      pollfd p{fd, events, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void Loop() {
    while (!stop_) {
      if (!Wait(fd_, POLLIN, 50)) continue;
      const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      // Served on the accepting thread: a silent or keepOpen script leaves later clients in the
      // backlog until Stop.
      Serve(c);
      close(c);
    }
  }
  void Serve(int c) {
    std::string head;
    char buf[4096];
    const auto end = Clock::now() + std::chrono::seconds(3);
    // The head may come in pieces, so it is gathered up to the blank line. After 3 seconds, or on
    // Stop, whatever has arrived is recorded and answered, even an incomplete head.
    while (head.find("\r\n\r\n") == std::string::npos && Clock::now() < end && !stop_) {
      if (!Wait(c, POLLIN, 100)) continue;
      const ssize_t n = recv(c, buf, sizeof buf, 0);
      // A client that closes or fails before its head is complete is neither recorded nor
      // answered.
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    Request r;
    r.line = head.substr(0, head.find("\r\n"));
    const size_t h = head.find("\r\nHost: ");
    // 8 is the length of "\r\nHost: ", so "\r\nHost: a:80\r\n" gives "a:80". The match is
    // case-sensitive; a header written otherwise leaves host empty.
    if (h != std::string::npos) r.host = head.substr(h + 8, head.find("\r\n", h + 8) - h - 8);
    // Recorded before the answer goes out: a test that holds the answer also finds the request.
    recorder_.Add(r);
    const Script s = handler_(r);
    if (!s.silent) {
      if (s.trickleMS > 0) {
        for (size_t i = 0; i < s.bytes.size() && !stop_; ++i) {
          // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
          // would end the whole test program.
          if (send(c, &s.bytes[i], 1, MSG_NOSIGNAL) != 1) return;
          // Sleeps in steps of 10 ms to notice Stop, so the pause is rounded up: 25 becomes three
          // steps, 30 ms.
          for (int t = 0; t < s.trickleMS && !stop_; t += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      } else if (!s.bytes.empty()) {
        send(c, s.bytes.data(), s.bytes.size(), MSG_NOSIGNAL);
      }
    }
    if (s.silent || s.keepOpen) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  Handler handler_;
  Recorder recorder_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  int fd_ = -1;
  int port_ = 0;
};

// Poco's HTTP server on 127.0.0.1: the answer's status and body come from
// the handler, by the request's path.
class HttpPeer {
public:
  struct Answer {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Answer(const std::string& path)>;

  explicit HttpPeer(Handler handler) : handler_(std::move(handler)) {
    auto* params = new Poco::Net::HTTPServerParams;
    // Two connections can be served at once, so the handler may run on two threads together and
    // must guard state of its own.
    params->setMaxThreads(2);
    params->setTimeout(Poco::Timespan(2, 0));
    // The server holds the factory and the parameters by reference-counted pointers, so neither is
    // deleted here. Port 0 again asks for a free port.
    server_ = std::make_unique<Poco::Net::HTTPServer>(new Factory(*this),
                                                      Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)),
                                                      params);
    server_->start();
  }
  // Stops the server while handler_ and recorder_ still exist, since the request handlers reach
  // both through their reference to this peer.
  ~HttpPeer() { server_->stopAll(true); }

  int port() const { return server_->port(); }
  const Recorder& recorder() const { return recorder_; }
  std::vector<Request> requests() const { return recorder_.requests(); }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const Request& r : recorder_.requests()) out.push_back(r.path());
    return out;
  }

private:
  class Handle : public Poco::Net::HTTPRequestHandler {
  public:
    explicit Handle(HttpPeer& peer) : peer_(peer) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
      Request r;
      r.line = request.getMethod() + " " + request.getURI() + " " + request.getVersion();
      r.host = request.getHost();
      peer_.recorder_.Add(r);
      // The handler gets the URI with its query string, not the bare path.
      const Answer a = peer_.handler_(request.getURI());
      response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(a.status));
      response.setContentType("text/plain");
      // Sends the body with its Content-Length, unlike HttpAnswer, whose body ends with the
      // connection.
      response.sendBuffer(a.body.data(), a.body.size());
    }

  private:
    HttpPeer& peer_;
  };
  class Factory : public Poco::Net::HTTPRequestHandlerFactory {
  public:
    explicit Factory(HttpPeer& peer) : peer_(peer) {}
    // Makes one handler for each request; the server owns it and deletes it afterwards.
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
      return new Handle(peer_);
    }

  private:
    HttpPeer& peer_;
  };

  Handler handler_;
  Recorder recorder_;
  // Declared last and so destroyed first, before the members its threads use.
  std::unique_ptr<Poco::Net::HTTPServer> server_;
};

inline int ClosedPort() { return zvtest::ClosedLoopbackPort(); }

// The query value of key in a path ("" when absent).
inline std::string Query(const std::string& path, const std::string& key) {
  const std::string needle = key + "=";
  size_t pos = path.find('?');
  while (pos != std::string::npos) {
    ++pos;
    // Compares only right after '?' or '&', so a key that ends another key does not match: "id" in
    // "/a?uid=5&id=7" gives "7", not "5". The first of several equal keys wins, and the value is
    // not percent-decoded.
    if (path.compare(pos, needle.size(), needle) == 0) {
      const size_t end = path.find('&', pos);
      return path.substr(pos + needle.size(), end == std::string::npos ? std::string::npos : end - pos - needle.size());
    }
    pos = path.find('&', pos);
  }
  return "";
}

// Starts at 1 to skip the leading slash: "/a/b" gives "a" and "b", "/a/" gives "a" and "", and an
// empty path gives no segments. A query string is not cut off.
inline std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  size_t pos = 1;
  while (pos <= path.size()) {
    const size_t end = path.find('/', pos);
    out.push_back(path.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

// A made-up application secret and starting question of the service; the
// expected codes in the tests were computed from them with openssl.
constexpr const char* kSecret = "u8juJse4PmbQs2PmjsLBowqAPv2An2rGKL3uUOnmbkU2cnDyDgMcP8KacTVRlo";
constexpr const char* kQuestion = "0f3a9c27b4e1d856";

// A user data folder, a secret store and short bounds of their own; every
// setting the tracker reads is put back afterwards.
class LiveTrackerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", (dir.path() + "/").c_str(), 1);
    setenv("ZEVARO_SECRETS", dir.file("secrets").c_str(), 1);
    setenv("INTERFACE", "lo", 1);  // counts as Wi-Fi on: nothing to switch
    // Taken before the bounds are shortened, so TearDown can put the normal ones back.
    savedTimes = LiveTrackerTimes;
    LiveTrackerTimes.waitStepMS = 5;
    LiveTrackerTimes.dataWaitMS = 50;
    LiveTrackerTimes.receiveMS = 2000;
    LiveTrackerTimes.requestMS = 4000;
    ResetLiveTrackerSettings();
    SetLiveTrackerNetStop(false);
    SetLiveTrackerResolver(nullptr);
    CopyTruncateString(LiveTrackersrv_Config, "127.0.0.1");
    LiveTrackerport_Config = 80;
    CopyTruncateString(LiveTrackerusr_Config, "ZEVARO");
    LiveTrackerpwd_Config[0] = '\0';
    CopyTruncateString(PilotName_Config, "Jo Pilot");
    CopyTruncateString(AircraftType_Config, "Mojo 5");
    LiveTrackerInterval = 0;
    LiveTrackerStart_config = 0;
    LiveTrackerRadar_config = false;
    EnableFLARMMap = 1;
    AircraftCategory = umGlider;
    RUN_MODE = RUN_FLY;
    // Tests may move these clocks; they are global and would otherwise carry over into the next
    // test.
    savedTimesReal[0] = ZVTime_Real;
    savedTimesReal[1] = ZVTime_Ghost;
    savedTimesReal[2] = ZVTime_Zombie;
    livetracker::g_appSecret = kSecret;
    livetracker::g_otpQuestion = kQuestion;
    // These are global as well: values from an earlier test must not reach this one.
    livetracker::g_ut.clear();
    livetracker::g_sync = 0;
  }
  void TearDown() override {
    // Comes first, because the lines below change the settings and bounds that the tracker reads.
    LiveTrackerShutdown();
    SetLiveTrackerNetStop(false);
    SetLiveTrackerResolver(nullptr);
    LiveTrackerTimes = savedTimes;
    ResetLiveTrackerSettings();
    LiveTrackerInterval = 0;
    LiveTrackerRadar_config = false;
    LiveTrackerpwd_Config[0] = '\0';
    ZVTime_Real = savedTimesReal[0];
    ZVTime_Ghost = savedTimesReal[1];
    ZVTime_Zombie = savedTimesReal[2];
    unsetenv("INTERFACE");
    unsetenv("ZEVARO_SECRETS");
    unsetenv("ZEVARO_DATA");
  }

  static void StoreApplicationEntry(const std::string& value = std::string(kSecret) + " " + kQuestion) {
    // On failure ASSERT_TRUE leaves only this helper; the calling test goes on, already marked as
    // failed.
    ASSERT_TRUE(PasswordStoreSet(LIVETRACKER_APP_ENTRY, value.c_str()));
  }

  std::string RuntimeLog() const { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  // A fix at that UTC time; flying as given.
  static void Fix(NMEA_INFO& b, DERIVED_INFO& c, int y, int mo, int d, int h, int mi, int s, double lat, double lon,
                  bool flying) {
    b.Year = y;
    b.Month = mo;
    b.Day = d;
    b.Hour = h;
    b.Minute = mi;
    b.Second = s;
    // Seconds since midnight UTC: 10:30:05 is 36000 + 1800 + 5 = 37805. The date is kept only in
    // the fields above, so a flight past midnight needs a new day as well as a smaller time.
    b.Time = h * 3600 + mi * 60 + s;
    b.NAVWarning = false;
    b.Latitude = lat;
    b.Longitude = lon;
    // Speed and Flying are set together so that the fix does not contradict itself.
    b.Speed = flying ? 12 : 0;
    c.Flying = flying;
    c.NavAltitude = 1000;
    c.Heading = 90;
  }

  // googletest builds a new fixture for each test, so each has its own folder; SetUp points both
  // environment variables into it.
  zvtest::TempDir dir;
  LiveTrackerBounds savedTimes;
  // In the order real, ghost, zombie; SetUp and TearDown must agree on it.
  int savedTimesReal[3] = {};
};

}  // namespace livetest
