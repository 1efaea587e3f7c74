// The live tracker's pure codes: URL and path encoding, host names, the
// calendar, interface 2's digits, delta lists and password token, the
// radar's verification code and the gzip inflation.
#include <climits>
#include <cstring>
#include <ctime>

#include "LiveTrackerTestSupport.h"

namespace {

using livetest::LiveTrackerTest;

TEST(LiveTrackerCodes, UrlEncodeKeepsLettersAndDigitsAndNeverSplitsASequence) {
  struct Case {
    const char* text;
    size_t size;
    const char* expected;
  } cases[] = {
      {"jo doe/x", 128, "jo+doe%2Fx"},
      {"\xC3\xA9t\xC3\xA9", 128, "%C3%A9t%C3%A9"},
      {"a-b_c.d~", 128, "a%2Db%5Fc%2Ed%7E"},
      {"ab/", 4, "ab"},     // "%2F" does not fit whole
      {"ab/", 6, "ab%2F"},  // it does
      {"abc", 3, "ab"},
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char out[128];
    std::memset(out, 'x', sizeof out);
    EXPECT_STREQ(UrlEncode(c.text, out, c.size), c.expected) << c.text << " " << c.size;
  }
  char untouched[4] = {'q', 'q', 'q', '\0'};
  EXPECT_EQ(UrlEncode("abc", untouched, 0), untouched);
  EXPECT_STREQ(untouched, "qqq");
}

TEST(LiveTrackerCodes, PathEncodeLeavesNothingThatSplitsAPath) {
  EXPECT_EQ(PathEncode("jo doe/x"), "jo%20doe%2Fx");
  EXPECT_EQ(PathEncode("a-b_c.d~"), "a-b_c.d~");
  EXPECT_EQ(PathEncode("p?w#d%\r\n"), "p%3Fw%23d%25%0D%0A");
  EXPECT_EQ(PathEncode("\xC3\xA9"), "%C3%A9");
}

TEST(LiveTrackerCodes, ServersAreHostNames) {
  for (const char* good : {"127.0.0.1", "www.livetrack24.com", "a", "x-1.example", "LOCALHOST"}) {
    EXPECT_TRUE(IsHostName(good)) << good;
  }
  for (const char* bad : {"", "a..b", ".a", "a.", "-a", "a-", "a b", "a/b", "a:80", "h\r\nX-Evil: 1", "a_b",
                          "\xC3\xA9.com"}) {
    EXPECT_FALSE(IsHostName(bad)) << bad;
  }
  EXPECT_FALSE(IsHostName(std::string(64, 'a').c_str()));
  EXPECT_TRUE(IsHostName(std::string(63, 'a').c_str()));
}

TEST(LiveTrackerCodes, MkgmtimeCountsGregorianLeapYearsAndMonthOverflow) {
  struct Case {
    int year, mon, mday, hour, min, sec;
    long long expected;
  } cases[] = {
      {1970, 0, 1, 0, 0, 0, 0},
      {1970, 0, 2, 0, 0, 1, 86401},
      {2000, 1, 29, 12, 0, 0, 951825600},    // a leap day of a century divisible by 400
      {2100, 2, 1, 0, 0, 0, 4107542400},     // 2100 has no leap day
      {2024, 4, 17, 10, 0, 0, 1715940000},
      {2023, 12, 1, 0, 0, 0, 1704067200},    // month 12 is January of the next year
      {2038, 0, 19, 3, 14, 8, 2147483648},   // past 32 bits
  };
  for (const Case& c : cases) {
    struct tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.mon;
    t.tm_mday = c.mday;
    t.tm_hour = c.hour;
    t.tm_min = c.min;
    t.tm_sec = c.sec;
    EXPECT_EQ(static_cast<long long>(mkgmtime(&t)), c.expected) << c.year << "-" << c.mon;
    EXPECT_EQ(static_cast<long long>(timegm(&t)), c.expected);
  }
}

TEST(LiveTrackerCodes, IntToGBase64) {
  struct Case {
    long long n;
    const char* expected;
  } cases[] = {{0, "0"},     {9, "9"},        {10, "a"},  {36, "A"}, {62, "("},
               {63, ")"},    {64, "10"},      {100, "1A"}, {-64, "-10"}, {-1, "-1"},
               {4095, "))"}, {INT_MAX, "1)))))"}, {INT_MIN, "-200000"}};
  for (const Case& c : cases) EXPECT_EQ(intToGBase64(c.n), c.expected) << c.n;
}

TEST(LiveTrackerCodes, DeltaRLE) {
  std::vector<long long> ramp65;
  for (int i = 0; i < 65; ++i) ramp65.push_back(i);  // 64 differences of 1
  struct Case {
    std::vector<long long> data;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{100, 101, 102, 103, 103}, "1A$31."},
      {{5, 5, 5}, "5*2"},
      {{10, 7, 4}, "a_23"},
      {{0, -5}, "0!5"},
      {{1, 1}, "1."},
      {{-3, 100, 203}, "-3$21D"},
      {{0, 64, 64, 64, 0}, "0:10*2!10"},
      {ramp65, "0$)1:1"},  // a full run of 63, then a new single token
  };
  for (const Case& c : cases) EXPECT_EQ(DeltaRLE(c.data), c.expected) << c.expected;
}

