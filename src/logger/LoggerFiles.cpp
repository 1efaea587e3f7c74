#include "logger/LoggerFiles.h"

#include <cstdio>
#include <cstring>

#include "core/RuntimeLog.h"
#include "lib/FileSystem.h"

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

bool SaveLeftover(const char* leftover, const char* folder, const char* name) {
  const std::string target = FreeFileName(folder, name);
  if (target.empty()) return false;
  if (zv::filesystem::copyFile(leftover, target.c_str(), false)) {
    if (zv::filesystem::deleteFile(leftover)) return true;
    StartupStore("... Logger recovery: cannot delete <%s>", leftover);
    return false;
  }
  if (zv::filesystem::moveFile(leftover, target.c_str())) return true;
  StartupStore("... Logger recovery: cannot save <%s>", leftover);
  return false;
}
