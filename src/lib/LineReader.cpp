#include "lib/LineReader.h"

#include <cstring>

char* LineSplitter::ReadLine() {
  Source<char>::Range range = remaining;
  char* feed = range.empty() ? nullptr : static_cast<char*>(std::memchr(range.data, '\n', range.size));
  // A short read may hand out part of a line: keep reading until a line
  // feed, a full buffer or the end.
  while (feed == nullptr) {
    const unsigned before = range.size;
    range = source.Read();
    if (range.size <= before) break;  // nothing new: the end, or the buffer is full
    feed = static_cast<char*>(std::memchr(range.data + before, '\n', range.size - before));
  }
  remaining = {nullptr, 0};
  if (range.empty()) return nullptr;

  if (feed != nullptr) {
    char* line = range.data;
    char* end = feed;
    while (end > line && end[-1] == '\r') --end;
    *end = '\0';
    const unsigned used = static_cast<unsigned>(feed - line) + 1;
    source.Consume(used);
    remaining = {feed + 1, range.size - used};
    return line;
  }

  // No line feed in all that is available: the last line, or a piece of an
  // overlong one.
  last.assign(range.data, range.data + range.size);
  last.push_back('\0');
  source.Consume(range.size);
  return last.data();
}
