#include "lib/ZipFile.h"

#include <fcntl.h>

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
