/*
 * Computes SHA-256 digests and HMAC-SHA256 codes over messages that may arrive in pieces. Bytes
 * wait in the context's block until 64 are there, sha256_transf folds whole blocks into the eight
 * words of h, and sha256_final pads the rest and writes h out big-endian. The HMAC functions run
 * two such contexts, the inner over the message and the outer over the inner digest. A context
 * needs init, then its updates, then one final; hmac_sha256_reinit makes a used HMAC context ready
 * for another message under the same key.
 */
#include "lib/Sha256.h"

#include <cstring>

namespace {

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kH0[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

uint32_t Rotr(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

uint32_t GetBE(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void PutBE(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace

// Folds block_nb whole blocks into h and leaves len and tot_len alone, so the caller does the
// counting. With block_nb 0 nothing changes, which sha256_update relies on.
void sha256_transf(sha256_ctx* ctx, const unsigned char* message, unsigned block_nb) {
  for (unsigned b = 0; b < block_nb; ++b) {
    const unsigned char* block = message + b * SHA256_BLOCK_SIZE;
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = GetBE(block + 4 * i);
    // Stretches the 16 message words to 64, each from four earlier ones; the unsigned sums wrap
    // modulo 2^32, as the algorithm demands.
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t v[8];
    std::memcpy(v, ctx->h, sizeof(v));
    for (int i = 0; i < 64; ++i) {
      const uint32_t S1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
      const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const uint32_t t1 = v[7] + S1 + ch + kK[i] + w[i];
      const uint32_t S0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
      const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      const uint32_t t2 = S0 + maj;
      // The words move down from the last to the first, so that each is read before it is
      // overwritten; t1 and t2 were taken from the old values beforehand.
      v[7] = v[6];
      v[6] = v[5];
      v[5] = v[4];
      v[4] = v[3] + t1;
      v[3] = v[2];
      v[2] = v[1];
      v[1] = v[0];
      v[0] = t1 + t2;
    }
    // Added to h rather than stored, which chains each block to all those before it.
    for (int i = 0; i < 8; ++i) ctx->h[i] += v[i];
  }
}

void sha256_init(sha256_ctx* ctx) {
  std::memcpy(ctx->h, kH0, sizeof(kH0));
  ctx->len = 0;
  ctx->tot_len = 0;
}

// Expects len below 64 and leaves it so, as a block that fills up is processed at once. With 60
// bytes pending and 10 given, take is 4, the full block is hashed, and left is 6 with tot_len 64
// higher.
void sha256_update(sha256_ctx* ctx, const unsigned char* message, unsigned len) {
  const unsigned fill = SHA256_BLOCK_SIZE - ctx->len;
  const unsigned take = len < fill ? len : fill;
  std::memcpy(ctx->block + ctx->len, message, take);
  if (ctx->len + len < SHA256_BLOCK_SIZE) {
    ctx->len += len;
    return;
  }
  const unsigned rest = len - take;
  const unsigned blocks = rest / SHA256_BLOCK_SIZE;
  sha256_transf(ctx, ctx->block, 1);
  // Further whole blocks are hashed straight from the message, without a copy through block.
  sha256_transf(ctx, message + take, blocks);
  const unsigned left = rest % SHA256_BLOCK_SIZE;
  std::memcpy(ctx->block, message + take + blocks * SHA256_BLOCK_SIZE, left);
  ctx->len = left;
  ctx->tot_len += uint64_t(blocks + 1) * SHA256_BLOCK_SIZE;
}

void sha256_final(sha256_ctx* ctx, unsigned char* digest) {
  // The padding needs at least 9 bytes, the 0x80 mark and an 8-byte length: 55 pending bytes still
  // fit one block, 56 take two. This is why block has room for 128 bytes.
  const unsigned blocks = (ctx->len % SHA256_BLOCK_SIZE) < 56 ? 1 : 2;
  const uint64_t bits = (ctx->tot_len + ctx->len) << 3;
  const unsigned size = blocks * SHA256_BLOCK_SIZE;
  // The zeros go in first, as they would wipe out the mark and the length if written after them.
  std::memset(ctx->block + ctx->len, 0, size - ctx->len);
  ctx->block[ctx->len] = 0x80;
  PutBE(ctx->block + size - 8, static_cast<uint32_t>(bits >> 32));
  PutBE(ctx->block + size - 4, static_cast<uint32_t>(bits));
  sha256_transf(ctx, ctx->block, blocks);
  for (int i = 0; i < 8; ++i) PutBE(digest + 4 * i, ctx->h[i]);
}

void sha256(const unsigned char* message, unsigned len, unsigned char* digest) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, message, len);
  sha256_final(&ctx, digest);
}

void hmac_sha256_init(hmac_sha256_ctx* ctx, const unsigned char* key, unsigned key_size) {
  unsigned char keyDigest[SHA256_DIGEST_SIZE];
  // A key of more than 64 bytes is replaced by its digest. A shorter one acts as if filled up with
  // zeros, since the pad bytes past its end keep their plain 0x36 and 0x5c.
  if (key_size > SHA256_BLOCK_SIZE) {
    sha256(key, key_size, keyDigest);
    key = keyDigest;
    key_size = SHA256_DIGEST_SIZE;
  }
  std::memset(ctx->block_ipad, 0x36, SHA256_BLOCK_SIZE);
  std::memset(ctx->block_opad, 0x5c, SHA256_BLOCK_SIZE);
  for (unsigned i = 0; i < key_size; ++i) {
    ctx->block_ipad[i] ^= key[i];
    ctx->block_opad[i] ^= key[i];
  }
  sha256_init(&ctx->ctx_inside);
  sha256_update(&ctx->ctx_inside, ctx->block_ipad, SHA256_BLOCK_SIZE);
  sha256_init(&ctx->ctx_outside);
  sha256_update(&ctx->ctx_outside, ctx->block_opad, SHA256_BLOCK_SIZE);
  // Both contexts have taken in exactly their pad block here; the copies let reinit start again
  // without hashing the key anew.
  ctx->ctx_inside_reinit = ctx->ctx_inside;
  ctx->ctx_outside_reinit = ctx->ctx_outside;
}

void hmac_sha256_reinit(hmac_sha256_ctx* ctx) {
  ctx->ctx_inside = ctx->ctx_inside_reinit;
  ctx->ctx_outside = ctx->ctx_outside_reinit;
}

void hmac_sha256_update(hmac_sha256_ctx* ctx, const unsigned char* message, unsigned message_len) {
  sha256_update(&ctx->ctx_inside, message, message_len);
}

void hmac_sha256_final(hmac_sha256_ctx* ctx, unsigned char* mac, unsigned mac_size) {
  unsigned char inner[SHA256_DIGEST_SIZE];
  unsigned char outer[SHA256_DIGEST_SIZE];
  sha256_final(&ctx->ctx_inside, inner);
  // The outer context already holds the opad block, so it hashes 64 + 32 bytes in all. Both
  // contexts are used up afterwards.
  sha256_update(&ctx->ctx_outside, inner, SHA256_DIGEST_SIZE);
  sha256_final(&ctx->ctx_outside, outer);
  if (mac_size > SHA256_DIGEST_SIZE) mac_size = SHA256_DIGEST_SIZE;
  std::memcpy(mac, outer, mac_size);
}

void hmac_sha256(const unsigned char* key, unsigned key_size, const unsigned char* message, unsigned message_len,
                 unsigned char* mac, unsigned mac_size) {
  hmac_sha256_ctx ctx;
  hmac_sha256_init(&ctx, key, key_size);
  hmac_sha256_update(&ctx, message, message_len);
  hmac_sha256_final(&ctx, mac, mac_size);
}
