/*
 * Picks names, moves files and repairs them so that a saved log does not land on one already
 * there. MoveWithoutOverwrite and SaveLeftover both take their target from FreeFileName when a
 * name may be in use, and give up, leaving the source in place, when it returns an empty string.
 * CutToWholeRecords shortens a file in place to its last complete line, while FirstFixTime only
 * reads.
 */
#include "logger/LoggerFiles.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/RuntimeLog.h"
#include "lib/FileSystem.h"

// The folder must end in a slash, as none is added. With A.IGC taken, A_1.IGC to A_99.IGC are
// tried in turn.
std::string FreeFileName(const char* folder, const char* name) {
  std::string path = std::string(folder) + name;
  if (!zv::filesystem::exist(path.c_str())) return path;
  const char* dot = strrchr(name, '.');
  const std::string stem(name, dot ? static_cast<size_t>(dot - name) : strlen(name));
  const std::string ext = dot ? dot : "";
  for (int i = 1; i < 100; i++) {
    path = std::string(folder) + stem + "_" + std::to_string(i) + ext;
    if (!zv::filesystem::exist(path.c_str())) return path;
  }
  return {};
}

bool MoveWithoutOverwrite(const char* from, const char* to) {
  if (!zv::filesystem::exist(from)) return false;
  std::string target = to;
  if (zv::filesystem::exist(to)) {
    const char* slash = strrchr(to, '/');
    const std::string folder(to, slash ? static_cast<size_t>(slash - to + 1) : 0);
    target = FreeFileName(folder.c_str(), slash ? slash + 1 : to);
    if (target.empty()) return false;
  }
  return zv::filesystem::moveFile(from, target.c_str());
}

bool SaveLeftover(const char* leftover, const char* folder, const char* name, std::string* saved) {
  const std::string target = FreeFileName(folder, name);
  if (target.empty()) return false;
  if (saved != nullptr) *saved = target;
  // The leftover is deleted only once its copy has succeeded; a failed copy falls back to a move.
  if (zv::filesystem::copyFile(leftover, target.c_str(), false)) {
    if (zv::filesystem::deleteFile(leftover)) return true;
    StartupStore("... Logger recovery: cannot delete <%s>", leftover);
    return false;
  }
  if (zv::filesystem::moveFile(leftover, target.c_str())) return true;
  StartupStore("... Logger recovery: cannot save <%s>", leftover);
  return false;
}

bool CutToWholeRecords(const char* path) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return false;
  long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  // Back from the end to the last line feed, a block at a time.
  long end = size;
  char buf[512];
  bool found = size == 0;
  while (!found && end > 0) {
    const long start = end > static_cast<long>(sizeof(buf)) ? end - static_cast<long>(sizeof(buf)) : 0;
    if (fseek(f, start, SEEK_SET) != 0 || fread(buf, 1, static_cast<size_t>(end - start), f) != static_cast<size_t>(end - start))
      break;
    // i is one past the tested byte, so end falls just after the line feed. For 1000 bytes with
    // the last one at offset 990, start is 488, i is 503 and end 991.
    for (long i = end - start; i > 0 && !found; i--) {
      if (buf[i - 1] == '\n') {
        end = start + i;
        found = true;
      }
    }
    if (!found) end = start;
  }
  fclose(f);
  if (size < 0) return false;
  if (!found) end = 0;
  if (end == size) return true;
  StartupStore("... Logger recovery: <%s> ended inside a record, cut from %ld to %ld bytes", path, size, end);
  return truncate(path, end) == 0;
}

int FirstFixTime(const char* path) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return -1;
  char line[256];
  int tod = -1;
  while (tod < 0 && fgets(line, sizeof(line), f) != nullptr) {
    if (line[0] != 'B') continue;
    bool digits = true;
    // The test stops at the first non-digit, including the terminating zero of a short line.
    for (int i = 1; i <= 6; i++) digits = digits && isdigit(static_cast<unsigned char>(line[i]));
    if (!digits) continue;
    const int h = (line[1] - '0') * 10 + line[2] - '0', m = (line[3] - '0') * 10 + line[4] - '0',
              s = (line[5] - '0') * 10 + line[6] - '0';
    // B120530 gives 43530 seconds; an impossible time such as 256199 is skipped and the search
    // goes on.
    if (h < 24 && m < 60 && s < 60) tod = h * 3600 + m * 60 + s;
  }
  fclose(f);
  return tod;
}
