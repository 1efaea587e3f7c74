/*
 * Checks the MD5, SHA-256, HMAC-SHA256 and CRC-16 code against published vectors and against
 * itself. The same input goes through the one-call functions and through the incremental ones in
 * pieces, and both must agree. Contexts follow the order initialise, update, finish; a finished
 * one is used again only after it has been initialised anew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/Crc16.h"
#include "lib/MD5.h"
#include "lib/Sha256.h"

namespace {

// Two lowercase digits per byte, high half first, so 0x0b gives "0b" and the text compares
// directly with the published digests.
std::string Hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Finishes the object it is given, so each call needs a fresh or re-initialised one. The digest is
// returned as a string of its own, which outlives the object.
std::string Md5Of(MD5& md5, const std::string& text) {
  md5.Update(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
  md5.Final();
  return md5.digestChars;
}

// RFC 1321, appendix A.5.
const struct {
  const char* text;
  const char* digest;
} kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, Rfc1321Suite) {
  for (const auto& v : kRfc1321) {
    MD5 standard;
    EXPECT_EQ(Md5Of(standard, v.text), v.digest) << v.text;
    // These four words are the standard's initial state, so the seeded constructor must give the
    // same digests as the default one.
    MD5 seeded(0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u);
    EXPECT_EQ(Md5Of(seeded, v.text), v.digest) << v.text;
    unsigned char raw[16];
    md5_buffer(v.text, std::strlen(v.text), raw);
    EXPECT_EQ(Hex(raw, 16), v.digest);
  }
}

// MD5 works on 64-byte blocks and pads with one marker byte and an 8-byte length. 55 + 1 + 8 = 64
// still fits one block, while 56 bytes need a second; 63, 64 and 65 surround a full block.
TEST(MD5, PaddingBoundariesAndSplitUpdates) {
  // Digests of n bytes of 'a' around the padding boundaries.
  const struct {
    size_t n;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const auto& c : cases) {
    const std::string text(c.n, 'a');
    MD5 whole;
    EXPECT_EQ(Md5Of(whole, text), c.digest) << c.n;
    // The same bytes fed one at a time.
    MD5 pieces;
    for (char ch : text) pieces.Update(reinterpret_cast<const unsigned char*>(&ch), 1);
    pieces.Final();
    EXPECT_STREQ(pieces.digestChars, c.digest) << c.n;
  }
}

TEST(MD5, SeededStateChangesDigest) {
  MD5 seeded(1, 2, 3, 4);
  MD5 standard;
  EXPECT_NE(Md5Of(seeded, "abc"), Md5Of(standard, "abc"));
  // Re-initialising restores the standard state.
  seeded.Init();
  // The object was finished with its own seeds above, so this digest is right only if Init clears
  // both the state and the count of bytes taken.
  EXPECT_EQ(Md5Of(seeded, "abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(SHA256, Fips180Vectors) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    unsigned char digest[32];
    sha256(reinterpret_cast<const unsigned char*>(c.text.data()), static_cast<unsigned>(c.text.size()), digest);
    EXPECT_EQ(Hex(digest, 32), c.digest) << c.text.substr(0, 20);

    // Fed in uneven pieces.
    sha256_ctx ctx;
    sha256_init(&ctx);
    size_t pos = 0;
    // The steps run 1, 4, 13, 40, 24, 73 and so on. They stay between 1 and 97, so the loop always
    // advances and pieces fall both below and above the 64-byte block. For the empty text it does
    // not run at all, and finishing follows directly on initialising.
    for (unsigned step = 1; pos < c.text.size(); step = step * 3 % 97 + 1) {
      // Caps the last piece at what is left: "abc" is fed as 1 byte, then 2 instead of 4.
      const unsigned n = static_cast<unsigned>(std::min<size_t>(step, c.text.size() - pos));
      sha256_update(&ctx, reinterpret_cast<const unsigned char*>(c.text.data()) + pos, n);
      pos += n;
    }
    sha256_final(&ctx, digest);
    EXPECT_EQ(Hex(digest, 32), c.digest);
  }
}

std::string Bytes(size_t n, unsigned char b) { return std::string(n, static_cast<char>(b)); }

TEST(HMACSHA256, Rfc4231Vectors) {
  const struct {
    std::string key, data;
    const char* mac;
    // Length of the MAC asked for, in bytes. With 16 only the first half of the full MAC is
    // written and compared, as 32 hex digits.
    unsigned size;
  } cases[] = {
      {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", 32},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843", 32},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe", 32},
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
       Bytes(50, 0xcd), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b", 32},
      {Bytes(20, 0x0c), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b", 16},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54", 32},
      {Bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
       "be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2", 32},
  };
  for (const auto& c : cases) {
    unsigned char mac[32];
    hmac_sha256(reinterpret_cast<const unsigned char*>(c.key.data()), static_cast<unsigned>(c.key.size()),
                reinterpret_cast<const unsigned char*>(c.data.data()), static_cast<unsigned>(c.data.size()), mac,
                c.size);
    EXPECT_EQ(Hex(mac, c.size), c.mac) << c.data;
  }
}

// A key longer than the 64-byte block is replaced by its SHA-256 digest. 65 bytes is the shortest
// such key, so using its 32-byte digest as the key must give the same MAC.
TEST(HMACSHA256, LongKeyEqualsItsDigestAndReinit) {
  const std::string key(65, 'k');
  unsigned char keyDigest[32];
  sha256(reinterpret_cast<const unsigned char*>(key.data()), 65, keyDigest);
  const unsigned char msg[] = "message";
  unsigned char a[32], b[32], shortMac[16];
  hmac_sha256(reinterpret_cast<const unsigned char*>(key.data()), 65, msg, 7, a, 32);
  hmac_sha256(keyDigest, 32, msg, 7, b, 32);
  EXPECT_EQ(Hex(a, 32), Hex(b, 32));
  hmac_sha256(keyDigest, 32, msg, 7, shortMac, 16);
  EXPECT_EQ(Hex(shortMac, 16), Hex(a, 16));

  hmac_sha256_ctx ctx;
  hmac_sha256_init(&ctx, keyDigest, 32);
  hmac_sha256_update(&ctx, reinterpret_cast<const unsigned char*>("other"), 5);
  // Overwrites b, which already held the expected MAC, so the last comparison cannot pass on the
  // earlier result.
  hmac_sha256_final(&ctx, b, 32);
  // Returns to the state just after keying, without the key being passed again; nothing of "other"
  // may remain in the next MAC.
  hmac_sha256_reinit(&ctx);
  hmac_sha256_update(&ctx, msg, 7);
  hmac_sha256_final(&ctx, b, 32);
  EXPECT_EQ(Hex(a, 32), Hex(b, 32));
}

TEST(CRC16, XmodemCheckValue) {
  EXPECT_EQ(crcCalc("123456789", 9), 0x31C3);
  EXPECT_EQ(crcCalc("A", 1), 0x58E5);
}

// The returned value is the whole state, with no final step, so it can be passed on to the next
// call. Starting from 0 instead of 0xFFFF gives the value crcCalc has for the same digits.
TEST(CRC16, CcittFalseAndContinuation) {
  EXPECT_EQ(Crc16Update(0xFFFF, "123456789", 9), 0x29B1);
  // Fed in pieces or a byte at a time, the same value.
  uint16_t crc = Crc16Update(0xFFFF, "1234", 4);
  crc = Crc16Update(crc, "56789", 5);
  EXPECT_EQ(crc, 0x29B1);
  crc = 0;
  for (char c : std::string("123456789")) crc = Crc16Update(crc, static_cast<uint8_t>(c));
  EXPECT_EQ(crc, 0x31C3);
  // No bytes leave the running value as it was.
  EXPECT_EQ(Crc16Update(0xFFFF, "", 0), 0xFFFF);
}

}  // namespace
