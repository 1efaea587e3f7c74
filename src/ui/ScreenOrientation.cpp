#include "ui/ScreenOrientation.h"

#include <cstdio>
#include <cstdlib>

#include "lib/FileReplace.h"
#include "lib/FileSystem.h"
#include "platform/event/EventQueue.h"
#include "platform/os/Rotate.h"

namespace {

std::string FilePath(const std::string& directory, const char* name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += "_Configuration/";
  path += name;
  return path;
}

}  // namespace

CScreenOrientation::CScreenOrientation(const std::string& directory)
    : mZVFilePath(FilePath(directory, ".ZVScreen")), mOSFilePath(FilePath(directory, ".OSScreen")) {
  // A system file left by a run that did not end keeps the rotation recorded
  // before that run: it is never replaced by the program's own.
  if (GetSavedSetting(mOSFilePath) == invalid) Save(mOSFilePath);
  Restore(mZVFilePath);
}

CScreenOrientation::~CScreenOrientation() {
  Save(mZVFilePath);
  // Deleted only once the system's rotation is back, so a failed restore
  // is tried again at the next end.
  if (Restore(mOSFilePath)) zv::filesystem::deleteFile(mOSFilePath.c_str());
}

unsigned CScreenOrientation::GetScreenSetting() { return Display::GetRotation(); }

unsigned CScreenOrientation::GetSavedSetting(const std::string& path) {
  FILE* f = fopen(path.c_str(), "r");
  if (f == nullptr) return invalid;
  char text[32] = {};
  const size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = '\0';
  char* end = nullptr;
  const long value = strtol(text, &end, 10);
  if (end == text) return invalid;
  // Only a rotation counts: 70000 would otherwise wrap into one.
  if (value < 0 || value > static_cast<long>(DisplayOrientation_t::REVERSE_LANDSCAPE)) return invalid;
  return unsigned(value);
}

bool CScreenOrientation::Save(const std::string& path) {
  const unsigned rotation = GetScreenSetting();
  if (rotation == invalid || rotation == kRotationUnknown) return false;
  char text[16];
  const int n = snprintf(text, sizeof text, "%u", rotation);
  return WriteFileReplacing(path.c_str(), text, size_t(n));
}

bool CScreenOrientation::Restore(const std::string& path) {
  const unsigned rotation = GetSavedSetting(path);
  if (rotation == invalid) return true;
  return SetScreenSetting(rotation);
}

bool CScreenOrientation::SetScreenSetting(unsigned rotation) {
  const auto orientation = static_cast<DisplayOrientation_t>(rotation & 0xFF);
  const bool ok = Display::Rotate(orientation);
  if (ok && event_queue != nullptr) event_queue->GetInputQueue().SetMouseRotation(orientation);
  return ok;
}
