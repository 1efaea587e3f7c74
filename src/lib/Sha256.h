// SHA-256 and HMAC-SHA256 (the live tracker authenticates its requests).
#pragma once

#include <cstdint>

constexpr unsigned SHA256_DIGEST_SIZE = 32;
constexpr unsigned SHA256_BLOCK_SIZE = 64;

struct sha256_ctx {
  uint32_t h[8];
  unsigned char block[2 * SHA256_BLOCK_SIZE];
  unsigned len;     // bytes pending in block
  uint64_t tot_len; // bytes in whole blocks processed
};

struct hmac_sha256_ctx {
  sha256_ctx ctx_inside;
  sha256_ctx ctx_outside;
  sha256_ctx ctx_inside_reinit;
  sha256_ctx ctx_outside_reinit;
  unsigned char block_ipad[SHA256_BLOCK_SIZE];
  unsigned char block_opad[SHA256_BLOCK_SIZE];
};

void sha256_init(sha256_ctx* ctx);
void sha256_update(sha256_ctx* ctx, const unsigned char* message, unsigned len);
void sha256_final(sha256_ctx* ctx, unsigned char* digest);
void sha256_transf(sha256_ctx* ctx, const unsigned char* message, unsigned block_nb);
void sha256(const unsigned char* message, unsigned len, unsigned char* digest);

void hmac_sha256_init(hmac_sha256_ctx* ctx, const unsigned char* key, unsigned key_size);
void hmac_sha256_reinit(hmac_sha256_ctx* ctx);
void hmac_sha256_update(hmac_sha256_ctx* ctx, const unsigned char* message, unsigned message_len);
// The first mac_size bytes (at most 32) of the MAC.
void hmac_sha256_final(hmac_sha256_ctx* ctx, unsigned char* mac, unsigned mac_size);
void hmac_sha256(const unsigned char* key, unsigned key_size, const unsigned char* message, unsigned message_len,
                 unsigned char* mac, unsigned mac_size);
