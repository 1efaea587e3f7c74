/*
 * Turns token texts into messages and help. ZVReadLanguageFile takes a language code from the
 * selector file, then ZVLoadMessages fills the ZVMessages table from that language's message file
 * and closes the gaps from the English one. MsgToken and ZVGetText only read that table, so a
 * token within range gives "" until a load has run. Help is not kept in memory: ZVgethelptext
 * scans the help file named by ZVLangSuffix for each help token, so the suffix must still name the
 * chosen language when loading ends.
 */
#include "core/Language.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "core/DoInit.h"
#include "core/RuntimeLog.h"
#include "core/DisplayHooks.h"
#include "lib/StringUtil.h"
#include "lib/TextFile.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"

const char* ZVMessages[MAX_MESSAGES];
char ZVLangSuffix[4] = "ENG";

namespace {

constexpr size_t kHelpSize = 1501;
constexpr size_t kHelpTextLimit = 1498;

// Opens a file of the "_Language" folder: the user's first, then the system's.
ZZIP_FILE* OpenLanguageFile(const char* name, char* userPath, char* systemPath) {
  LocalPath(userPath, MAX_PATH, "_Language", name);
  if (ZZIP_FILE* f = openzip(userPath, "rt")) return f;
  SystemPath(systemPath, MAX_PATH, "_Language", name);
  // An empty userPath tells the caller that the system's path was used. systemPath is filled only
  // on this route, so a failed open can be reported with it.
  userPath[0] = '\0';
  return openzip(systemPath, "rt");
}

// The number of a token text "_@X<digits>_": every character between the
// prefix and the last '_' counts as a digit, modulo 65536.
unsigned TokenNumber(const char* text, size_t length) {
  // For "_@M1002_" the loop covers indexes 3 to 6 and gives 1002.
  unsigned short n = 0;
  for (size_t i = 3; i + 1 < length; ++i) n = static_cast<unsigned short>(n * 10 + (text[i] - '0'));
  return n;
}

bool IsTokenText(const char* text, size_t length, char type) {
  // More than four characters means at least one between prefix and closing '_': "_@M_" is no
  // token.
  return length > 4 && text[0] == '_' && text[1] == '@' && text[2] == type &&
         text[length - 1] == '_';
}

// Backslash-n and backslash-r stand for LF and CR; other backslashes stay.
void ConvertEscapes(char* text) {
  // Converts in place: a pair shrinks to one character, so out never overtakes p.
  char* out = text;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\\' && (p[1] == 'n' || p[1] == 'r')) {
      *out++ = p[1] == 'n' ? '\n' : '\r';
      ++p;
    } else {
      *out++ = *p;
    }
  }
  *out = '\0';
}

