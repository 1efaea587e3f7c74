// Streaming byte sources: a source hands out the bytes it has now, the
// reader marks how many it used.
#pragma once

#include <cstddef>

template <class T>
struct SourceRange {
  T* data;
  unsigned size;
  bool empty() const { return size == 0; }
};

template <class T>
class Source {
public:
  using Range = SourceRange<T>;
  virtual ~Source() = default;
  // The bytes available now; empty at the end of the input.
  virtual Range Read() = 0;
  // Marks n bytes of the last range as used.
  virtual void Consume(unsigned n) = 0;
  virtual long GetSize() const { return -1; }
  virtual long Tell() const { return -1; }
};

// A source over a buffer of n elements that a concrete source fills.
template <class T, unsigned n>
class BufferedSource : public Source<T> {
public:
  using Range = SourceRange<T>;
  static constexpr unsigned kCapacity = n;

  Range Read() override {
    if (head > 0) {
      for (unsigned i = head; i < tail; ++i) buffer[i - head] = buffer[i];
      tail -= head;
      head = 0;
    }
    if (tail < n) tail += Read(buffer + tail, n - tail);
    return Range{buffer + head, tail - head};
  }

  void Consume(unsigned count) override {
    head += count;
    position += count;
  }

  long Tell() const override { return static_cast<long>(position); }

protected:
  // Fetches up to count new elements; 0 at the end or on error.
  virtual unsigned Read(T* p, unsigned count) = 0;

  // Forgets what is buffered (after the concrete source rewinds).
  void Reset() {
    head = tail = 0;
    position = 0;
  }

private:
  T buffer[n];
  unsigned head = 0, tail = 0;
  unsigned long position = 0;
};
