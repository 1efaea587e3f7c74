// The descriptor set handed to poll(): at most one record per descriptor,
// kept in the order the descriptors were added.
#pragma once

#include <poll.h>

#include <vector>

class Poll {
public:
  static constexpr unsigned READ = POLLIN;
  static constexpr unsigned WRITE = POLLOUT;

  // A mask of 0 removes the descriptor.
  void SetMask(int fd, unsigned mask);
  void Remove(int fd);
  pollfd* Find(int fd);
  void Clear() { list.clear(); }
  bool empty() const { return list.empty(); }
  std::size_t size() const { return list.size(); }
  int Wait(int timeout_ms);

  std::vector<pollfd>::iterator begin() { return list.begin(); }
  std::vector<pollfd>::iterator end() { return list.end(); }

private:
  std::vector<pollfd> list;
};