// The token number of a help block header ("@<digits>...", at most 8
// characters without the line end), or -1 when the line is no header.
long HelpHeaderNumber(const char* line) {
  const size_t length = std::strlen(line);
  // Eight characters leave at most seven digits, which a long holds without overflow.
  if (line[0] != '@' || line[1] < '0' || line[1] > '9' || length > 8) return -1;
  long n = 0;
  for (const char* p = line + 1; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

}  // namespace

const char* MsgToken(unsigned inumber) {
  if (inumber >= MAX_MESSAGES || ZVMessages[inumber] == nullptr) return "";
  return ZVMessages[inumber];
}

const char* ZVGetText(const char* TextIn) {
  if (TextIn == nullptr) return nullptr;
  const size_t length = std::strlen(TextIn);
  if (!IsTokenText(TextIn, length, 'M')) return TextIn;
  const unsigned n = TokenNumber(TextIn, length);
  // "_@M2500_" therefore comes back as its own text, while an unloaded 2499 gives "".
  if (n > MAX_MESSAGE_TOKEN) return TextIn;
  return MsgToken(n);
}

// Pointers handed out earlier by MsgToken or ZVGetText dangle after this; callers must fetch their
// texts again.
void ZVUnloadMessage() {
  for (const char*& text : ZVMessages) {
    delete[] text;
    text = nullptr;
  }
}

bool ZVLoadMessages(bool fillup) {
  // This happens before the file is opened, so a failed load leaves the table empty.
  if (!fillup) ZVUnloadMessage();

  char name[16];
  std::snprintf(name, sizeof name, "%s_MSG.TXT", ZVLangSuffix);
  char userPath[MAX_PATH], systemPath[MAX_PATH];
  ZZIP_FILE* f = OpenLanguageFile(name, userPath, systemPath);
  if (f == nullptr) {
    StartupStore("... LoadText Missing Language File: <%s>", systemPath);
    return false;
  }
  StartupStore(fillup ? ". Language fillup load file: <%s>" : ". Language load file: <%s>",
               userPath[0] ? userPath : systemPath);

  bool reportedOverflow = false;
  char line[301];
  while (ReadULine(f, line, sizeof line)) {
    if (std::strlen(line) <= 8 || std::strncmp(line, "_@M", 3) != 0) continue;
    const char* p = line + 3;
    unsigned long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      // Stops growing once over the limit, so a long digit run cannot overflow: 99999 ends as
      // 9999, which is still rejected and is the number logged.
      if (number <= MAX_MESSAGE_TOKEN) number = number * 10 + static_cast<unsigned>(*p - '0');
    }
    if (number > MAX_MESSAGE_TOKEN) {
      if (!reportedOverflow) {
        StartupStore("...... ERROR LOADING NON-COMPATIBLE MSG FILE!");
        reportedOverflow = true;
      }
      StartupStore("...... MSG token <%lu> over limit! <%s>", number, line);
      continue;
    }
    char* open = std::strchr(const_cast<char*>(p), '"');
    if (open == nullptr) continue;
    char* text = open + 1;
    char* close = std::strchr(text, '"');
    if (close == nullptr) continue;
    const size_t length = static_cast<size_t>(close - text);
    // Measured before the escapes are converted, so a backslash-n counts as two characters here.
    if (length == 0 || length > MAX_MESSAGE_TEXT) continue;
    *close = '\0';
    ConvertEscapes(text);
    // The first text of a token wins: that is also how the English fill-up
    // only fills gaps.
    if (ZVMessages[number] == nullptr) ZVMessages[number] = DuplicateString(text, std::strlen(text));
  }
  ZipClose(f);
  return true;
}

void ZVReadLanguageFile(const char* szFileName) {
  static char lastLoaded[4];
  if (DoInit[MDI_READLANGUAGEFILE]) {
    // A placeholder that differs from the usual codes makes the comparison below fail and forces a
    // load.
    std::strcpy(lastLoaded, "XXX");
    DoInit[MDI_READLANGUAGEFILE] = false;
  }

  ZVLangSuffix[0] = '\0';
  char selector[MAX_PATH];
  bool english = szFileName == nullptr || *szFileName == '\0';
  CopyString(selector, english ? "ENGLISH.LNG" : szFileName, sizeof selector);

  ZZIP_FILE* f = nullptr;
  for (;;) {
    char path[MAX_PATH];
    // The selector is tried as a path of its own first, then in the user's folder, then in the
    // system's. The english flag limits the fallback to one more round.
    f = openzip(selector, "rt");
    if (f == nullptr && SafeLocalPath(path, "_Language", selector)) f = openzip(path, "rt");
    if (f == nullptr && SafeSystemPath(path, "_Language", selector)) f = openzip(path, "rt");
    if (f != nullptr) break;
    if (english) {
      StartupStore("--- CRITIC, NO ENGLISH LANGUAGE FILES!");
      return;
    }
    StartupStore("--- NO LANGUAGE FILE FOUND <%s>, retrying with ENGlish!", selector);
    CopyString(selector, "ENGLISH.LNG", sizeof selector);
    english = true;
  }

  char line[201];
  while (ReadULine(f, line, sizeof line)) {
    if (std::strlen(line) > 2 && std::strncmp(line, "L=", 2) == 0) {
      line[2 + std::strcspn(line + 2, "\r\n")] = '\0';
      // The buffer holds three characters and the terminator. Without an "L=" line the suffix
      // stays empty.
      CopyString(ZVLangSuffix, line + 2, sizeof ZVLangSuffix);
      break;
    }
  }

  if (std::strcmp(ZVLangSuffix, lastLoaded) != 0) {
    if (ZVLoadMessages(false)) {
      std::strcpy(lastLoaded, ZVLangSuffix);
      if (std::strcmp(ZVLangSuffix, "ENG") != 0) {
        char code[4];
        std::strcpy(code, ZVLangSuffix);
        // ZVLoadMessages builds its file name from ZVLangSuffix, so the suffix is switched to
        // English for the fill-up and then put back for the help lookups. A failed fill-up only
        // leaves gaps.
        std::strcpy(ZVLangSuffix, "ENG");
        ZVLoadMessages(true);
        std::strcpy(ZVLangSuffix, code);
      }
    } else if (std::strcmp(ZVLangSuffix, "ENG") != 0) {
      // The failed load has already emptied the table, so English is loaded as a full table, not
      // as a fill-up.
      StartupStore("... LoadText failed, fallback to english language");
      std::strcpy(ZVLangSuffix, "ENG");
      if (ZVLoadMessages(false)) std::strcpy(lastLoaded, "ENG");
    } else {
      StartupStore("... CRITICAL, no english langauge available!");
    }
  }
  ZipClose(f);
  CoreLanguageLoaded();
}

