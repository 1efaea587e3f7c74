/*
 * Fetches a page by HTTP GET over plain TCP within fixed time limits, and encodes text for use in
 * URLs. DoTransactionToServer checks its arguments, then resolves the host, connects, writes the
 * request and reads the answer, giving each step a deadline that never passes the one of the whole
 * request. The sockets do not block; waiting is done in short slices that look at the shared
 * netStop flag, so another thread can end a transaction early. The host lookup, which cannot be
 * interrupted, runs on a thread of its own.
 */
#include "logger/LiveTrackerHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "logger/LiveTracker.h"
#include "lib/ThreadName.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stays set until it is lifted; until then new transactions are refused as well.
std::atomic<bool> netStop{false};

// Asks for IPv4 only, because Connect builds an IPv4 address, and takes the first result.
bool SystemResolver(const char* host, in_addr* out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) return false;
  *out = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
  freeaddrinfo(result);
  return true;
}

// Atomic because it can be exchanged while a lookup starts; Resolve reads it once and keeps to
// that function.
std::atomic<LiveTrackerResolver> resolverFn{SystemResolver};

// Stop checks while waiting: no wait of a transaction outlasts a stop by more.
constexpr int kSliceMS = 100;
// Answers' heads beyond this are refused.
constexpr size_t kLargestHead = 16384;
constexpr size_t kChunk = 8192;

// Uses the steady clock, so setting the system time neither shortens nor stretches a deadline.
Clock::time_point After(unsigned ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// 1 when fd is ready for events, 0 at the deadline or a stop, -1 on an error.
int WaitSocket(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    if (netStop.load()) return 0;
    const auto now = Clock::now();
    if (now >= deadline) return 0;
    // The cast cuts off fractions. Without the added 1, a rest of 0.4 ms would make poll return at
    // once and the loop spin until the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMS)));
    if (r > 0) {
      if (p.revents & POLLNVAL) return -1;
      // poll reports these two without being asked. While waiting to write they mean that the
      // connection failed.
      if ((events & POLLOUT) && (p.revents & (POLLERR | POLLHUP))) return -1;
      return 1;  // a hang-up with POLLIN: the read sees the end
    }
    // An interrupted poll goes round again, with the remaining time worked out anew.
    if (r < 0 && errno != EINTR) return -1;
  }
}

// Shared by the caller and the lookup thread. The mutex guards done, ok and addr; host is set
// before the thread starts and not changed after.
struct Resolution {
  std::mutex m;
  std::condition_variable cv;
  std::string host;
  bool done = false;
  bool ok = false;
  in_addr addr{};
};

// The resolver blocks as long as it likes on its own thread, which keeps its
// state alive; the caller leaves at its deadline or a stop.
bool Resolve(const char* host, in_addr& out, Clock::time_point deadline) {
  // A numeric address needs no lookup and no thread.
  if (inet_pton(AF_INET, host, &out) == 1) return true;
  // The thread holds its own reference, so a caller that leaves early does not take the state away
  // from it; the last holder frees it.
  auto r = std::make_shared<Resolution>();
  r->host = host;
  const LiveTrackerResolver fn = resolverFn.load();
  try {
    std::thread([r, fn] {
      SetCurrentThreadName("name lookup");
      in_addr a{};
      // Called without the lock, so the caller can go on checking its deadline and the stop
      // meanwhile.
      const bool ok = fn(r->host.c_str(), &a);
      std::lock_guard<std::mutex> lock(r->m);
      r->ok = ok;
      r->addr = a;
      r->done = true;
      r->cv.notify_all();
    }).detach();
  } catch (const std::exception&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(r->m);
  // done is tested in a loop because a wait can end without a notification. A finished result is
  // used even if the deadline has just passed.
  while (!r->done) {
    const auto now = Clock::now();
    if (netStop.load() || now >= deadline) return false;
    r->cv.wait_for(lock, std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(kSliceMS)));
  }
  if (!r->ok) return false;
  out = r->addr;
  return true;
}

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int Connect(const in_addr& addr, int port, Clock::time_point deadline) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr = addr;
  if (connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    int error = errno;
    if (error == EINPROGRESS) {
      socklen_t len = sizeof error;
      // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for success.
      if (WaitSocket(s, POLLOUT, deadline) != 1 || getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
        // Any value but 0 does here: it only leads to the close below.
        error = ETIMEDOUT;
      }
    }
    if (error != 0) {
      close(s);
      return -1;
    }
  }
  return s;
}

// send may take only part of the data, so the rest is offered again. The deadline covers the whole
// piece, not each send.
int WriteUntil(int s, const char* data, size_t length, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < length) {
    if (WaitSocket(s, POLLOUT, deadline) != 1) return -1;
    // MSG_NOSIGNAL turns a connection closed by the server into an error return; otherwise SIGPIPE
    // could end the program.
    const ssize_t n = send(s, data + sent, length - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return -1;
    }
  }
  return static_cast<int>(length);
}

// "HTTP/x.y 200" and nothing else is an answer.
bool StatusIsOK(const std::string& head) {
  if (head.compare(0, 5, "HTTP/") != 0) return false;
  const size_t blank = head.find(' ');
  if (blank == std::string::npos || blank > 12 || head.size() < blank + 4) return false;
  if (head.compare(blank + 1, 3, "200") != 0) return false;
  // Refuses a longer number such as "2000". A head that ends right after the code counts as
  // complete.
  const char after = head.size() > blank + 4 ? head[blank + 4] : '\r';
  return after == ' ' || after == '\r' || after == '\n';
}

