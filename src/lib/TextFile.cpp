#include "lib/TextFile.h"

#include <Poco/TextConverter.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/Windows1252Encoding.h>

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

// Cuts the next line from the bytes fp has read ahead, looking for a line
// end in max bytes and leaving fp just after the line. pairLFCR also takes
// "\n\r" as one line end. The second byte of a pair is looked for past the
// max bytes too: a pair is one line end wherever the buffer cuts. False at
// the end of the file.
bool CutLine(ZZIP_FILE* fp, char* buffer, size_t max, bool pairLFCR, LineEnd& end) {
  const ZipBytes bytes = ZipPeek(fp, max + 1);
  if (bytes.size == 0) return false;
  const size_t window = std::min(bytes.size, max);
  end = {window, window};
  // The first CR or LF, found by the C library's scans rather than byte by byte.
  const void* lf = std::memchr(bytes.data, '\n', window);
  const size_t beforeLF = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data) : window;
  const void* cr = std::memchr(bytes.data, '\r', beforeLF);
  const size_t i = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes.data) : beforeLF;
  if (i < window) {
    const char c = bytes.data[i];
    end = {i, i + 1};
    if (i + 1 < bytes.size) {
      const char next = bytes.data[i + 1];
      if ((c == '\r' && next == '\n') || (pairLFCR && c == '\n' && next == '\r')) ++end.consumed;
    }
  }
  std::memcpy(buffer, bytes.data, end.length);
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

// A line end is looked for in max bytes; a line without one in them keeps
// at most keep bytes, the rest coming with the next piece.
bool ReadLineBytes(ZZIP_FILE* fp, char* buffer, size_t max, size_t keep, bool pairLFCR, LineEnd& end) {
  if (!CutLine(fp, buffer, max, pairLFCR, end)) return false;
  if (end.consumed == end.length && end.length == max) {
    // A line cut by the buffer may end inside a character: its bytes go to
    // the next piece, as here they would make the line invalid UTF-8 and the
    // file pass for Latin-1.
    size_t kept = CompleteLength(buffer, std::min(end.length, keep));
    if (kept == 0) kept = std::min(end.length, std::max<size_t>(keep, 1));  // always progress
    end.length = end.consumed = std::min(kept, end.length);
  }
  ZipConsume(fp, end.consumed);
  return true;
}

// Latin-1 as Windows writes it (Windows-1252, which the waypoint writer
// writes too): 0x80 to 0x9F are the euro sign, dashes and quotes there,
// not control characters; the five bytes it leaves undefined stay Latin-1's.
std::string Latin1ToUTF8(const char* text, size_t length) {
  static Poco::Windows1252Encoding latin1;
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
    if (ValidateUTF8(String)) return;
    // A line of a UTF-8 file that is not UTF-8 was written in Latin-1 (an
    // editor that kept the mark): converted alone, as kept text must be
    // valid UTF-8, while the file's other lines stay as they are.
    if (cs == charset::unknown) cs = charset::latin1;
  }
  CopyTruncateString(String, size, Latin1ToUTF8(String, std::strlen(String)).c_str());
}

bool ReadString(ZZIP_FILE* zFile, int Max, char* String, charset& cs) {
  constexpr int kWork = 501;
  if (String != nullptr && Max > 0) String[0] = '\0';
  if (zFile == nullptr || String == nullptr || Max <= 0 || Max >= kWork) return false;
  if (ZipTell(zFile) < 0) return false;
  char work[kWork];
  LineEnd end;
  // Max bytes are looked at, Max - 1 kept, so a long line loses nothing.
  if (!ReadLineBytes(zFile, work, static_cast<size_t>(Max), static_cast<size_t>(Max) - 1, false, end))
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
    const size_t max = std::min(kPiece, kLongLineMax - line.size());
    LineEnd end;
    if (!ReadLineBytes(zFile, piece, max, max, false, end)) break;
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
    if (ValidateUTF8(line.c_str())) return true;
    // As DetectCharsetAndFixString: a UTF-8 file's Latin-1 line is converted alone.
    if (cs == charset::unknown) cs = charset::latin1;
  }
  line = Latin1ToUTF8(line.data(), line.size());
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
  if (ZipTell(fp) < 0) {
    LibLog(". ftell() error = %d\r\n", errno);
    return false;
  }
  char work[kMaxBytes + 1];
  LineEnd end;
  if (!ReadLineBytes(fp, work, kMaxBytes, kMaxBytes, true, end)) return false;
  work[end.length] = '\0';
  const char* text = work;
  if (StartsWithBOM(text)) text += 3;
  // These files are UTF-8: a line that is not was saved in Latin-1, and is
  // converted, as the text kept must be valid UTF-8.
  if (!ValidateUTF8(text)) {
    CopyTruncateString(unicode, static_cast<size_t>(maxChars), Latin1ToUTF8(text, std::strlen(text)).c_str());
    return true;
  }
  CopyTruncateString(unicode, static_cast<size_t>(maxChars), text);
  return true;
}
