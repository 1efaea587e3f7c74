// Opening a data file plainly or, when it does not exist, from inside a zip
// archive named after a parent folder of its path (".zip", ".ZIP" or no
// extension), as every text data reader opens its file.
//
// zziplib is reached only through these functions: its offset type follows
// the large-file setting the library was built with (32 bits on the
// e-reader's Debian armhf), while the program is built with 64-bit file
// offsets, so its header is included by ZipFile.cpp alone, built with the
// library's own setting, and every offset crosses here as 64 bits.
//
// A handle reads ahead in blocks of kZipBlock bytes once ZipPeek is used on
// it (the line readers do): a text line then costs no system call, and a
// seek back into what was read ahead, which the line readers and their
// callers make, costs none either; in an archive zziplib would serve it by
// inflating the member again from its start. A handle never peeked at
// (the shapefiles' random reads) reads and seeks as zziplib does.
#pragma once

#include <cstddef>
#include <cstdint>

// The zip-or-plain file; the readers know it by the name zziplib gives its
// own handle, which it wraps.
struct ZipHandle;
typedef ZipHandle ZZIP_FILE;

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

// The read-ahead block, and the most a peek may ask for.
constexpr size_t kZipBlock = 32768;
constexpr size_t kZipPeekMax = 8192;

// The bytes from the current position that are read ahead: at least want
// (at most kZipPeekMax) unless the file ends or fails first. The bytes stay
// valid until the next call on the handle; ZipConsume moves past them.
struct ZipBytes {
  const char* data;
  size_t size;
};
ZipBytes ZipPeek(ZZIP_FILE* fp, size_t want);
// Moves the position n bytes on, n at most the size of the last peek.
void ZipConsume(ZZIP_FILE* fp, size_t n);

// Calls made on the files and archives openzip opened, counted for the
// tests of the read-ahead.
struct ZipIoCounts {
  long reads;
  long seeks;
};
ZipIoCounts ZipIoCounted();

// Files served from memory (the fuzz targets read their input in place):
// while a path is registered, openzip opens it from the bytes given, without
// a copy, and an archive registered under its name is read by zziplib from
// there too. The bytes stay the caller's and must outlive the registration.
void ZipServeMemory(const char* path, const void* data, size_t size);
void ZipForgetMemory(const char* path);
// The bytes registered for path; false when it is not registered.
bool ZipMemoryBytes(const char* path, const char** data, size_t* size);
