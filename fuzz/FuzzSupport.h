// What every fuzz target shares: its input served as a file from memory
// (openzip and fopen read it in place, nothing is written), a broken
// contract reported as a crash, and the data folders the readers look in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvfuzz {

// The user's and the system's data folders of the targets: paths that do not
// exist on disk, so that every file a reader opens there is one served from
// memory (and the runtime log it writes goes nowhere).
constexpr const char* kRoot = "/nonexistent-zevaro-fuzz/";
constexpr const char* kDataDir = "/nonexistent-zevaro-fuzz/data";
constexpr const char* kSystemDir = "/nonexistent-zevaro-fuzz/system";

// Points the program at the folders above; done before any target starts.
void Init();

// Reads a waypoint file of those bytes, named so in the waypoints folder,
// as the program's first and only waypoint file.
void LoadWaypoints(const std::string& bytes, const char* name = "w.cup");

// While it lives, path reads as the bytes given (not copied).
class MemoryFile {
public:
  MemoryFile(std::string path, const void* data, size_t size);
  MemoryFile(std::string path, const std::string& bytes) : MemoryFile(std::move(path), bytes.data(), bytes.size()) {}
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const char* path() const { return path_.c_str(); }

private:
  std::string path_;
};

// The local (user) or system path of a file in a folder, as the readers make it.
std::string LocalFile(const char* folder, const char* file);
std::string SystemFile(const char* folder, const char* file);

// The reader of a family a target runs: the one it was built for
// (ZV_FUZZ_READER), else the one the input's first byte picks, that byte
// then taken off. False for an input too short to pick one.
inline bool PickReader(int count, const uint8_t*& data, size_t& size, int& reader) {
#ifdef ZV_FUZZ_READER
  (void)count;
  (void)data;
  (void)size;
  reader = ZV_FUZZ_READER;
  return true;
#else
  if (size == 0 || count <= 0) return false;
  reader = data[0] % count;
  ++data;
  --size;
  return true;
#endif
}

// Aborts with the message: libFuzzer saves the input as a crash.
[[noreturn]] void Broken(const char* what, const char* file, int line);

// Text the program keeps must be valid UTF-8.
bool ValidUtf8(const char* s);
bool ValidUtf8(const std::string& s);

}  // namespace zvfuzz

#define FUZZ_CHECK(condition) \
  do { \
    if (!(condition)) zvfuzz::Broken(#condition, __FILE__, __LINE__); \
  } while (0)
