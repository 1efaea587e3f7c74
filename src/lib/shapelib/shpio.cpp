#include "lib/shapelib/shpio.h"

#include <cctype>
#include <cstdio>

namespace shpio {

long FileSize(ZZIP_FILE* fp) {
  if (!fp) return -1;
  zzip_off_t here = zzip_tell(fp);
  zzip_off_t end = zzip_seek(fp, 0, SEEK_END);
  if (here >= 0) zzip_seek(fp, here, SEEK_SET);
  return end < 0 ? -1 : static_cast<long>(end);
}

bool ReadAll(ZZIP_FILE* fp, void* buf, long len) {
  if (len < 0) return false;
  unsigned char* p = static_cast<unsigned char*>(buf);
  long got = 0;
  while (got < len) {
    zzip_ssize_t n = zzip_read(fp, p + got, static_cast<zzip_size_t>(len - got));
    if (n <= 0) return false;
    got += n;
  }
  return true;
}

bool ReadAt(ZZIP_FILE* fp, long offset, void* buf, long len) {
  if (!fp || offset < 0) return false;
  if (zzip_seek(fp, offset, SEEK_SET) != offset) return false;
  return ReadAll(fp, buf, len);
}

std::string StripExtension(const char* name) {
  std::string s(name);
  size_t dot = s.find_last_of('.');
  if (dot == std::string::npos) return s;
  if (s.find_first_of("/\\", dot) != std::string::npos) return s;
  return s.substr(0, dot);
}

ZZIP_FILE* OpenEitherCase(const std::string& base, const char* ext, const char* mode) {
  ZZIP_FILE* fp = ppc_fopen((base + ext).c_str(), mode);
  if (fp) return fp;
  std::string upper(ext);
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return ppc_fopen((base + upper).c_str(), mode);
}

}  // namespace shpio
