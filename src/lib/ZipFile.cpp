// zziplib's header is read with the large-file setting the library was
// built with: the program's 64-bit offsets (asked for by Poco on the whole
// build) would rename its functions and widen its offset type on a 32-bit
// target, where Debian's library takes 32-bit offsets.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#undef _LARGEFILE64_SOURCE

// The library's own ZZIP_FILE is named apart: the program's is the handle
// that wraps it.
#define ZZIP_FILE ZZIP_LIBRARY_FILE
#include <zzip/plugin.h>
#include <zzip/zzip.h>
#undef ZZIP_FILE

#include "lib/ZipFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

struct ZipHandle {
  zzip_file* file = nullptr;
  bool real = false;
  // Read ahead: buffer[0] is at offset start of the file, the position is at
  // start + at, zziplib's at start + have. Without a buffer have = at = 0.
  std::unique_ptr<char[]> buffer;
  int64_t start = 0;
  size_t have = 0;
  size_t at = 0;
  // The last read found the end (or an error); cleared when the read-ahead
  // is dropped.
  bool ended = false;
  // A file served from memory: the bytes are the read-ahead, start = 0,
  // have = their size, and file stays null.
  const char* memory = nullptr;
};

namespace {

zzip_strings_t kExtensions[] = {".zip", ".ZIP", "", nullptr};

constexpr size_t kCapacity = kZipBlock + kZipPeekMax;

std::atomic<long> gReads{0};
std::atomic<long> gSeeks{0};

// The paths served from memory, and the archives among them that zziplib
// has open, by a descriptor number above any the system gives.
struct MemoryFile {
  std::string path;
  const char* data;
  size_t size;
};
struct MemoryDescriptor {
  const char* data;
  size_t size;
  size_t at;
};
constexpr int kMemoryFdBase = 1 << 28;
std::mutex gMemoryLock;
std::vector<MemoryFile> gMemoryFiles;
std::vector<MemoryDescriptor> gMemoryFds;  // index fd - kMemoryFdBase; size 0 when closed
std::atomic<bool> gAnyMemory{false};

bool FindMemory(const char* path, const char** data, size_t* size) {
  if (!gAnyMemory.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> lock(gMemoryLock);
  for (const MemoryFile& f : gMemoryFiles) {
    if (f.path == path) {
      *data = f.data;
      *size = f.size;
      return true;
    }
  }
  return false;
}

MemoryDescriptor* MemoryFd(int fd) {
  const size_t index = static_cast<size_t>(fd - kMemoryFdBase);
  return index < gMemoryFds.size() && gMemoryFds[index].data != nullptr ? &gMemoryFds[index] : nullptr;
}

int CountedOpen(zzip_char_t* name, int flags, ...) {
  const char* data;
  size_t size;
  // Only read: a file opened to be written is the one on disk.
  if ((flags & O_ACCMODE) == O_RDONLY && FindMemory(name, &data, &size)) {
    std::lock_guard<std::mutex> lock(gMemoryLock);
    size_t index = 0;
    while (index < gMemoryFds.size() && gMemoryFds[index].data != nullptr) ++index;
    if (index == gMemoryFds.size()) gMemoryFds.push_back({});
    // A descriptor needs bytes to point at, even for an empty file.
    gMemoryFds[index] = {size > 0 ? data : "", size, 0};
    return kMemoryFdBase + static_cast<int>(index);
  }
  int mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  return open(name, flags, mode);
}

int CountedClose(int fd) {
  if (fd >= kMemoryFdBase) {
    std::lock_guard<std::mutex> lock(gMemoryLock);
    MemoryDescriptor* m = MemoryFd(fd);
    if (m == nullptr) return -1;
    m->data = nullptr;
    return 0;
  }
  return close(fd);
}

zzip_ssize_t CountedRead(int fd, void* buffer, zzip_size_t size) {
  ++gReads;
  if (fd >= kMemoryFdBase) {
    std::lock_guard<std::mutex> lock(gMemoryLock);
    MemoryDescriptor* m = MemoryFd(fd);
    if (m == nullptr) return -1;
    const size_t n = std::min(static_cast<size_t>(size), m->size - m->at);
    std::memcpy(buffer, m->data + m->at, n);
    m->at += n;
    return static_cast<zzip_ssize_t>(n);
  }
  return read(fd, buffer, size);
}

zzip_off_t CountedSeek(int fd, zzip_off_t offset, int whence) {
  ++gSeeks;
  if (fd >= kMemoryFdBase) {
    std::lock_guard<std::mutex> lock(gMemoryLock);
    MemoryDescriptor* m = MemoryFd(fd);
    if (m == nullptr) return -1;
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m->at)
                                                                     : static_cast<int64_t>(m->size);
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(m->size)) return -1;
    m->at = static_cast<size_t>(to);
    return static_cast<zzip_off_t>(to);
  }
  return lseek(fd, offset, whence);
}

