// Reading text data files line by line: character set detection with
// Latin-1 converted to UTF-8, and the line readers over zip-or-plain files
// and C streams.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include "lib/ZipFile.h"

// The character set of one open file; decided by its first line that holds
// a byte-order mark (utf8) or is not valid UTF-8 (latin1).
enum class charset { unknown = 0, utf8 = 1, latin1 = 2 };

// Drops a leading UTF-8 byte-order mark (while unknown or utf8) and, once the
// file is known as Latin-1 (read as Windows-1252, its superset on Windows:
// 0x80 is the euro sign), converts the text to UTF-8 in place, cut to size
// bytes at a character boundary. Characters with no conversion become '?'.
// A line of a utf8 file that is not valid UTF-8 is converted as Latin-1 too,
// the file staying utf8: the text kept is always valid UTF-8.
void DetectCharsetAndFixString(char* String, size_t size, charset& cs);

// The next line of a file opened with openzip, without its line end (LF, CR
// or CR LF, a pair counted once even where Max cuts it), through
// DetectCharsetAndFixString, cut to Max - 1 bytes; a line longer than Max
// bytes continues as the next line. False, String empty, at
// the end, on a null file or when Max is 501 or more.
bool ReadString(ZZIP_FILE* zFile, int Max, char* String, charset& cs);

// The next line of a file opened with openzip, whole up to kLongLineMax
// bytes (a longer one continues as the next line), without its line end and
// through the character set of the file, into line. False at the end.
constexpr size_t kLongLineMax = 65536;
bool ReadLongLine(ZZIP_FILE* zFile, std::string& line, charset& cs);

// The same for a C stream (at most Max - 1 bytes, trailing CR and LF removed).
bool ReadStringX(FILE* fp, int Max, char* String, charset& cs);

// The next line of a file opened with openzip: up to 2,999 bytes, ending at
// LF, CR, LF CR or CR LF; a leading byte-order mark skipped; copied cut to
// maxChars - 1 bytes at a character boundary. No character set detection:
// a line that is not valid UTF-8 is taken as Latin-1 and converted.
// False at the end or when the position cannot be read.
bool ReadULine(ZZIP_FILE* fp, char* unicode, int maxChars);
