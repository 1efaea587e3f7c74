// Accepting with and without accept4: the old-kernel run of scripts/test.sh
// refuses it (and every other call newer than 2.6.35) inside the process.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/Accept.h"

namespace {

TEST(OldKernel, RefusalIsLiveInTheOldKernelRun) {
  if (!getenv("ZV_OLD_KERNEL_CALLS")) GTEST_SKIP() << "not the old-kernel run";
  // Were the preload lost, these would reach the machine's kernel and the
  // whole run would test nothing.
  errno = 0;
  EXPECT_EQ(accept4(-1, nullptr, nullptr, SOCK_CLOEXEC), -1);
  EXPECT_EQ(errno, ENOSYS);
#if defined(__arm__)
  // The table's numbers are 32-bit ARM's.
  errno = 0;
  EXPECT_EQ(syscall(SYS_accept4, -1, nullptr, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOSYS);
#endif
}

TEST(OldKernel, AcceptedConnectionIsCloseOnExec) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 2), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  // Twice: the first refusal is remembered, the second goes to accept alone.
  for (int round = 0; round < 2; ++round) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const int accepted = AcceptCloseOnExec(listener);
    ASSERT_GE(accepted, 0) << round;
    EXPECT_NE(fcntl(accepted, F_GETFD) & FD_CLOEXEC, 0) << round;
    EXPECT_EQ(write(client, "x", 1), 1);
    char c = 0;
    EXPECT_EQ(read(accepted, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    close(accepted);
    close(client);
  }
  close(listener);
}

}  // namespace
