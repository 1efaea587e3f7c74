// The live tracker's plain HTTP/1.0 GET over TCP, bounded in every step
// (LiveTrackerTimes) and ended by a stop of the tracker.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <string>

// The length of the answer's body, of which at most maxrxbuflen - 1 bytes are
// kept in rxbuf and terminated; -1 when the host is no host name, resolving,
// connecting, sending or receiving fails or runs out of time, the answer's
// status is not 200, or the tracker is stopping.
int DoTransactionToServer(const char* server_name, int server_port, const char* txbuf, char* rxbuf,
                          size_t maxrxbuflen);

// Sends all length bytes to the socket within the send bound: length, or -1.
int WriteData(int s, const char* data, size_t length);

// Letters and digits as they are, a blank as "+", every other byte as "%XX";
// never more than size - 1 characters nor half a "%XX"; terminated (nothing
// written when size is 0). Returns out.
char* UrlEncode(const char* text, char* out, size_t size);

// A text as one path segment: every byte but letters, digits and "-._~" as "%XX".
std::string PathEncode(const char* text);

// Letters, digits, "-" and "." in labels of at most 63 characters, at most 253
// in all: a host name or an IPv4 address, nothing that could end a request line.
bool IsHostName(const char* name);

// Ends the waits of every transaction (shutdown), or lets them run again.
void SetLiveTrackerNetStop(bool stop);
bool LiveTrackerNetStopping();

// Resolves a host name to an IPv4 address, blocking; tests replace it (nullptr
// restores getaddrinfo). It runs on a helper thread so that the caller keeps
// its bound and its stop.
using LiveTrackerResolver = bool (*)(const char* host, in_addr* out);
void SetLiveTrackerResolver(LiveTrackerResolver resolver);
