/*
 * Keeps one password per profile file as hex text in a small store. Each call reads the whole
 * store afresh through ReadStore; nothing is cached between calls. Get decodes the first usable
 * entry of that name, while Set rebuilds the full text without the old entry and hands it to
 * WriteFileReplacing. A failed read stops both, so Set does not replace the store with a partial
 * copy.
 */
#include "core/PasswordStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "lib/FileReplace.h"
#include "lib/StringUtil.h"

namespace {

// Entries are "name<TAB>hex digits of the password" lines, so that no byte of
// the password can break the store's own layout.
struct Entry {
  std::string name;
  std::string hex;
};

std::string StorePath() {
  if (const char* env = std::getenv("ZEVARO_SECRETS"); env != nullptr && *env != '\0') return env;
  char path[MAX_PATH];
  LocalPath(path, "_Configuration", ".secrets");
  return path;
}

// Entries are kept by the profile file's own name, so they follow the file
// when the data root moves.
std::string EntryName(const char* profileFile) {
  const char* base = std::strrchr(profileFile, '/');
  return base != nullptr ? base + 1 : profileFile;
}

std::string ToHex(const char* text) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // High half first, as FromHex expects: 'A' (0x41) becomes "41". Reading through an unsigned
    // pointer keeps bytes above 0x7f from giving a negative index into digits.
    hex += digits[*p >> 4];
    hex += digits[*p & 15];
  }
  return hex;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FromHex(const std::string& hex, std::string& text) {
  if (hex.size() % 2 != 0) return false;
  text.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    // A "00" pair is refused because the result is used as a C string, where a zero byte would cut
    // the password short; ToHex never produces one.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    text += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// False only when the store exists and cannot be read.
bool ReadStore(const std::string& path, std::vector<Entry>& entries) {
  entries.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return errno == ENOENT;
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    StripRight(line);
    char* tab = std::strchr(line, '\t');
    if (tab == nullptr) continue;
    *tab = '\0';
    entries.push_back({line, tab + 1});
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

bool PasswordStoreGet(const char* profileFile, char* password, size_t size) {
  if (size > 0) password[0] = '\0';
  if (profileFile == nullptr || *profileFile == '\0') return true;
  std::vector<Entry> entries;
  if (!ReadStore(StorePath(), entries)) return false;
  const std::string name = EntryName(profileFile);
  for (const Entry& e : entries) {
    std::string text;
    if (e.name == name && FromHex(e.hex, text)) {
      CopyString(password, text.c_str(), size);
      return true;
    }
  }
  return true;
}

bool PasswordStoreSet(const char* profileFile, const char* password) {
  if (profileFile == nullptr || *profileFile == '\0') return false;
  const std::string path = StorePath();
  std::vector<Entry> entries;
  if (!ReadStore(path, entries)) return false;
  const std::string name = EntryName(profileFile);
  // Such a character would end the name or the line early when ReadStore parses it back.
  if (name.find_first_of("\t\r\n") != std::string::npos) return false;

  std::string content;
  bool found = false;
  for (const Entry& e : entries) {
    if (e.name == name) {
      // Every match is dropped, so duplicates go too: two old lines for one name become the single
      // one appended below.
      found = true;
      continue;
    }
    content += e.name + '\t' + e.hex + '\n';
  }
  const bool empty = password == nullptr || *password == '\0';
  // There is nothing to remove, so the store is neither created nor rewritten.
  if (empty && !found) return true;
  if (!empty) content += name + '\t' + ToHex(password) + '\n';
  return WriteFileReplacing(path.c_str(), content.data(), content.size(), 0600, true);
}