// Expected tokens: openssl md5 of the three steps with kSecret, then
// openssl base64 with "+/=" turned into "-_," and the commas dropped.
TEST_F(LiveTrackerTest, PasswordTokenMatchesOpenssl) {
  struct Case {
    const char* password;
    const char* text;
    const char* expected;
  } cases[] = {
      {"PassWord1", "123456789", "S0oFEfx1SKlimGtto6Ohcg"},
      {"password1", "123456789", "S0oFEfx1SKlimGtto6Ohcg"},  // letter case does not count
      {"PassWord1", "0", "mWTTLEmIrBG-JCltqqu-qg"},
      {"", "0", "aRvZg3rSUbyMzSnVCQ1AvQ"},
      {"s\xC3\xA9" "cret \xC3\xBC", "42", "H7qNxL_ePvso24-fDFNvuA"},
  };
  for (const Case& c : cases) {
    const std::string token = passwordToken(c.password, c.text);
    EXPECT_EQ(token, c.expected) << c.password;
    EXPECT_EQ(token.size(), 22u);
  }
}

// Expected: openssl dgst -sha256 -hmac kSecret, first 32 hexadecimal digits.
TEST_F(LiveTrackerTest, VerificationCodeMatchesOpenssl) {
  EXPECT_EQ(VerificationCode("0f3a9c27b4e1d856"), "7bfe3703101d7d05e49197cd6629c8a9");
  EXPECT_EQ(VerificationCode("a1B2c3D4e5F6"), "1632c3d3cd96ec8441a62fec7cef7180");
}

TEST(LiveTrackerCodes, InflateGzipIsBoundedAndRefusesDamagedStreams) {
  const std::string json = "{\"userlist\":[]," + std::string(20000, ' ') + "\"sync\":5}";
  const std::string packed = zvtest::Gzip(json);
  std::string out;
  ASSERT_TRUE(InflateGzip(packed.data(), packed.size(), out));
  EXPECT_EQ(out, json);

  EXPECT_FALSE(InflateGzip(packed.data(), packed.size() / 2, out));  // cut short
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(InflateGzip("x", 1, out));  // one byte: no stream, and no endless growth
  EXPECT_FALSE(InflateGzip(json.data(), json.size(), out));

  // 16 MiB of zeros packed into about 16 KiB: refused past 1 MiB.
  const std::string bomb = zvtest::Gzip(std::string(16u << 20, '\0'));
  ASSERT_LT(bomb.size(), 65536u);
  EXPECT_FALSE(InflateGzip(bomb.data(), bomb.size(), out));
  const std::string justFits = zvtest::Gzip(std::string(1u << 20, 'a'));
  EXPECT_TRUE(InflateGzip(justFits.data(), justFits.size(), out));
  EXPECT_EQ(out.size(), 1u << 20);
}

}  // namespace
