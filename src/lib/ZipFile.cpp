// zziplib's header is read with the large-file setting the library was
// built with: the program's 64-bit offsets (asked for by Poco on the whole
// build) would rename its functions and widen its offset type on a 32-bit
// target, where Debian's library takes 32-bit offsets.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#undef _LARGEFILE64_SOURCE

#include "lib/ZipFile.h"

#include <fcntl.h>
#include <zzip/zzip.h>

#include <limits>

namespace {

zzip_strings_t kExtensions[] = {".zip", ".ZIP", "", nullptr};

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
  return zzip_open_ext_io(szFile, o_flags, o_modes, kExtensions, nullptr);
}

int ZipClose(ZZIP_FILE* fp) { return zzip_close(fp); }

int64_t ZipRead(ZZIP_FILE* fp, void* buffer, size_t size) {
  // A read asks for what a zzip_size_t holds at most.
  if (size > static_cast<size_t>(std::numeric_limits<zzip_ssize_t>::max())) {
    size = static_cast<size_t>(std::numeric_limits<zzip_ssize_t>::max());
  }
  return zzip_read(fp, buffer, static_cast<zzip_size_t>(size));
}

int64_t ZipSeek(ZZIP_FILE* fp, int64_t offset, int whence) {
  if (offset < std::numeric_limits<zzip_off_t>::min() || offset > std::numeric_limits<zzip_off_t>::max()) return -1;
  return zzip_seek(fp, static_cast<zzip_off_t>(offset), whence);
}

int64_t ZipTell(ZZIP_FILE* fp) { return zzip_tell(fp); }

bool ZipIsReal(ZZIP_FILE* fp) { return zzip_file_real(fp) != 0; }
