/*
 * Builds two sources of names for radio identifiers and answers lookups from them. Load decodes
 * hexadecimal FlarmNet lines into a map keyed by GetId, while OpenFLARMDetails fills the fixed
 * FLARM_Names array from a text file of "hex=name" lines. The Lookup functions for signs and
 * details scan the array first and turn to the map only when it has no match. Both sources are
 * shared state: the map sits behind one owned pointer, and NumberOfFLARMNames marks how much of
 * the array is in use.
 */
#include "navdb/flarm/FlarmIdFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "lib/FileReplace.h"
#include "core/RuntimeLog.h"
#include "lib/TextFile.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"

int FlarmNetCount = 0;
FLARM_Names_t FLARM_Names[MAXFLARMNAMES + 1];
int NumberOfFLARMNames = 0;

namespace {

constexpr char kFlarmConfigFolder[] = "_Configuration";
constexpr char kLocalNamesFile[] = "IDFLARM.TXT";
constexpr size_t kHeaderBytes = 7;
// A record shorter than this at the end of the file is not read.
constexpr size_t kMinRecordBytes = 88;

FlarmIdFile* file = nullptr;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Texts of these files come in UTF-8 or Latin-1. One still not valid UTF-8
// after the file's detection (a byte-order mark made it look like UTF-8) is
// taken as Latin-1 too, so no broken text reaches the traffic labels.
void FixText(char* text, size_t size, charset& cs) {
  DetectCharsetAndFixString(text, size, cs);
  if (ValidateUTF8(text)) return;
  // A local copy forces Latin-1 for this one text and leaves the caller's cs, shared by the whole
  // file, as it was.
  charset latin1 = charset::latin1;
  DetectCharsetAndFixString(text, size, latin1);
}

// Decodes up to chars characters, two hexadecimal digits each, from the
// record line [p, end); the text ends at the first missing or bad digit.
template <size_t N>
void GetAsString(const char*& p, const char* end, size_t chars, char (&dest)[N], charset& cs) {
  static_assert(N > 1);
  // The longest field has 21 characters, at most 42 bytes once Latin-1 becomes UTF-8, so the
  // conversion has room before the cut to dest.
  char text[64] = {};
  size_t n = 0;
  bool ended = false;
  for (size_t k = 0; k < chars; ++k) {
    const bool whole = end - p >= 2;
    const int hi = whole ? HexDigit(p[0]) : -1;
    const int lo = whole ? HexDigit(p[1]) : -1;
    // The position moves on even after the text has ended, so the next field still starts at its
    // own column; an odd last digit is skipped.
    p += whole ? 2 : (end - p);
    if (ended || hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
      ended = true;
      continue;
    }
    // The digits "41" give 4 * 16 + 1 = 65, the letter A.
    if (n + 1 < sizeof(text)) text[n++] = static_cast<char>(hi * 16 + lo);
  }
  text[n] = '\0';
  // FlarmNet names come in Latin-1: converted, and cut to the field.
  FixText(text, sizeof(text), cs);
  CopyTruncateString(dest, text);
}

void EndAtBlank(char* text) {
  char* blank = std::strchr(text, ' ');
  if (blank != nullptr) *blank = '\0';
}

}  // namespace

// Parses up to six hexadecimal digits: "DDA85C" gives 14526556. Text that does not parse gives 0,
// so all such records share the key 0.
long FlarmId::GetId() const {
  unsigned long value = 0;
  if (std::sscanf(id, "%6lx", &value) != 1) return 0;
  return static_cast<long>(value);
}

FlarmIdFile::FlarmIdFile() {
  char path[MAX_PATH];
  LocalPath(path, kFlarmConfigFolder, "FLARMNET.FLN");
  // Opened only to learn whether the file is there; Load opens the chosen path again.
  ZZIP_FILE* probe = openzip(path, "rb");
  if (probe == nullptr) {
    LocalPath(path, kFlarmConfigFolder, "data.fln");
  } else {
    ZipClose(probe);
  }
  Load(path);
}

FlarmIdFile::FlarmIdFile(const char* path) { Load(path); }

