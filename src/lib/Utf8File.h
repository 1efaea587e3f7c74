// A text file read and written line by line as UTF-8.
#pragma once

#include <cstddef>
#include <cstdio>

class Utf8File {
public:
  enum Mode { io_read = 0, io_append = 1, io_create = 2 };

  Utf8File() = default;
  ~Utf8File() { Close(); }
  Utf8File(const Utf8File&) = delete;
  Utf8File& operator=(const Utf8File&) = delete;

  // Tries the name as given, then with the extension upper case, lower
  // case, name and extension lower case, both upper case. path receives the
  // name that opened.
  bool Open(const char* fileName, Mode ioMode);
  // One line without its CR and LF, cut to size - 1 bytes at a character
  // boundary (the rest of an overlong line is skipped). False at the end or
  // when no file is open.
  bool ReadLn(char* unicode, size_t size);
  template <size_t N>
  bool ReadLn(char (&unicode)[N]) {
    return ReadLn(unicode, N);
  }
  // The text and a line feed; the first failed write is logged once.
  void WriteLn(const char* unicode);
  void Close();
  bool IsOpen() const { return fp != nullptr; }

  static bool Exists(const char* fileName);

  char path[260] = {};

private:
  FILE* fp = nullptr;
  bool convErReported = false;
  bool writeErReported = false;
};
