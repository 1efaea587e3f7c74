// A buffered byte source over a file descriptor.
#pragma once

#include "lib/Source.h"

class PosixFileSource : public BufferedSource<char, 4096> {
public:
  explicit PosixFileSource(const char* path);
  ~PosixFileSource() override;
  PosixFileSource(const PosixFileSource&) = delete;
  PosixFileSource& operator=(const PosixFileSource&) = delete;

  // True when the file could not be opened.
  bool error() const { return fd < 0; }
  long GetSize() const override;
  void Rewind();

protected:
  unsigned Read(char* p, unsigned n) override;

private:
  int fd;
};

using FileSource = PosixFileSource;
