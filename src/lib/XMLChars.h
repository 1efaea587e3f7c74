// The character rules the XML reader and writer share.
#pragma once

#include <strings.h>

namespace xml {

// White space between XML tokens.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Element and attribute names compare without regard to case.
inline bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && strcasecmp(a, b) == 0; }

}  // namespace xml
