/*
 * Moves bytes from an open file into the caller's buffer and counts a partial read as a failure.
 * ReadAt seeks and then hands over to ReadAll, which repeats ZipRead until the full length has
 * arrived. Both advance the file position that sequential readers continue from, while FileSize
 * puts it back.
 */
#include "lib/shapelib/shpio.h"

#include <cctype>
#include <cstdio>

namespace shpio {

long FileSize(ZZIP_FILE* fp) {
  if (!fp) return -1;
  int64_t here = ZipTell(fp);
  int64_t end = ZipSeek(fp, 0, SEEK_END);
  if (here >= 0) ZipSeek(fp, here, SEEK_SET);
  return end < 0 ? -1 : static_cast<long>(end);
}

bool ReadAll(ZZIP_FILE* fp, void* buf, long len) {
  if (len < 0) return false;
  unsigned char* p = static_cast<unsigned char*>(buf);
  long got = 0;
  while (got < len) {
    int64_t n = ZipRead(fp, p + got, static_cast<size_t>(len - got));
    if (n <= 0) return false;
    got += n;
  }
  return true;
}

bool ReadAt(ZZIP_FILE* fp, long offset, void* buf, long len) {
  if (!fp || offset < 0) return false;
  if (ZipSeek(fp, offset, SEEK_SET) != offset) return false;
  return ReadAll(fp, buf, len);
}

// "maps/area.shp" gives "maps/area", but "maps.d/area" stays whole because its dot belongs to a
// directory.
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
