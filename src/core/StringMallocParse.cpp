/*
 * Turns a raw label into display text in steps: escapes are resolved first, then the length limit
 * and trailing blanks are handled, and the language token is looked up last. Because the token
 * search sees the shortened text, a token that loses its closing '_' to the limit counts as
 * malformed. Every path returns through Allocate, so the caller owns a fresh copy even for a null
 * or empty label.
 */
#include "core/StringMallocParse.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "lib/UTF8.h"

namespace {

constexpr size_t kMaxLabel = 2045;
constexpr size_t kMaxToken = 10;  // "_@M" to the closing '_', both included

char* Allocate(const std::string& text) {
  char* result = static_cast<char*>(std::malloc(text.size() + 1));
  if (result == nullptr) {
    StartupStore("------ Out of memory in %s line %d\r\n", __FILE__, __LINE__);
    return nullptr;
  }
  std::memcpy(result, text.c_str(), text.size() + 1);
  return result;
}

}  // namespace

char* StringMallocParse(const char* old_string) {
  if (old_string == nullptr) old_string = "";
  std::string text;
  for (const char* p = old_string; *p != '\0' && text.size() < kMaxLabel; ++p) {
    // An unknown escape keeps its backslash, and so does a backslash at the very end, where p[1]
    // is the terminator.
    if (*p == '\\') {
      if (p[1] == 'r') {
        text += '\r';
        ++p;
        continue;
      }
      if (p[1] == 'n') {
        text += '\n';
        ++p;
        continue;
      }
      if (p[1] == '\\') {
        text += '\\';
        ++p;
        continue;
      }
    }
    text += *p;
  }
  if (text.size() >= kMaxLabel) {  // cut at the limit, never inside a character
    text.push_back('\0');
    text.resize(static_cast<size_t>(CropIncompleteUTF8(text.data()) - text.data()));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();

  const size_t start = text.find("_@M");
  if (start == std::string::npos) return Allocate(text);
  // The search starts past "_@M" so that its own '_' is not taken for the closing one: in "A
  // _@M12_ B" start is 2, close is 7 and the length is 6.
  const size_t close = text.find('_', start + 3);
  if (close == std::string::npos) {
    StartupStore("...... Menu Label incorrect, invalid token: <%s>\r\n", text.c_str());
    return Allocate(text);
  }
  const size_t tokenLength = close - start + 1;
  if (tokenLength > kMaxToken) {
    StartupStore("...... Menu Label incorrect, token too big: <%s>\r\n", text.c_str());
    return Allocate(text);
  }
  const std::string token = text.substr(start, tokenLength);
  const char* translated = ZVGetText(token.c_str());
  return Allocate(text.substr(0, start) + (translated ? translated : "") + text.substr(close + 1));
}
