// TCP client, TCP server (one client at a time) and UDP server ports over IPv4.
#pragma once

#include <netinet/in.h>

#include <atomic>

#include "comm/ComPort.h"

class SocketPort : public ComPort {
public:
  using ComPort::ComPort;
  ~SocketPort() override;

  bool Initialize() override;
  bool Close() override;
  int SetRxTimeout(int ms) override;
  bool Write(const void* data, size_t length) override;
  size_t Read(void* data, size_t size) override;

  virtual bool Connect() = 0;

protected:
  unsigned RxThread() override;
  bool IsOpen() const override { return mSocket >= 0; }
  // The receive loop over mSocket, shared with the TCP server's clients.
  void SocketRxLoop();
  // Marks the socket closed after an error; the descriptor itself is closed
  // by the thread that owns it, so writers never see its number reused.
  void MarkClosed();
  // Wakes a writer parked on the socket and closes it once the writer left.
  void CloseSocket();
  // The slot's configured address and port number.
  bool ConfiguredPeer(sockaddr_in& addr) const;

  std::atomic<int> mSocket{-1};
  int socketFd_ = -1;
  std::atomic<unsigned> mTimeout{40};
};

class TCPClientPort : public SocketPort {
public:
  using SocketPort::SocketPort;
  bool Connect() override;

protected:
  bool CanReopen() const override { return true; }
  bool Reopen() override;

private:
  // While reconnecting, failures are not logged: the server may stay away
  // for hours and is tried every few seconds.
  bool reconnecting_ = false;
};

class TCPServerPort : public SocketPort {
public:
  using SocketPort::SocketPort;
  ~TCPServerPort() override;
  bool Connect() override;
  bool Close() override;
  int SetRxTimeout(int) override { return 0; }
  // The port number the listening socket is bound to (0 when closed).
  unsigned short BoundPort() const;

protected:
  unsigned RxThread() override;
  // The client is served while its socket is open and no newer client waits.
  bool IsOpen() const override;

private:
  std::atomic<int> mServerSocket{-1};
};

class UDPServerPort : public SocketPort {
public:
  using SocketPort::SocketPort;
  ~UDPServerPort() override;
  bool Connect() override;
  bool Write(const void* data, size_t length) override;
  int SetRxTimeout(int) override { return 0; }
  unsigned short BoundPort() const;

protected:
  unsigned RxThread() override;

private:
  mutable Mutex clientMutex_{"UDP peer", LockRank::Unranked};  // guards mSAddressClient only
  sockaddr_in mSAddressClient{};
};

// Where a UDP server sends before any datagram has arrived: a private LAN
// address at port 8000, changeable for other networks and for tests.
extern char UDPDefaultPeerAddress[16];
extern unsigned short UDPDefaultPeerPort;

// The local address the TCP and UDP servers bind to; empty: every address.
extern char ComServerBindAddress[16];
