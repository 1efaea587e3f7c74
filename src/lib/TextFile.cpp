#include "lib/TextFile.h"

#include <Poco/Latin1Encoding.h>
#include <Poco/TextConverter.h>
#include <Poco/UTF8Encoding.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>

#include "lib/CoreHooks.h"
#include "lib/UTF8.h"

namespace {

bool StartsWithBOM(const char* p) {
  return static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
         static_cast<unsigned char>(p[2]) == 0xBF;
}

// How a line ended, to know where the file continues.
struct LineEnd {
  size_t length;    // bytes of the line itself
  size_t consumed;  // line and line end
};

// Reads from the current position of fp until a line end is found, max bytes
// are held or the file ends, so short reads of the archive layer never split
// a line; leaves fp just after the line. pairLFCR also takes "\n\r" as one
// line end. False at the end of the file.
bool ReadLineBytesPlain(ZZIP_FILE* fp, int64_t start, char* buffer, size_t max, bool pairLFCR, LineEnd& end) {
  constexpr size_t kFirstRead = 256;
  size_t have = 0;
  size_t scanned = 0;
  bool eof = false;
  bool found = false;
  while (!found) {
    // A line end needs the byte after it, when there is one, to see a pair.
    for (; scanned < have; ++scanned) {
      const char c = buffer[scanned];
      if (c != '\n' && c != '\r') continue;
      if (scanned + 1 == have && !eof && have < max) break;
      size_t consumed = scanned + 1;
      if (scanned + 1 < have) {
        const char next = buffer[scanned + 1];
        if ((c == '\r' && next == '\n') || (pairLFCR && c == '\n' && next == '\r')) ++consumed;
      }
      end = {scanned, consumed};
      found = true;
      break;
    }
    if (found) break;
    if (eof || have >= max) {
      if (have == 0) return false;
      end = {have, have};
      break;
    }
    const size_t want = std::min(max - have, have < kFirstRead ? kFirstRead : have);
    const int64_t n = ZipRead(fp, buffer + have, want);
    if (n <= 0) eof = true;
    else have += static_cast<size_t>(n);
  }
  if (end.consumed != have) ZipSeek(fp, start + static_cast<int64_t>(end.consumed), SEEK_SET);
  return true;
}

// The same for an entry inflated from an archive, where seeking back means
// inflating again from the start: bytes are taken one at a time and only a
// CR is looked past. The pair LF CR is not looked for here.
bool ReadLineBytesInflated(ZZIP_FILE* fp, char* buffer, size_t max, LineEnd& end) {
  size_t have = 0;
  while (have < max) {
    char c;
    if (ZipRead(fp, &c, 1) != 1) break;
    if (c == '\n') {
      end = {have, have + 1};
      return true;
    }
    if (c == '\r') {
      end = {have, have + 1};
      char next;
      if (have + 1 < max) {
        const int64_t after = ZipTell(fp);
        if (ZipRead(fp, &next, 1) == 1) {
          if (next == '\n') ++end.consumed;
          else ZipSeek(fp, after, SEEK_SET);
        }
      }
      return true;
    }
    buffer[have++] = c;
  }
  if (have == 0) return false;
  end = {have, have};
  return true;
}

// Length of the line without an incomplete character at its end.
size_t CompleteLength(const char* buffer, size_t length) {
  size_t lead = length;
  while (lead > 0 && length - lead < 6 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return length;
  --lead;
  const unsigned need = SequenceLengthUTF8(buffer[lead]);
  return need > 1 && length - lead < need ? lead : length;
}

// start: the current position of fp, which the caller has read. A line end
// is looked for in max bytes; a line without one in them keeps at most keep
// bytes, the rest coming with the next piece.
bool ReadLineBytes(ZZIP_FILE* fp, int64_t start, char* buffer, size_t max, size_t keep, bool pairLFCR,
                   LineEnd& end) {
  const bool ok = ZipIsReal(fp) ? ReadLineBytesPlain(fp, start, buffer, max, pairLFCR, end)
                                     : ReadLineBytesInflated(fp, buffer, max, end);
  if (!ok || end.consumed != end.length || end.length < max) return ok;
  // A line cut by the buffer may end inside a character: its bytes go to the
  // next piece, as here they would make the line invalid UTF-8 and the file
  // pass for Latin-1.
  size_t kept = CompleteLength(buffer, std::min(end.length, keep));
  if (kept == 0) kept = std::min(end.length, std::max<size_t>(keep, 1));  // always progress
  if (kept < end.length) {
    end.length = end.consumed = kept;
    ZipSeek(fp, start + static_cast<int64_t>(kept), SEEK_SET);
  }
  return ok;
}

std::string Latin1ToUTF8(const char* text, size_t length) {
  static Poco::Latin1Encoding latin1;
  static Poco::UTF8Encoding utf8;
  Poco::TextConverter converter(latin1, utf8, '?');
  std::string converted;
  converter.convert(text, static_cast<int>(length), converted);
  return converted;
}

}  // namespace

void DetectCharsetAndFixString(char* String, size_t size, charset& cs) {
  if (String == nullptr || size == 0) return;
  if (cs == charset::unknown || cs == charset::utf8) {
    if (StartsWithBOM(String)) {
      std::memmove(String, String + 3, std::strlen(String + 3) + 1);
      cs = charset::utf8;
    }
    if (cs == charset::utf8) return;
    if (ValidateUTF8(String)) return;
    cs = charset::latin1;
  }
  if (cs == charset::latin1) {
    CopyTruncateString(String, size, Latin1ToUTF8(String, std::strlen(String)).c_str());
  }
}

bool ReadString(ZZIP_FILE* zFile, int Max, char* String, charset& cs) {
  constexpr int kWork = 501;
  if (String != nullptr && Max > 0) String[0] = '\0';
  if (zFile == nullptr || String == nullptr || Max <= 0 || Max >= kWork) return false;
  const int64_t start = ZipTell(zFile);
  if (start < 0) return false;
  char work[kWork];
  LineEnd end;
  // Max bytes are looked at, Max - 1 kept, so a long line loses nothing.
  if (!ReadLineBytes(zFile, start, work, static_cast<size_t>(Max), static_cast<size_t>(Max) - 1, false, end))
    return false;
  work[end.length] = '\0';
  DetectCharsetAndFixString(work, sizeof(work), cs);
  CopyTruncateString(String, static_cast<size_t>(Max), work);
  return true;
}

bool ReadLongLine(ZZIP_FILE* zFile, std::string& line, charset& cs) {
  line.clear();
  if (zFile == nullptr) return false;
  constexpr size_t kPiece = 4096;
  char piece[kPiece];
  bool any = false;
  while (line.size() < kLongLineMax) {
    const int64_t start = ZipTell(zFile);
    if (start < 0) break;
    const size_t max = std::min(kPiece, kLongLineMax - line.size());
    LineEnd end;
    if (!ReadLineBytes(zFile, start, piece, max, max, false, end)) break;
    any = true;
    line.append(piece, end.length);
    // A piece that stopped before filling up ended the line or the file.
    if (end.consumed != end.length || end.length + 6 < max) break;
  }
  if (!any) return false;
  if (cs == charset::unknown || cs == charset::utf8) {
    if (line.size() >= 3 && StartsWithBOM(line.c_str())) {
      line.erase(0, 3);
      cs = charset::utf8;
    }
    if (cs == charset::utf8 || ValidateUTF8(line.c_str())) return true;
    cs = charset::latin1;
  }
  if (cs == charset::latin1) {
    line = Latin1ToUTF8(line.data(), line.size());
  }
  return true;
}

bool ReadStringX(FILE* fp, int Max, char* String, charset& cs) {
  if (String != nullptr && Max > 0) String[0] = '\0';
  if (fp == nullptr || String == nullptr || Max <= 0) return false;
  if (std::fgets(String, Max, fp) == nullptr) {
    String[0] = '\0';
    return false;
  }
  size_t n = std::strlen(String);
  if (n > 0 && String[n - 1] != '\n' && !std::feof(fp)) {
    // Cut by the buffer: an incomplete last character is read again with the
    // next piece (where the stream can seek).
    const size_t kept = CompleteLength(String, n);
    if (kept > 0 && kept < n && std::fseek(fp, -static_cast<long>(n - kept), SEEK_CUR) == 0) {
      n = kept;
      String[n] = '\0';
    }
  }
  while (n > 0 && (String[n - 1] == '\n' || String[n - 1] == '\r')) --n;
  String[n] = '\0';
  DetectCharsetAndFixString(String, static_cast<size_t>(Max), cs);
  return true;
}

bool ReadULine(ZZIP_FILE* fp, char* unicode, int maxChars) {
  constexpr size_t kMaxBytes = 2999;
  if (unicode != nullptr && maxChars > 0) unicode[0] = '\0';
  if (fp == nullptr || unicode == nullptr || maxChars <= 0) return false;
  const int64_t start = ZipTell(fp);
  if (start < 0) {
    LibLog(". ftell() error = %d\r\n", errno);
    return false;
  }
  char work[kMaxBytes + 1];
  LineEnd end;
  if (!ReadLineBytes(fp, start, work, kMaxBytes, kMaxBytes, true, end)) return false;
  work[end.length] = '\0';
  const char* text = work;
  if (StartsWithBOM(text)) text += 3;
  CopyTruncateString(unicode, static_cast<size_t>(maxChars), text);
  return true;
}
