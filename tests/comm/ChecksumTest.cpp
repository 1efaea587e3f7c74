/*
 * Tests that a sentence's checksum is verified and appended by the same rule. The sum is the XOR
 * of the characters between the dollar sign and the star. The second test hands an appended
 * sentence back to the validator, so both functions must agree.
 */
#include "comm/NMEAChecksum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// $AB sums to 41h ^ 42h = 03h, so the single digit 3 passes; $PA sums to 11h, so 1 alone must
// fail.
TEST(NMEAChecksum, ChecksTheValueAfterTheStar) {
  struct {
    const char* line;
    bool valid;
  } const cases[] = {
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n", true},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", true},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\n", false},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n", false},
      {"$PGRMZ,246,f,3*1B", true},
      {"$PGRMZ,246,f,3*1b", true},
      {"$PZ*0A", true},
      {"$PZ*0B", false},
      {"$PZZ*8", false},
      {"$PZZ*A", false},
      {"$PA*1", false},
      {"$P@*0", false},
      {"$PPQ*Q", false},
      {"$AB*3", true},  // one digit before the end of the line is the low digit
      {"$AB*3\r\n", true},
      {"$AB*03", true},
      {"$AB*4", false},
      {"$PZZ*\n", false},
      {"$PZZ*G0", false}, // not a hexadecimal digit
      {"$PZZ*0Z", false},
      {"", false},
      {"*00,noise between sentences\r\n", false},  // no text before the star
      {"*A\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NMEAChecksumValid(c.line), c.valid) << c.line;
}

TEST(NMEAChecksum, AppendedChecksumValidates) {
  char text[32] = "$PFLAC,R,ID";
  ASSERT_TRUE(NMEAAppendChecksum(text, sizeof text));
  EXPECT_TRUE(NMEAChecksumValid(text));
  EXPECT_EQ(std::strlen(text), std::strlen("$PFLAC,R,ID") + 3);

  // Six characters, the star, two digits and the NUL need 10 bytes, so the text must stay
  // untouched.
  char tight[8] = "$ABCDE";
  EXPECT_FALSE(NMEAAppendChecksum(tight, sizeof tight));
  EXPECT_STREQ(tight, "$ABCDE");
}

}  // namespace
