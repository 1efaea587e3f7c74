// A byte source that inflates a gzip stream read from another source.
#pragma once

#include <zlib.h>

#include "lib/Source.h"

class InflateSource : public BufferedSource<char, 4096> {
public:
  // src is not owned and must outlive this source.
  explicit InflateSource(Source<char>& src);
  ~InflateSource() override;
  InflateSource(const InflateSource&) = delete;
  InflateSource& operator=(const InflateSource&) = delete;

  bool HasFailed() const { return failed; }

protected:
  unsigned Read(char* p, unsigned n) override;

private:
  Source<char>& src;
  z_stream strm{};
  bool failed = false;
  // The gzip stream is complete: bytes after it are not inflated.
  bool ended = false;
};
