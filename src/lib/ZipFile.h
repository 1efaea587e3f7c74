// Opening a data file plainly or, when it does not exist, from inside a zip
// archive named after a parent folder of its path (".zip", ".ZIP" or no
// extension), as every text data reader opens its file.
//
// zziplib is reached only through these functions: its offset type follows
// the large-file setting the library was built with (32 bits on the
// e-reader's Debian armhf), while the program is built with 64-bit file
// offsets, so its header is included by ZipFile.cpp alone, built with the
// library's own setting, and every offset crosses here as 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

struct zzip_file;
typedef struct zzip_file ZZIP_FILE;

// Mode as stdio reads it ("rb", "rt", "r+", "w", ...) with zziplib's extra
// letters; null when the file cannot be opened. Close with ZipClose.
ZZIP_FILE* openzip(const char* szFile, const char* mode = "rb");
int ZipClose(ZZIP_FILE* fp);
// Bytes read, 0 at the end, -1 on an error.
int64_t ZipRead(ZZIP_FILE* fp, void* buffer, size_t size);
// The new offset, or -1 on an error or for an offset the library cannot
// hold (never a wrapped one).
int64_t ZipSeek(ZZIP_FILE* fp, int64_t offset, int whence);
int64_t ZipTell(ZZIP_FILE* fp);
// True for a plain file, false for a member of an archive.
bool ZipIsReal(ZZIP_FILE* fp);
