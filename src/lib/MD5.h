// MD5 (RFC 1321) with a settable initial state: the flight log signature
// seeds it with its own chaining values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct md5_ctx {
  uint32_t A, B, C, D;
  uint32_t total[2];  // message length in bytes, low word first
  uint32_t buflen;
  unsigned char buffer[128];
};

void md5_init_ctx(md5_ctx* ctx);
void md5_process_block(const void* buffer, size_t len, md5_ctx* ctx);  // len a multiple of 64
void md5_process_bytes(const void* buffer, size_t len, md5_ctx* ctx);
void* md5_finish_ctx(md5_ctx* ctx, void* resbuf);
void* md5_read_ctx(const md5_ctx* ctx, void* resbuf);
void* md5_buffer(const char* buffer, size_t len, void* resblock);
// 0 on success, 1 on a read error.
int md5_stream(FILE* stream, void* resblock);

class MD5 {
public:
  MD5() { Init(); }
  MD5(unsigned key1, unsigned key2, unsigned key3, unsigned key4) { Init(key1, key2, key3, key4); }

  void Init();
  // The standard start with the chaining values A, B, C, D replaced.
  void Init(unsigned key1, unsigned key2, unsigned key3, unsigned key4);
  void Update(const unsigned char* input, unsigned inputLen);
  // Finishes into resbuf and digestChars (32 lower-case hex digits); Init
  // again before re-use.
  void Final();

  const char* GetDigest() const { return digestChars; }

  md5_ctx context;
  unsigned char resbuf[16];
  char digestChars[33];
};
