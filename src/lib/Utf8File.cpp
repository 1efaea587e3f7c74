/*
 * Reads and writes a text file a line at a time through one C stream, which the object owns. Open
 * tries several spellings of the name and keeps the one that worked in path, which WriteLn later
 * uses in its error message. ReadLn and WriteLn need a successful Open, and without one they do
 * nothing to the file.
 */
#include "lib/Utf8File.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lib/CoreHooks.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"

namespace {

// The cast to unsigned char is required, because toupper is undefined for negative values other
// than EOF.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool Utf8File::Open(const char* fileName, Mode ioMode) {
  // The previous file is closed and path emptied even when this call then fails.
  Close();
  path[0] = '\0';
  const char* mode;
  switch (ioMode) {
    case io_read: mode = "rb"; break;
    case io_append: mode = "a+t"; break;
    case io_create: mode = "w+t"; break;
    default: return false;
  }
  if (fileName == nullptr) return false;

  // Only name and extension change case; drive and directory stay as given. "Data/Map.Txt" is
  // followed by "Data/Map.TXT", "Data/Map.txt", "Data/map.txt" and "Data/MAP.TXT".
  std::string tries[5];
  tries[0] = fileName;
  char drv[8], dir[260], name[260], ext[260];
  ZV_tsplitpath(fileName, drv, sizeof(drv), dir, sizeof(dir), name, sizeof(name), ext, sizeof(ext));
  const std::string head = std::string(drv) + dir;
  tries[1] = head + name + Upper(ext);
  tries[2] = head + name + Lower(ext);
  tries[3] = head + Lower(name) + Lower(ext);
  tries[4] = head + Upper(name) + Upper(ext);
  for (const std::string& candidate : tries) {
    fp = std::fopen(candidate.c_str(), mode);
    if (fp != nullptr) {
      CopyTruncateString(path, candidate.c_str());
      return true;
    }
  }
  return false;
}

bool Utf8File::ReadLn(char* unicode, size_t size) {
  if (unicode != nullptr && size > 0) unicode[0] = '\0';
  if (fp == nullptr || unicode == nullptr || size == 0) return false;
  std::string line;
  int c;
  while ((c = std::fgetc(fp)) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a line feed still counts as a line, and an empty line returns true with
  // empty text.
  if (c == EOF && line.empty()) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  CopyTruncateString(unicode, size, line.c_str());
  return true;
}

void Utf8File::WriteLn(const char* unicode) {
  if (fp == nullptr) return;
  bool ok = true;
  if (unicode != nullptr && std::fputs(unicode, fp) < 0) ok = false;
  if (std::fputc('\n', fp) == EOF) ok = false;
  // The flag is not reset by Close or Open, so an object reports one failure in its lifetime.
  if (!ok && !writeErReported) {
    LibLog("Cannot wite to file '%s'%s", path, "\r\n");
    writeErReported = true;
  }
}

void Utf8File::Close() {
  if (fp != nullptr) std::fclose(fp);
  // Clearing fp lets Close run again, as it does from Open and the destructor.
  fp = nullptr;
}

// Accepts the same alternative spellings as Open; the local object closes the file on return.
bool Utf8File::Exists(const char* fileName) {
  Utf8File file;
  return file.Open(fileName, io_read);
}