// A path goes into the request line as it is: nothing in it may end the line
// or split the request.
bool IsRequestPath(const char* path) {
  if (path[0] != '/') return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    if (*p <= ' ' || *p >= 0x7F) return false;
  }
  return true;
}

// Closes the descriptor on each way out of a transaction. It cannot be copied, since two owners
// would close the same number twice.
class Socket {
public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

}  // namespace

void SetLiveTrackerNetStop(bool stop) { netStop = stop; }
bool LiveTrackerNetStopping() { return netStop.load(); }

void SetLiveTrackerResolver(LiveTrackerResolver resolver) {
  resolverFn = resolver != nullptr ? resolver : SystemResolver;
}

// Labels have 1 to 63 letters, digits or hyphens, with no hyphen at either end, and the name at
// most 253 characters. IPv4 addresses pass as four labels of digits; "a..b" and a name ending in a
// dot fail for their empty label.
bool IsHostName(const char* name) {
  if (name == nullptr) return false;
  const size_t length = std::strlen(name);
  if (length == 0 || length > 253) return false;
  size_t label = 0;
  for (const char* p = name;; ++p) {
    const char c = *p;
    if (c == '.' || c == '\0') {
      // The test for an empty label comes first, so p[-1] is not read in front of the name.
      if (label == 0 || label > 63 || p[-1] == '-') return false;
      if (c == '\0') return true;
      label = 0;
      continue;
    }
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && !(c == '-' && label > 0)) return false;
    ++label;
  }
}

int WriteData(int s, const char* data, size_t length) {
  return WriteUntil(s, data, length, After(LiveTrackerTimes.sendMS));
}

// Returns the number of body bytes kept, or -1; rxbuf is an answer only when the result is not
// negative. A body longer than maxrxbuflen - 1 is cut, which is no error.
int DoTransactionToServer(const char* server_name, int server_port, const char* txbuf, char* rxbuf,
                          size_t maxrxbuflen) {
  if (rxbuf == nullptr || maxrxbuflen == 0 || txbuf == nullptr) return -1;
  rxbuf[0] = '\0';
  if (!IsHostName(server_name) || server_port <= 0 || server_port > 65535 || !IsRequestPath(txbuf)) return -1;
  if (netStop.load()) return -1;

  const LiveTrackerBounds bounds = LiveTrackerTimes;
  const auto requestEnd = After(bounds.requestMS);
  // With the default limits, a wait that begins 55 s into the request gets 5 s and not 10.
  auto bounded = [&](unsigned ms) { return std::min(After(ms), requestEnd); };

  in_addr addr{};
  if (!Resolve(server_name, addr, bounded(bounds.resolveMS))) return -1;
  Socket sock(Connect(addr, server_port, bounded(bounds.connectMS)));
  if (sock.fd() < 0) return -1;

  for (const char* piece : {"GET ", txbuf, " HTTP/1.0\r\nHost: ", server_name, "\r\n\r\n"}) {
    if (WriteUntil(sock.fd(), piece, std::strlen(piece), bounded(bounds.sendMS)) < 0) return -1;
  }

  std::string head;
  bool inBody = false;
  size_t kept = 0;
  char chunk[kChunk];
  for (;;) {
    if (WaitSocket(sock.fd(), POLLIN, bounded(bounds.receiveMS)) != 1) return -1;
    const ssize_t n = recv(sock.fd(), chunk, sizeof chunk, 0);
    // The server closing the connection marks the end of the body, as is usual for HTTP/1.0; no
    // length header is read.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return -1;
    }
    const char* body = chunk;
    size_t bodyLength = static_cast<size_t>(n);
    if (!inBody) {
      const size_t before = head.size();
      head.append(chunk, bodyLength);
      // The blank line may be split between two reads, so the search starts three bytes before the
      // new data.
      const size_t end = head.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
      if (end == std::string::npos) {
        if (head.size() > kLargestHead) return -1;
        continue;
      }
      if (!StatusIsOK(head)) return -1;
      inBody = true;
      // If the head held 100 bytes and the blank line starts at 98, the first 2 bytes of this
      // chunk still belong to the head.
      const size_t headBytesHere = end + 4 - before;
      body += headBytesHere;
      bodyLength -= headBytesHere;
    }
    // One byte is reserved for the final zero. Once the buffer is full nothing more is copied, but
    // reading goes on to the end of the answer.
    const size_t take = std::min(bodyLength, maxrxbuflen - 1 - kept);
    std::memcpy(rxbuf + kept, body, take);
    kept += take;
  }
  // The connection ended before the head was complete.
  if (!inBody) return -1;
  rxbuf[kept] = '\0';
  return static_cast<int>(kept);
}

// Form encoding, where a blank becomes a plus sign. The result is always terminated and is cut
// when it does not fit.
char* UrlEncode(const char* text, char* out, size_t size) {
  if (out == nullptr || size == 0) return out;
  static const char hex[] = "0123456789ABCDEF";
  size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    const unsigned char c = *p;
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const size_t need = (plain || c == ' ') ? 1 : 3;
    // Stops before a code that would not fit whole: with size 4, "a&" gives "a", because "%26"
    // would need three more places.
    if (n + need > size - 1) break;
    if (plain) {
      out[n++] = static_cast<char>(c);
    } else if (c == ' ') {
      out[n++] = '+';
    } else {
      out[n++] = '%';
      out[n++] = hex[c >> 4];
      out[n++] = hex[c & 15];
    }
  }
  out[n] = '\0';
  return out;
}

// Here a blank becomes "%20", as a plus sign stands for itself in a path. A slash is encoded too,
// so the text stays one path segment, and the result holds only characters that IsRequestPath
// accepts.
std::string PathEncode(const char* text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    const unsigned char c = *p;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