zzip_off_t CountedSize(int fd) {
  if (fd >= kMemoryFdBase) {
    std::lock_guard<std::mutex> lock(gMemoryLock);
    MemoryDescriptor* m = MemoryFd(fd);
    return m != nullptr ? static_cast<zzip_off_t>(m->size) : -1;
  }
  return zzip_filesize(fd);
}

// zziplib's own calls with reads and seeks counted; it keeps the pointer.
zzip_plugin_io_t CountedIo() {
  static zzip_plugin_io_handlers io = [] {
    zzip_plugin_io_handlers h;
    zzip_init_io(&h, 0);
    h.fd.open = CountedOpen;
    h.fd.close = CountedClose;
    h.fd.read = CountedRead;
    h.fd.seeks = CountedSeek;
    h.fd.filesize = CountedSize;
    return h;
  }();
  return &io;
}

// Forgets the read-ahead, zziplib's position being offset.
void Drop(ZipHandle* fp, int64_t offset) {
  fp->start = offset;
  fp->have = fp->at = 0;
  fp->ended = false;
}

}  // namespace

ZZIP_FILE* openzip(const char* szFile, const char* mode) {
  if (szFile == nullptr) return nullptr;
  if (mode == nullptr) mode = "rb";
  int o_flags = 0;
  int o_modes = 0664;
  for (const char* m = mode; *m != '\0'; ++m) {
    switch (*m) {
      case 'r':
        o_flags |= m[1] == '+' ? O_RDWR : O_RDONLY;
        break;
      case 'w':
        o_flags |= (m[1] == '+' ? O_RDWR : O_WRONLY) | O_TRUNC;
        break;
      case 'x': o_flags |= O_EXCL; break;
      case 'f': o_flags |= O_NOCTTY; break;
      case 'n': o_flags |= O_NONBLOCK; break;
      case 's': o_flags |= O_SYNC; break;
      case 'i': o_modes |= ZZIP_CASELESS; break;
      case '*': o_modes |= ZZIP_NOPATHS; break;
      case 'q': o_modes |= ZZIP_FACTORY; break;
      case 'u':
      case 'g':
      case 'o': {
        const int shift = *m == 'u' ? 6 : *m == 'g' ? 3 : 0;
        if (m[1] >= '0' && m[1] <= '7') {
          o_modes &= ~(07 << shift);
          o_modes |= (m[1] - '0') << shift;
          ++m;
        }
        break;
      }
      default: break;  // 'b', 't', '+'
    }
  }
  const char* data;
  size_t size;
  if ((o_flags & O_ACCMODE) == O_RDONLY && FindMemory(szFile, &data, &size)) {
    ZipHandle* fp = new (std::nothrow) ZipHandle;
    if (fp == nullptr) return nullptr;
    fp->real = true;
    fp->memory = size > 0 ? data : "";
    fp->have = size;
    fp->ended = true;
    return fp;
  }
  zzip_file* file = zzip_open_ext_io(szFile, o_flags, o_modes, kExtensions, CountedIo());
  if (file == nullptr) return nullptr;
  ZipHandle* fp = new (std::nothrow) ZipHandle;
  if (fp == nullptr) {
    zzip_close(file);
    return nullptr;
  }
  fp->file = file;
  fp->real = zzip_file_real(file) != 0;
  return fp;
}

int ZipClose(ZZIP_FILE* fp) {
  if (fp == nullptr) return -1;
  const int result = fp->file != nullptr ? zzip_close(fp->file) : 0;
  delete fp;
  return result;
}

namespace {

int64_t ReadDirect(ZipHandle* fp, void* buffer, size_t size) {
  // A read asks for what a zzip_size_t holds at most.
  if (size > static_cast<size_t>(std::numeric_limits<zzip_ssize_t>::max())) {
    size = static_cast<size_t>(std::numeric_limits<zzip_ssize_t>::max());
  }
  const int64_t n = zzip_read(fp->file, buffer, static_cast<zzip_size_t>(size));
  if (n > 0) fp->start += n;
  return n;
}

}  // namespace

