#include "core/RuntimeLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/Locks.h"
#include "lib/Clock.h"

namespace {

// Never destroyed: a line logged from a static destructor must still find it.
Mutex& LogMutex() {
  static Mutex* mutex = new Mutex("run-time log", LockRank::Log);
  return *mutex;
}

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void StartupStore(const char* format, ...) {
  ScopeLock lock(LogMutex());

  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (n < 0) return;

  size_t length = std::strlen(text);
  while (length > 0 && IsTrailingSpace(text[length - 1])) --length;
  text[length] = '\0';

  // Built on every line rather than once, so the log follows the data root.
  char path[MAX_PATH];
  if (!LocalPath(path, "RUNTIME.log")) return;
  FILE* file = std::fopen(path, "ab+");
  if (file == nullptr) return;
  if (length > 0) std::fprintf(file, "[%09u] %s\r\n", MonotonicClockMS(), text);
  std::fclose(file);
}

void DebugStore(const char*, ...) {}

std::string toHexString(const void* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(size * 3);
  for (size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
    text += ' ';
  }
  return text;
}
