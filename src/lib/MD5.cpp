/*
 * Computes MD5 digests over input that arrives in pieces of any length. The context carries the
 * four chaining words, the byte count and the unprocessed tail of less than a block; whole blocks
 * go from the caller's memory directly to ProcessOne. The order is init, any number of updates,
 * then finish, which pads the tail and writes 16 bytes. The MD5 class wraps these functions and
 * adds the hex text.
 */
#include "lib/MD5.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kInit[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Sine-derived constants and shifts of the four rounds.
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr unsigned kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31, as a shift by 32 is undefined; the table's shifts run from 4 to 23.
uint32_t Rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

void PutLE(unsigned char* out, uint32_t v) {
  out[0] = static_cast<unsigned char>(v);
  out[1] = static_cast<unsigned char>(v >> 8);
  out[2] = static_cast<unsigned char>(v >> 16);
  out[3] = static_cast<unsigned char>(v >> 24);
}

// Mixes one block of 64 bytes into A to D. It does not touch the byte count, which is left to the
// callers.
void ProcessOne(const unsigned char* block, md5_ctx* ctx) {
  uint32_t X[16];
  for (int i = 0; i < 16; ++i) {
    // Assembling the words byte by byte gives little-endian values on any host and needs no
    // alignment of the block.
    X[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
           uint32_t(block[4 * i + 3]) << 24;
  }
  uint32_t a = ctx->A, b = ctx->B, c = ctx->C, d = ctx->D;
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round takes the 16 words in another order: this one starts with words 1, 6, 11, 0,
      // the next with 5, 8, 11, 14, the last with 0, 7, 14, 5.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Computed before the shuffle below, which overwrites a, the only variable whose old value is
    // dropped.
    const uint32_t next = b + Rotl(a + f + kT[i] + X[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  ctx->A += a;
  ctx->B += b;
  ctx->C += c;
  ctx->D += d;
}

// Adds in 64 bits so that a carry out of the low word reaches the high one.
void AddLength(md5_ctx* ctx, size_t len) {
  const uint64_t total = (uint64_t(ctx->total[1]) << 32 | ctx->total[0]) + len;
  ctx->total[0] = static_cast<uint32_t>(total);
  ctx->total[1] = static_cast<uint32_t>(total >> 32);
}

}  // namespace

void md5_init_ctx(md5_ctx* ctx) {
  ctx->A = kInit[0];
  ctx->B = kInit[1];
  ctx->C = kInit[2];
  ctx->D = kInit[3];
  ctx->total[0] = ctx->total[1] = 0;
  ctx->buflen = 0;
  std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

// Bypasses the context's buffer, so a caller must not have a partial block waiting there. Bytes
// past the last multiple of 64 are neither hashed nor counted.
void md5_process_block(const void* buffer, size_t len, md5_ctx* ctx) {
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  AddLength(ctx, len - len % 64);
  for (size_t i = 0; i + 64 <= len; i += 64) ProcessOne(p + i, ctx);
}

// Tops up a waiting partial block, hashes whole blocks in place, then keeps the rest. With 60
// bytes waiting and 100 new ones, 4 complete the block, 64 are hashed directly and 32 are kept.
void md5_process_bytes(const void* buffer, size_t len, md5_ctx* ctx) {
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  if (ctx->buflen > 0) {
    const size_t take = std::min<size_t>(64 - ctx->buflen, len);
    std::memcpy(ctx->buffer + ctx->buflen, p, take);
    ctx->buflen += static_cast<uint32_t>(take);
    p += take;
    len -= take;
    if (ctx->buflen == 64) {
      md5_process_block(ctx->buffer, 64, ctx);
      ctx->buflen = 0;
    }
  }
  if (len >= 64) {
    const size_t whole = len - len % 64;
    md5_process_block(p, whole, ctx);
    p += whole;
    len -= whole;
  }
  if (len > 0) {
    // Bytes are left only when the buffer is empty, since a block that stayed partial above took
    // all of the input; so copying to its start loses nothing.
    std::memcpy(ctx->buffer, p, len);
    ctx->buflen = static_cast<uint32_t>(len);
  }
}

void* md5_read_ctx(const md5_ctx* ctx, void* resbuf) {
  unsigned char* out = static_cast<unsigned char*>(resbuf);
  PutLE(out, ctx->A);
  PutLE(out + 4, ctx->B);
  PutLE(out + 8, ctx->C);
  PutLE(out + 12, ctx->D);
  return resbuf;
}

void* md5_finish_ctx(md5_ctx* ctx, void* resbuf) {
  const uint32_t bytes = ctx->buflen;
  // Only whole blocks have been counted so far; the tail is added before the length is taken in
  // bits, and the padding never is.
  AddLength(ctx, bytes);
  const uint64_t bits = (uint64_t(ctx->total[1]) << 32 | ctx->total[0]) << 3;
  // The 0x80 byte and the 8 length bytes must fit behind the tail: 55 bytes just fill one block,
  // 56 need a second. The buffer holds 128 bytes for this case.
  const size_t size = bytes < 56 ? 64 : 128;
  ctx->buffer[bytes] = 0x80;
  std::memset(ctx->buffer + bytes + 1, 0, size - 8 - bytes - 1);
  PutLE(ctx->buffer + size - 8, static_cast<uint32_t>(bits));
  PutLE(ctx->buffer + size - 4, static_cast<uint32_t>(bits >> 32));
  // ProcessOne is called directly because md5_process_block would count the padding as message.
  for (size_t i = 0; i < size; i += 64) ProcessOne(ctx->buffer + i, ctx);
  return md5_read_ctx(ctx, resbuf);
}

void* md5_buffer(const char* buffer, size_t len, void* resblock) {
  md5_ctx ctx;
  md5_init_ctx(&ctx);
  md5_process_bytes(buffer, len, &ctx);
  return md5_finish_ctx(&ctx, resblock);
}

int md5_stream(FILE* stream, void* resblock) {
  md5_ctx ctx;
  md5_init_ctx(&ctx);
  unsigned char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof(block), stream)) > 0) md5_process_bytes(block, n, &ctx);
  // fread returns 0 both at the end and on an error; on an error resblock is left unwritten.
  if (std::ferror(stream)) return 1;
  md5_finish_ctx(&ctx, resblock);
  return 0;
}

void MD5::Init() {
  md5_init_ctx(&context);
  std::memset(resbuf, 0, sizeof(resbuf));
  digestChars[0] = '\0';
}

void MD5::Init(unsigned key1, unsigned key2, unsigned key3, unsigned key4) {
  // The full reset must come first, as it would overwrite the keys.
  Init();
  context.A = key1;
  context.B = key2;
  context.C = key3;
  context.D = key4;
}

void MD5::Update(const unsigned char* input, unsigned inputLen) { md5_process_bytes(input, inputLen, &context); }

void MD5::Final() {
  md5_finish_ctx(&context, resbuf);
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    // High half first, so the byte 0x0A becomes "0a".
    digestChars[2 * i] = digits[resbuf[i] >> 4];
    digestChars[2 * i + 1] = digits[resbuf[i] & 0x0F];
  }
  digestChars[32] = '\0';
}
