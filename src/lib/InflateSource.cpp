/*
 * Inflates straight from the input source's range into the caller's buffer, and yields 0 bytes
 * once set-up has failed or the stream has ended.
 */
#include "lib/InflateSource.h"

InflateSource::InflateSource(Source<char>& source) : src(source) {
  strm.zalloc = Z_NULL;
  strm.zfree = Z_NULL;
  strm.opaque = Z_NULL;
  strm.next_in = Z_NULL;
  strm.avail_in = 0;
  // 16 + 15: gzip data only.
  failed = inflateInit2(&strm, 31) != Z_OK;
}

InflateSource::~InflateSource() {
  if (!failed) inflateEnd(&strm);
}

unsigned InflateSource::Read(char* p, unsigned n) {
  if (failed || ended || n == 0) return 0;
  for (;;) {
    const Range input = src.Read();
    if (input.empty()) return 0;
    strm.next_in = reinterpret_cast<Bytef*>(input.data);
    strm.avail_in = input.size;
    strm.next_out = reinterpret_cast<Bytef*>(p);
    strm.avail_out = n;
    const int result = inflate(&strm, Z_NO_FLUSH);
    // Input that inflate left unused stays in the source.
    src.Consume(input.size - strm.avail_in);
    const unsigned produced = n - strm.avail_out;
    if (result == Z_STREAM_END) {
      ended = true;
      return produced;
    }
    if (result != Z_OK) {
      ended = true;  // corrupt data ends the input here
      return produced;
    }
    // Input such as the gzip header may yield no output; returning 0 then would look like the end,
    // so read on.
    if (produced > 0) return produced;
  }
}
