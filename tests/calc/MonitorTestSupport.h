// What the tests of the team code, the condition monitors, the altitude
// alarms and the battery monitor read back: the glide-computer events queued,
// the on-screen messages the stand-in writes to the run-time log, and the
// program's English texts.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/DoInit.h"
#include "core/Language.h"
#include "support/TestSupport.h"
#include "ui/InputEvents.h"

namespace zvtest {

// Every glide-computer event queued since the last call, oldest first.
inline std::vector<int> PopEvents() {
  std::vector<int> events;
  int e;
  while (InputEvents::popGlideComputerEvent(e)) events.push_back(e);
  return events;
}

// The shipped English texts for the life of the object (the system data
// folder of the build), then none again.
class EnglishTexts {
public:
  EnglishTexts() {
    const char* share = std::getenv("ZEVARO_SHARE");
    if (share) saved_ = share;
    had_ = share != nullptr;
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    if (had_) setenv("ZEVARO_SHARE", saved_.c_str(), 1);
    else unsetenv("ZEVARO_SHARE");
  }
  ~EnglishTexts() {
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
  std::string saved_;
  bool had_ = false;
};

// The on-screen messages of a run-time log, as "<type>|<text>", read from
// where the last call stopped.
class MessageLog {
public:
  explicit MessageLog(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> New() {
    const std::string log = ReadWholeFile(path_);
    std::vector<std::string> out;
    std::istringstream in(log.substr(std::min(read_, log.size())));
    read_ = log.size();
    std::string line;
    const std::string mark = ". Message (";
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      const size_t type = line.find("type ", at);
      const size_t text = line.find("): ", at);
      if (type == std::string::npos || text == std::string::npos) continue;
      out.push_back(line.substr(type + 5, text - type - 5) + "|" + line.substr(text + 3));
    }
    return out;
  }
  // Everything in the log from where the last call stopped.
  std::string NewText() {
    const std::string log = ReadWholeFile(path_);
    const std::string out = log.substr(std::min(read_, log.size()));
    read_ = log.size();
    return out;
  }

private:
  std::string path_;
  size_t read_ = 0;
};

}  // namespace zvtest
