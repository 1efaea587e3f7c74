/*
 * Converts between UTF-8 and UTF-16 strings in buffers of the caller. The UTF conversions build
 * the full result in a temporary string and then copy as much as fits, while the ASCII ones write
 * straight to the target. All four leave a non-null target of non-zero size terminated, also for
 * null input.
 */
#include "lib/WideText.h"

#include <cstring>
#include <iterator>
#include <string>
#include <utf8.h>

#include "lib/UTF8.h"

int utf2unicode(const char* utf8, char16_t* unicode, size_t size) {
  if (unicode == nullptr || size == 0) return 0;
  unicode[0] = u'\0';
  if (utf8 == nullptr) return 0;
  const char* end = utf8 + std::strlen(utf8);
  if (!utf8::is_valid(utf8, end)) return -1;
  std::u16string wide;
  utf8::utf8to16(utf8, end, std::back_inserter(wide));
  size_t n = wide.size() < size - 1 ? wide.size() : size - 1;
  // With size 3, 'a' and one surrogate pair make three units. n starts at 2, the unit before the
  // cut is a high surrogate, and n drops to 1.
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;  // no half pair
  std::memcpy(unicode, wide.data(), n * sizeof(char16_t));
  unicode[n] = u'\0';
  return static_cast<int>(n);
}

int unicode2utf(const char16_t* unicode, char* utf8, size_t size) {
  if (utf8 == nullptr || size == 0) return 0;
  utf8[0] = '\0';
  if (unicode == nullptr) return 0;
  std::string text;
  for (const char16_t* p = unicode; *p != u'\0'; ++p) {
    unsigned ch = *p;
    if (ch >= 0xD800 && ch <= 0xDBFF) {
      // After a high surrogate at the end, p[1] is the terminator, which fails this test too.
      if (p[1] < 0xDC00 || p[1] > 0xDFFF) break;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of p passes the low
      // half.
      ch = 0x10000 + ((ch - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (ch >= 0xDC00 && ch <= 0xDFFF) {
      break;
    }
    utf8::append(static_cast<char32_t>(ch), std::back_inserter(text));
  }
  return static_cast<int>(CopyTruncateString(utf8, size, text.c_str()) - utf8);
}

int ascii2unicode(const char* ascii, char16_t* unicode, size_t size) {
  if (unicode == nullptr || size == 0) return 0;
  size_t n = 0;
  for (; ascii != nullptr && ascii[n] != '\0' && n + 1 < size; ++n) {
    const unsigned char c = static_cast<unsigned char>(ascii[n]);
    // Works byte by byte, so a two-byte UTF-8 character becomes two question marks.
    unicode[n] = c < 0x80 ? c : u'?';
  }
  unicode[n] = u'\0';
  return static_cast<int>(n);
}

int unicode2ascii(const char16_t* unicode, char* ascii, size_t size) {
  if (ascii == nullptr || size == 0) return 0;
  size_t n = 0;
  for (; unicode != nullptr && unicode[n] != u'\0' && n + 1 < size; ++n) {
    // A surrogate pair becomes two question marks, one for each unit.
    ascii[n] = unicode[n] < 0x80 ? static_cast<char>(unicode[n]) : '?';
  }
  ascii[n] = '\0';
  return static_cast<int>(n);
}
