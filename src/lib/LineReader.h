// Cutting buffered bytes into NUL-terminated lines, in place.
#pragma once

#include <vector>

#include "lib/InflateSource.h"
#include "lib/Source.h"

template <class T>
class LineReader {
public:
  virtual ~LineReader() = default;
  // The next line without its line end, or null at the end; valid until the
  // next call.
  virtual T* ReadLine() = 0;
  virtual long GetSize() const { return -1; }
  virtual long Tell() const { return -1; }
};

// Lines end at LF; the CRs right before it are dropped. A line longer than
// the source's buffer comes in pieces of the buffer's size.
class LineSplitter : public LineReader<char> {
public:
  explicit LineSplitter(Source<char>& source) : source(source) {}

  char* ReadLine() override;
  long GetSize() const override { return source.GetSize(); }
  long Tell() const override { return source.Tell(); }

private:
  Source<char>& source;
  // The unconsumed part of the last range, searched before reading again.
  Source<char>::Range remaining{nullptr, 0};
  std::vector<char> last;
};

class InflateLineReader : public LineReader<char> {
public:
  explicit InflateLineReader(Source<char>& compressed) : inflate(compressed), splitter(inflate) {}

  char* ReadLine() override { return splitter.ReadLine(); }
  long GetSize() const override { return splitter.GetSize(); }
  long Tell() const override { return splitter.Tell(); }
  bool HasFailed() const { return inflate.HasFailed(); }

private:
  InflateSource inflate;
  LineSplitter splitter;
};
