/*
 * Supplies the version and build date, which an override can replace separately, and rewrites the
 * compiler's date in ISO order.
 */
#include "core/Version.h"

#include <cstdio>
#include <cstring>

#ifndef ZV_VERSION
#define ZV_VERSION "0"
#endif

namespace {
const char* shownVersion = nullptr;
const char* shownDate = nullptr;
}  // namespace

const char* BuildVersion() { return shownVersion != nullptr ? shownVersion : ZV_VERSION; }

const char* BuildDate() {
  if (shownDate != nullptr) return shownDate;
  static char date[32];
  // Being a static initialiser, the conversion runs once, on the first call that has no override,
  // and fills date before it is returned.
  static const bool converted = (CompilerDateToIso(__DATE__, date, sizeof date), true);
  (void)converted;
  return date;
}

void OverrideBuildVersion(const char* version, const char* date) {
  // Only the pointers are kept, so the texts must outlive their use.
  shownVersion = version;
  shownDate = date;
}

void CompilerDateToIso(const char* date, char* out, size_t size) {
  if (size == 0) return;
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char month[4] = "";
  int day = 0, year = 0;
  const char* found = nullptr;
  if (date != nullptr && std::sscanf(date, "%3s %d %d", month, &day, &year) == 3 && std::strlen(month) == 3)
    found = std::strstr(months, month);
  // A match must start at a multiple of three: "Jun" at 15 gives month 6, while "anF" at 1 is
  // rejected.
  if (found == nullptr || (found - months) % 3 != 0 || day < 1 || day > 31 || year < 1 || year > 9999) {
    std::snprintf(out, size, "%s", date != nullptr ? date : "");
    return;
  }
  std::snprintf(out, size, "%04d-%02d-%02d", year, int((found - months) / 3) + 1, day);
}
