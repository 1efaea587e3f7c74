// The per-airspace settings file "AspConfig.ZV": the pilot's fly-zone,
// enabled and selected switches keyed by each airspace's identity hash.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataPath.h"
#include "core/RuntimeLog.h"
#include "lib/FileReplace.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

constexpr int kHashSize = 33;

bool SettingsPath(char (&path)[MAX_PATH]) { return LocalPath(path, "_Airspaces\\AspConfig.ZV"); }

// The hash and flag texts of a settings line; false for a comment or a line
// that is none. A hash longer than 32 characters (a damaged line) is no
// airspace's: its first 32 would match one and its rest be read as flags.
bool ScanLine(const char* line, char (&hash)[kHashSize], char (&flags)[4]) {
  hash[0] = flags[0] = '\0';
  int end = 0;
  if (sscanf(line, "%32s%n", hash, &end) != 1 || hash[0] == '#') return false;
  if (line[end] != ' ' && line[end] != '\t') return false;
  return sscanf(line + end, "%3s", flags) == 1;
}

// The hash text of a settings line, or "" when the line is not one.
std::string LineHash(const char* line) {
  char hash[kHashSize], flags[4];
  return ScanLine(line, hash, flags) ? hash : "";
}

}  // namespace

void CAirspaceManager::SaveSettings() {
  char path[MAX_PATH];
  if (!SettingsPath(path)) return;
  ScopeLock guard(_csairspaces);

  std::set<std::string> current;
  std::string body;
  for (CAirspace* a : _airspaces) {
    char hash[kHashSize];
    a->Hash(hash, kHashSize);
    current.insert(hash);
    char name[261];
    CopyTruncateString(name, sizeof name, a->Name());
    char line[340];
    snprintf(line, sizeof line, "%32s %c%c%c #%s\n", hash, a->Flyzone() ? 'F' : '-', a->Enabled() ? 'E' : '-',
             a == _selected_airspace ? 'S' : '-', name);
    body += line;
  }
  // The settings of airspaces whose file did not load this time stay for
  // the next time it does.
  if (_settings_keep_unmatched) {
    if (FILE* old = fopen(path, "rt")) {
      char line[260];
      while (fgets(line, sizeof line, old)) {
        const std::string hash = LineHash(line);
        if (hash.empty() || current.count(hash)) continue;
        body += line;
        if (body.back() != '\n') body += '\n';
      }
      fclose(old);
    }
  }

  // Written beside the file and renamed over it: a cut write never loses
  // the settings there were.
  const std::string content = std::string("# ZEVARO AIRSPACE SETTINGS\n") +
                              "# THIS FILE IS GENERATED AUTOMATICALLY ON ZV SHUTDOWN - DO NOT ALTER BY HAND, "
                              "DO NOT COPY BEETWEEN DEVICES!\n" +
                              body;
  if (!WriteFileReplacing(path, content.data(), content.size())) {
    StartupStore("Failed to save airspace settings to file <%s>", path);
    return;
  }
  StartupStore(". Settings for %u airspaces saved to file <%s>", static_cast<unsigned>(_airspaces.size()), path);
}

void CAirspaceManager::LoadSettings() {
  char path[MAX_PATH];
  if (!SettingsPath(path)) return;
  FILE* fp = fopen(path, "rt");
  if (!fp) {
    StartupStore(". Failed to load airspace settings from file <%s>", path);
    return;
  }
  ScopeLock guard(_csairspaces);
  // The airspaces not yet matched, by hash, in the list's order: every
  // airspace of a hash takes the first line that names it.
  std::unordered_map<std::string, std::vector<CAirspace*>> unmatched;
  unmatched.reserve(_airspaces.size());
  for (CAirspace* a : _airspaces) {
    char hash[kHashSize];
    a->Hash(hash, kHashSize);
    unmatched[hash].push_back(a);
  }
  int matched = 0;
  char line[260];
  while (fgets(line, sizeof line, fp)) {
    char hash[kHashSize], flags[4];
    if (!ScanLine(line, hash, flags)) continue;
    const auto found = unmatched.find(hash);
    if (found == unmatched.end()) continue;
    for (CAirspace* a : found->second) {
      a->Flyzone(flags[0] == 'F');
      a->Enabled(flags[0] != '\0' && flags[1] == 'E');
      if (flags[0] != '\0' && flags[1] != '\0' && flags[2] == 'S') AirspaceSetSelect(*a);
      matched++;
    }
    unmatched.erase(found);
  }
  StartupStore(". Settings for %d of %u airspaces loaded from file <%s>", matched,
               static_cast<unsigned>(_airspaces.size()), path);
  fclose(fp);
}