void FlarmIdFile::Load(const char* path) {
  ZZIP_FILE* fp = path[0] ? openzip(path, "rb") : nullptr;
  if (fp == nullptr) return;
  std::string data;
  char buffer[8192];
  int64_t got;
  while ((got = ZipRead(fp, buffer, sizeof(buffer))) > 0) data.append(buffer, static_cast<size_t>(got));
  ZipClose(fp);

  // Starts unknown once per file and is handed to each field in turn, so a detected character set
  // can carry over to later texts.
  charset cs = charset::unknown;
  const char* const begin = data.data();
  const char* const fileEnd = begin + data.size();
  const char* p = begin + std::min(kHeaderBytes, data.size());
  // Records are read line by line, so that CR LF files and a record cut
  // short do not shift every record after them.
  while (p < fileEnd && IsLineEnd(*p)) ++p;
  // The line ends before p are already skipped, so each line holds at least one byte and every
  // turn moves forward.
  while (static_cast<size_t>(fileEnd - p) >= kMinRecordBytes) {
    const char* lineEnd = p;
    while (lineEnd < fileEnd && !IsLineEnd(*lineEnd)) ++lineEnd;

    FlarmId item;
    // The order and lengths of these calls are the record layout: 86 characters, or 172 digits. A
    // line cut short leaves its later fields empty.
    GetAsString(p, lineEnd, 6, item.id, cs);
    GetAsString(p, lineEnd, 21, item.name, cs);
    GetAsString(p, lineEnd, 21, item.airfield, cs);
    GetAsString(p, lineEnd, 21, item.type, cs);
    GetAsString(p, lineEnd, 7, item.reg, cs);
    GetAsString(p, lineEnd, 3, item.cn, cs);
    GetAsString(p, lineEnd, 7, item.freq, cs);
    EndAtBlank(item.reg);
    EndAtBlank(item.cn);
    // Builds a missing sign from the registration: "D-1234" becomes "D34". More than two
    // characters are needed so that stepping back twice stays inside the text.
    if (item.cn[0] == '\0' && LengthUTF8(item.reg) > 2) {
      // Whole characters: the first and the last two, cut to the field.
      const char* last = item.reg + std::strlen(item.reg);
      for (int k = 0; k < 2; ++k) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the step back goes on to its
        // first byte.
        do --last;
        while ((static_cast<unsigned char>(*last) & 0xC0) == 0x80);
      }
      const std::string sign = std::string(item.reg, SequenceLengthUTF8(item.reg)) + last;
      CopyTruncateString(item.cn, sign.c_str());
    }
    // A repeated identifier overwrites the earlier record, while the count below still rises.
    flarmIds[item.GetId()] = item;
    ++FlarmNetCount;

    p = lineEnd;
    while (p < fileEnd && IsLineEnd(*p)) ++p;
  }
}

const FlarmId* FlarmIdFile::GetFlarmIdItem(long id) const {
  auto it = flarmIds.find(id);
  return it == flarmIds.end() ? nullptr : &it->second;
}

// Walks the whole map and compares bytes exactly, so case matters.
const FlarmId* FlarmIdFile::GetFlarmIdItem(const char* cn) const {
  if (cn == nullptr) return nullptr;
  for (const auto& [id, item] : flarmIds) {
    if (std::strcmp(item.cn, cn) == 0) return &item;
  }
  return nullptr;
}

const FlarmIdFile* GetFlarmIdFile() { return file; }

// Pointers obtained earlier from the old database are invalid after this call.
void SetFlarmIdFile(FlarmIdFile* database) {
  delete file;
  file = database;
}