const char* ZVgethelptext(const char* TextIn) {
  static char help[kHelpSize];
  if (TextIn == nullptr) return nullptr;
  const size_t length = std::strlen(TextIn);
  if (!(length > 4 && TextIn[0] == '_' && TextIn[1] == '@' && TextIn[length - 1] == '_')) {
    return TextIn;
  }
  // A message token such as "_@M5_" has the right shape but the wrong type here: it is logged and
  // returned unchanged.
  if (!IsTokenText(TextIn, length, 'H')) {
    StartupStore(".... Unknown Text type <%c> in <%s>", TextIn[2], TextIn);
    return TextIn;
  }
  const unsigned wanted = TokenNumber(TextIn, length);

  char name[20];
  std::snprintf(name, sizeof name, "%s_HELP.TXT", ZVLangSuffix);
  char userPath[MAX_PATH], systemPath[MAX_PATH];
  ZZIP_FILE* f = OpenLanguageFile(name, userPath, systemPath);
  if (f == nullptr) {
    StartupStore("... Missing HELP FILE <%s>", systemPath);
    std::snprintf(help, sizeof help, "ERROR, help file not found:\r\n%s\r\nCheck configuration!",
                  systemPath);
    return help;
  }
  const char* path = userPath[0] ? userPath : systemPath;

  // An exact header wins over the file's fallback block 9999.
  std::string exact, fallback;
  // Points at the block being filled, or is null while lines are skipped.
  std::string* collecting = nullptr;
  bool found = false, haveFallback = false;
  char line[1600];
  while (ReadULine(f, line, sizeof line)) {
    const long header = HelpHeaderNumber(line);
    if (header >= 0) {
      // A header after collected text ends the block. Scanning stops if that was the exact block;
      // after the fallback it goes on, since the exact one may still follow.
      if (collecting != nullptr && !collecting->empty()) {
        collecting = nullptr;
        if (found) break;
      }
      // Stacked headers share the text below them: with "@155" directly followed by "@156", a
      // search for 155 stays open and takes that text.
      if (collecting != nullptr) continue;  // a header before any text
      if (header == static_cast<long>(wanted) && !found) {
        found = true;
        collecting = &exact;
      } else if (header == 9999 && !haveFallback) {
        haveFallback = true;
        collecting = &fallback;
      }
      continue;
    }
    if (collecting == nullptr || line[0] == '\0' || line[0] == '#') continue;
    std::string piece = std::string(line) + "\r\n";
    if (collecting->size() + piece.size() > kHelpTextLimit) {
      // Cut at a whole character: a Latin-1 line converted to UTF-8 has
      // two-byte letters the cut would split.
      const size_t room = kHelpSize - 1 - collecting->size();
      collecting->append(piece, 0, TruncateStringUTF8(piece.c_str(), piece.size(), room));
      if (found && collecting == &exact) break;
      // A full fallback takes no more lines, but the search for the exact header continues.
      collecting = nullptr;
      continue;
    }
    *collecting += piece;
  }
  ZipClose(f);

  // An exact header without any text still wins and gives an empty help.
  const std::string* text = found ? &exact : haveFallback ? &fallback : nullptr;
  if (text == nullptr) {
    char number[12];
    std::snprintf(number, sizeof number, "%u", wanted);
    std::snprintf(help, sizeof help, "ERROR: index <%s> not found in language help file:\r\n%s\r\n",
                  number, path);
    return help;
  }
  CopyString(help, text->c_str(), sizeof help);
  return help;
}
