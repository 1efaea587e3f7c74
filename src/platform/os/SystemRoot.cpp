#include "platform/os/SystemRoot.h"

#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "platform/Kobo.h"
#include "platform/os/FileUtil.h"

#include <cstdlib>
#include <set>

namespace zv {

namespace {
Mutex& RootMutex() {
  static Mutex mutex("system root", LockRank::Unranked);
  return mutex;
}
std::string& InstalledRoot() {
  static std::string root;
  return root;
}

std::string CurrentRoot() {
  {
    ScopeLock lock(RootMutex());
    if (!InstalledRoot().empty()) return InstalledRoot();
  }
  const char* env = std::getenv("ZEVARO_SYSROOT");
  return env ? std::string(env) : std::string();
}
}  // namespace

void SetSystemRoot(const std::string& root) {
  ScopeLock lock(RootMutex());
  InstalledRoot() = root;
}

std::string SystemFilePath(const char* path) { return CurrentRoot() + path; }

bool ReadSystemFile(const char* path, char* buffer, unsigned size) {
  return File::ReadString(SystemFilePath(path).c_str(), buffer, size);
}

bool WriteSystemFile(const char* path, const char* value) {
  const std::string root = CurrentRoot();
#ifdef ZV_EREADER_BUILD
  // The e-reader build under an emulator on another machine: its files are
  // that machine's.
  if (root.empty() && !OnKoboDevice()) {
#else
  if (root.empty()) {
#endif
    static std::set<std::string> refused;
    bool first;
    {
      ScopeLock lock(RootMutex());
      first = refused.insert(path).second;
    }
    if (first) StartupStore("... system file not written off the e-reader: %s\r\n", path);
    return false;
  }
  return File::WriteExisting((root + path).c_str(), value);
}

}  // namespace zv