void OpenFLARMDetails() {
  if (file == nullptr) {
    file = new FlarmIdFile();
    StartupStore(". FLARMNET database, found %d IDs%s", FlarmNetCount, "\n");
  }
  // Reset before the file is opened, so a missing file leaves an empty list instead of the old
  // names.
  NumberOfFLARMNames = 0;

  char path[MAX_PATH];
  LocalPath(path, kFlarmConfigFolder, kLocalNamesFile);
  ZZIP_FILE* fp = openzip(path, "rb");
  if (fp == nullptr) return;
  charset cs = charset::utf8;  // the program writes this file itself
  char line[500];
  while (ReadString(fp, sizeof(line), line, cs)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(line, &end, 16);
    if (end == line || *end != '=') continue;
    const char* name = end + 1;
    char word[sizeof(line)];
    size_t n = 0;
    // Stops at the first white space, which also drops the line end; word is as large as line, so
    // it cannot overrun.
    while (name[n] != '\0' && !std::isspace(static_cast<unsigned char>(name[n]))) {
      word[n] = name[n];
      ++n;
    }
    if (n == 0) continue;  // "%lx=%s" needs a name
    word[n] = '\0';
    FixText(word, sizeof(word), cs);
    // Saving is off because this loop is still reading that same file. A full list ends the loop,
    // and the file is still closed below.
    if (!AddFlarmLookupItem(static_cast<int>(id), word, false)) break;
  }
  ZipClose(fp);
  if (NumberOfFLARMNames > 0) {
    StartupStore(". Local IDFLARM, found %d IDs%s", NumberOfFLARMNames, "\n");
  }
}

// The FlarmNet database stays loaded, so the next OpenFLARMDetails reads only the local names
// again.
void CloseFLARMDetails() { NumberOfFLARMNames = 0; }

bool SaveFLARMDetails() {
  char path[MAX_PATH];
  LocalPath(path, kFlarmConfigFolder, kLocalNamesFile);
  std::string text;
  for (int i = 0; i < NumberOfFLARMNames; ++i) {
    char line[64];
    // Going through unsigned keeps a negative ID to eight digits where long has 64 bits: -1 is
    // written as ffffffff.
    std::snprintf(line, sizeof(line), "%lx=%s\n", static_cast<unsigned long>(static_cast<unsigned>(FLARM_Names[i].ID)),
                  FLARM_Names[i].Name);
    text += line;
  }
  if (path[0] == '\0' || !WriteFileReplacing(path, text.data(), text.size())) {
    StartupStore("-- Cannot save FLARM details, error --\n");
    return false;
  }
  StartupStore("... Saved %d FLARM names%s", NumberOfFLARMNames, "\n");
  return true;
}

bool AddFlarmLookupItem(int id, const char* name, bool saveFile) {
  if (name == nullptr) return false;
  // A known identifier reuses its entry, so renaming works even when the list is full.
  int index = LookupSecondaryFLARMId(id);
  if (index < 0) {
    if (NumberOfFLARMNames >= MAXFLARMNAMES) return false;
    index = NumberOfFLARMNames++;
    FLARM_Names[index].ID = id;
  }
  CopyTruncateString(FLARM_Names[index].Name, name);
  if (saveFile) SaveFLARMDetails();
  return true;
}

int LookupSecondaryFLARMId(int id) {
  for (int i = 0; i < NumberOfFLARMNames; ++i) {
    if (FLARM_Names[i].ID == id) return i;
  }
  return -1;
}

int LookupSecondaryFLARMId(const char* cn) {
  if (cn == nullptr) return -1;
  for (int i = 0; i < NumberOfFLARMNames; ++i) {
    if (std::strcmp(FLARM_Names[i].Name, cn) == 0) return i;
  }
  return -1;
}

// The result points into the local list or the database, not to a copy. A record without a sign
// gives an empty string, not null.
const char* LookupFLARMCn(long id) {
  const int index = LookupSecondaryFLARMId(static_cast<int>(id));
  if (index >= 0) return FLARM_Names[index].Name;
  const FlarmId* item = file ? file->GetFlarmIdItem(id) : nullptr;
  return item ? item->cn : nullptr;
}

const char* LookupFLARMDetails(long id) {
  const int index = LookupSecondaryFLARMId(static_cast<int>(id));
  if (index >= 0) return FLARM_Names[index].Name;
  const FlarmId* item = file ? file->GetFlarmIdItem(id) : nullptr;
  return item ? item->reg : nullptr;
}

int LookupFLARMDetails(const char* cn) {
  const int index = LookupSecondaryFLARMId(cn);
  if (index >= 0) return FLARM_Names[index].ID;
  const FlarmId* item = file ? file->GetFlarmIdItem(cn) : nullptr;
  return item ? static_cast<int>(item->GetId()) : 0;
}
