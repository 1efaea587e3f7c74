// The application core's side of lib/CoreHooks.h.
#include "lib/CoreHooks.h"

#include <cstdarg>
#include <cstdio>

#include "core/RuntimeLog.h"

void LibLog(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // The finished text is passed through "%s", so a percent sign in it is not read as a format
  // again.
  if (n >= 0) StartupStore("%s", text);
}