ZipBytes ZipPeek(ZZIP_FILE* fp, size_t want) {
  if (fp == nullptr) return {nullptr, 0};
  if (fp->memory != nullptr) return {fp->memory + fp->at, fp->have - fp->at};
  want = std::min(want, kZipPeekMax);
  if (fp->have - fp->at < want && !fp->ended) {
    if (!fp->buffer) {
      fp->buffer.reset(new (std::nothrow) char[kCapacity]);
      if (!fp->buffer) return {nullptr, 0};
    }
    // What is left goes to the front; it is less than a peek, so a whole
    // block fits after it.
    std::memmove(fp->buffer.get(), fp->buffer.get() + fp->at, fp->have - fp->at);
    fp->start += static_cast<int64_t>(fp->at);
    fp->have -= fp->at;
    fp->at = 0;
    while (fp->have < want) {
      const zzip_ssize_t n = zzip_read(fp->file, fp->buffer.get() + fp->have, kZipBlock);
      if (n <= 0) {
        fp->ended = true;
        break;
      }
      fp->have += static_cast<size_t>(n);
    }
  }
  if (!fp->buffer) return {nullptr, 0};
  return {fp->buffer.get() + fp->at, fp->have - fp->at};
}

void ZipConsume(ZZIP_FILE* fp, size_t n) {
  if (fp != nullptr) fp->at += std::min(n, fp->have - fp->at);
}

int64_t ZipRead(ZZIP_FILE* fp, void* buffer, size_t size) {
  if (fp == nullptr) return -1;
  char* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const size_t buffered = fp->have - fp->at;
    if (buffered > 0) {
      const size_t n = std::min(buffered, size - done);
      std::memcpy(out + done, (fp->memory != nullptr ? fp->memory : fp->buffer.get()) + fp->at, n);
      fp->at += n;
      done += n;
      continue;
    }
    if (fp->memory != nullptr) break;
    // Large reads, and every read of a handle that never read ahead, go
    // straight to the file.
    if (!fp->buffer || size - done >= kZipBlock) {
      Drop(fp, fp->start + static_cast<int64_t>(fp->have));
      const int64_t n = ReadDirect(fp, out + done, size - done);
      if (n <= 0) return done > 0 ? static_cast<int64_t>(done) : n;
      done += static_cast<size_t>(n);
      break;
    }
    const ZipBytes more = ZipPeek(fp, 1);
    if (more.size == 0) break;
  }
  return static_cast<int64_t>(done);
}

int64_t ZipSeek(ZZIP_FILE* fp, int64_t offset, int whence) {
  if (fp == nullptr) return -1;
  const int64_t here = fp->start + static_cast<int64_t>(fp->at);
  if (whence == SEEK_CUR) {
    if (offset > std::numeric_limits<int64_t>::max() - here) return -1;
    offset += here;
    whence = SEEK_SET;
  }
  if (whence == SEEK_SET && offset >= fp->start && offset <= fp->start + static_cast<int64_t>(fp->have)) {
    fp->at = static_cast<size_t>(offset - fp->start);
    return offset;
  }
  if (fp->memory != nullptr) {
    if (whence != SEEK_END || offset > 0 || -offset > static_cast<int64_t>(fp->have)) return -1;
    fp->at = static_cast<size_t>(static_cast<int64_t>(fp->have) + offset);
    return static_cast<int64_t>(fp->at);
  }
  if (offset < std::numeric_limits<zzip_off_t>::min() || offset > std::numeric_limits<zzip_off_t>::max()) return -1;
  const int64_t result = zzip_seek(fp->file, static_cast<zzip_off_t>(offset), whence);
  if (result >= 0) Drop(fp, result);
  return result;
}

int64_t ZipTell(ZZIP_FILE* fp) { return fp != nullptr ? fp->start + static_cast<int64_t>(fp->at) : -1; }

bool ZipIsReal(ZZIP_FILE* fp) { return fp != nullptr && fp->real; }

ZipIoCounts ZipIoCounted() { return {gReads.load(), gSeeks.load()}; }

void ZipServeMemory(const char* path, const void* data, size_t size) {
  if (path == nullptr) return;
  ZipForgetMemory(path);
  std::lock_guard<std::mutex> lock(gMemoryLock);
  gMemoryFiles.push_back({path, static_cast<const char*>(data), size});
  gAnyMemory = true;
}

void ZipForgetMemory(const char* path) {
  if (path == nullptr) return;
  std::lock_guard<std::mutex> lock(gMemoryLock);
  std::erase_if(gMemoryFiles, [path](const MemoryFile& f) { return f.path == path; });
  gAnyMemory = !gMemoryFiles.empty();
}

bool ZipMemoryBytes(const char* path, const char** data, size_t* size) {
  return path != nullptr && data != nullptr && size != nullptr && FindMemory(path, data, size);
}
