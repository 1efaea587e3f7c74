/*
 * Queues file problems under a mutex until they are collected. A note stores the token, not its
 * text, which is looked up when the list is taken; taking the list also empties it.
 */
#include "core/FileProblems.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/MsgToken.h"
#include "core/RuntimeLog.h"

namespace {

struct Problem {
  std::string name;
  unsigned token;
  std::string extra;
};

std::mutex problemsMutex;
std::vector<Problem> problems;

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

void NoteFileProblem(const char* path, unsigned token, const char* extra) {
  if (path == nullptr) path = "";
  // Logged before the duplicate check, so the log shows repeats too.
  StartupStore("... File problem <%s>: %s %s", path, MsgToken(token), extra != nullptr ? extra : "");
  std::lock_guard<std::mutex> lock(problemsMutex);
  // A file read twice (the start profiles are) is told once.
  for (const Problem& p : problems) {
    // Folders are not compared: equal base names with the same token count as one, and the later
    // extra text is dropped.
    if (p.name == BaseName(path) && p.token == token) return;
  }
  problems.push_back({BaseName(path), token, extra != nullptr ? extra : ""});
}

std::string TakeFileProblems() {
  std::vector<Problem> taken;
  {
    std::lock_guard<std::mutex> lock(problemsMutex);
    // Swapping keeps the lock short; the text is built after its release.
    taken.swap(problems);
  }
  // Texts looked up now: the language may have changed since the note.
  std::string text;
  for (const Problem& p : taken) {
    if (!text.empty()) text += "\n";
    text += p.name + ": " + MsgToken(p.token);
    if (!p.extra.empty()) text += " " + p.extra;
  }
  return text;
}
