#include "lib/TextWrapArray.h"

#include <cstring>

void TextWrapArray::clear() {
  delete[] _szText;
  _szText = nullptr;
  _array.clear();
}

void TextWrapArray::update(const WidthFunction& width, int MaxWidth, const char* sText) {
  clear();
  if (sText == nullptr) return;
  const size_t length = std::strlen(sText);
  _szText = new char[length + 1];
  std::memcpy(_szText, sText, length + 1);
  char* const end = _szText + length;

  char* line = _szText;
  while (line < end) {
    // The line ends at the first LF (with a CR before it), else the first CR.
    char* stop = std::strchr(line, '\n');
    if (stop != nullptr) {
      *stop = '\0';
      if (stop > line && stop[-1] == '\r') stop[-1] = '\0';
    } else {
      stop = std::strchr(line, '\r');
      if (stop != nullptr) *stop = '\0';
      else stop = line + std::strlen(line);
    }
    // Cut at the last space while too wide, the previous cut becoming a
    // space again.
    char* cut = nullptr;
    while (width(line) > MaxWidth) {
      char* space = std::strrchr(line, ' ');
      if (space == nullptr) break;
      if (cut != nullptr) *cut = ' ';
      *space = '\0';
      cut = space;
    }
    _array.push_back(line);
    if (cut != nullptr) stop = cut;
    line = stop + 1;
  }
}
