// A zip archive served from memory: each member read through the archive
// gives the same lines as its bytes read as a plain file (a member that
// reads whole), and every read stays inside what the archive holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


#include "FuzzSupport.h"
#include "lib/TextFile.h"
#include "lib/ZipFile.h"

namespace {

std::vector<std::string> Lines(const char* path) {
  std::vector<std::string> lines;
  ZZIP_FILE* fp = openzip(path, "rb");
  if (fp == nullptr) return lines;
  charset cs = charset::unknown;
  std::string line;
  while (ReadLongLine(fp, line, cs) && lines.size() < 100000) lines.push_back(line);
  ZipClose(fp);
  return lines;
}

// The member's bytes; complete false when the read failed before the end
// (a damaged member: how much of it comes before the fault differs with the
// size of the reads, so its lines are not compared).
std::string Whole(const char* path, bool& complete) {
  std::string bytes;
  complete = false;
  ZZIP_FILE* fp = openzip(path, "rb");
  if (fp == nullptr) return bytes;
  char buffer[4096];
  int64_t n;
  while ((n = ZipRead(fp, buffer, sizeof buffer)) > 0 && bytes.size() < (1u << 24)) bytes.append(buffer, n);
  complete = n == 0;
  ZipClose(fp);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::MemoryFile archive("/nonexistent-zevaro-fuzz/input/archive.zip", data, size);
  // The members a reader would ask for: the names of the archive's local
  // headers (at most a few), and one that is not there.
  std::vector<std::string> members{"missing.txt"};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos && at + 30 <= size && members.size() < 5;
       at = bytes.find("PK\x03\x04", at + 4)) {
    const size_t length = data[at + 26] | (data[at + 27] << 8);
    if (length > 0 && at + 30 + length <= size) members.push_back(bytes.substr(at + 30, length));
  }
  for (const std::string& member : members) {
    if (member.find('\0') != std::string::npos) continue;
    const std::string path = "/nonexistent-zevaro-fuzz/input/archive/" + member;
    bool complete;
    const std::string content = Whole(path.c_str(), complete);
    const std::vector<std::string> inside = Lines(path.c_str());
    if (!complete) continue;
    zvfuzz::MemoryFile plain("/nonexistent-zevaro-fuzz/input/plain.txt", content);
    FUZZ_CHECK(inside == Lines(plain.path()));
  }
  return 0;
}
