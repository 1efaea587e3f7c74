// The tracking service's reply, served by a peer on 127.0.0.1 to every
// request: the HTTP answer, the user number of either interface and the
// radar's (gzipped) JSON list of friends. A user number is -1 or one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "lib/UTF8.h"
#include "logger/LiveTracker.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"

namespace {

// Guards gReply, which the fuzzing thread writes and the thread in Serve reads.
std::mutex gReplyLock;
std::string gReply;

// Answers each connection with the reply of the moment once its request
// has come (or its sender stopped).
void Serve(int listener) {
  for (;;) {
    const int s = accept(listener, nullptr, nullptr);
    if (s < 0) continue;
    std::string request;
    char buffer[2048];
    // Only the blank line that ends the headers is waited for, not a body. The search runs over
    // everything received so far, so a separator split between two reads is still found.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // The reply is copied under the lock and sent outside it, so a slow client does not hold up
    // the next input's assignment.
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(gReplyLock);
      reply = gReply;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
      // send may take only part of the reply, hence the loop. MSG_NOSIGNAL makes a client that
      // hung up an error return, where SIGPIPE would by default end the process.
      const ssize_t n = send(s, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(s);
  }
}

// Ignores the host name, so any name it is asked for leads to the local listener.
bool Loopback(const char*, in_addr* out) {
  out->s_addr = htonl(INADDR_LOOPBACK);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof sa;
  // sin_port is still 0 here, so the kernel picks a free port and getsockname reads it back.
  // Several fuzzers can then run side by side.
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(listener, 64) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &length) != 0) {
    zvfuzz::Broken("no listening socket on 127.0.0.1", __FILE__, __LINE__);
  }
  const int port = ntohs(sa.sin_port);
  // Serve never returns, so its thread is detached. A connection made before its first accept
  // waits in the listen queue.
  std::thread(Serve, listener).detach();
  SetLiveTrackerResolver(Loopback);
  CopyTruncateString(livetracker::_server_name, "127.0.0.1");
  livetracker::_server_port = port;
  CopyTruncateString(LiveTrackerTrackHost, "127.0.0.1");
  LiveTrackerTrackPort = port;
  CopyTruncateString(LiveTrackerApiHost, "127.0.0.1");
  LiveTrackerApiPort = port;
  CopyTruncateString(livetracker::_username, "pilot");
  CopyTruncateString(livetracker::_password, "secret");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(3, data, size, reader)) return 0;
  {
    std::lock_guard<std::mutex> lock(gReplyLock);
    // Set before the request below goes out, so that its connection is answered with this input.
    gReply.assign(reinterpret_cast<const char*>(data), size);
  }
  switch (reader) {
    case 0:
      FUZZ_CHECK(GetUserIDFromServer() >= -1);
      break;
    case 1:
      FUZZ_CHECK(GetUserIDFromServer2() >= -1);
      break;
    case 2:
      LiveTrack24_Radar();
      break;
  }
  return 0;
}
