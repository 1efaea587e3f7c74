/*
 * Takes a non-blocking exclusive flock on a file and keeps the descriptor open for as long as the
 * lock is held; fd_ at -1 means that nothing is held.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/DataPath.h"

InstanceLock ZevaroInstanceLock;

bool InstanceLock::TryLock() {
  if (fd_ >= 0) return true;
  char path[MAX_PATH];
  struct stat st;
  const char* root = ZVGetLocalPath();
  if (root != nullptr && stat(root, &st) == 0 && S_ISDIR(st.st_mode))
    std::snprintf(path, sizeof(path), "%s/LOCKZEVA", root);
  else
    std::snprintf(path, sizeof(path), "/tmp/LOCKZEVA");
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // nowhere to lock: a read-only card must not stop the program
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  // Stays open on purpose, since closing the descriptor would drop the lock.
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}
