/*
 * Signs small logs in a temporary directory and checks the signed copies. DoSignature reads
 * LOGGER_TMP.IGC and writes LOGGER_SIG.IGC beside it, which VerifyIGCSignature then accepts or
 * refuses. Expected digests are recomputed with ReadInputFile and GenerateMD5, the same two steps
 * in every comparison. The security key and the free space probe are shared by the whole process,
 * so the fixture puts them back around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "lib/FileSystem.h"
#include "logger/IGCSignature.h"
#include "logger/LoggerSpace.h"

namespace {

// The four digests of a text, from the current key.
md5generators_t DigestsOf(const std::string& text, std::vector<std::string>* pieces = nullptr) {
  zvtest::TempDir dir;
  zvtest::WriteWholeFile(dir.file("in.IGC"), text);
  std::vector<std::string> list;
  EXPECT_EQ(ReadInputFile(list, dir.file("in.IGC").c_str()), 0);
  md5generators_t md5s;
  GenerateMD5(list, md5s);
  if (pieces) *pieces = list;
  return md5s;
}

// The order a, b, c, d matters, as the G lines carry the digests in that order. Four digests of 32
// hexadecimal digits make 128 characters, or eight lines of 16.
std::string Joined(const md5generators_t& m) {
  return std::string(m.a.GetDigest()) + m.b.GetDigest() + m.c.GetDigest() + m.d.GetDigest();
}

const char kLog[] =
    "AXZVJOL\r\nHFDTE170524\r\nHFPLTPILOT:Jo\r\n"
    "B1011124630000N00030000WA0123401300\r\nB1011134630001N00030000WA0123401300\r\n";

class Signature : public ::testing::Test {
protected:
  // Reset before as well as after, so that a key altered elsewhere cannot change the result.
  void SetUp() override { ResetIGCSecurityKey(); }
  void TearDown() override {
    ResetIGCSecurityKey();
    // Drops the probe set in Failures, which would otherwise make later signings run out of room.
    SetLoggerFreeSpaceProbe(nullptr);
  }
  zvtest::TempDir dir;
};

}  // namespace

TEST_F(Signature, SignedFileIsTheLogFollowedByEightGLinesAndVerifies) {
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), kLog);
  ASSERT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  const std::string signedText = zvtest::ReadWholeFile(dir.file("LOGGER_SIG.IGC"));
  // sizeof counts the terminating zero of kLog, hence the minus one.
  ASSERT_EQ(signedText.compare(0, sizeof(kLog) - 1, kLog), 0);
  const std::string g = signedText.substr(sizeof(kLog) - 1);
  // Each line is G, 16 digits, CR and LF, which makes 19 bytes.
  ASSERT_EQ(g.size(), 8u * 19u);
  const std::string digests = Joined(DigestsOf(kLog));
  for (int i = 0; i < 8; i++) EXPECT_EQ(g.substr(i * 19, 19), "G" + digests.substr(i * 16, 16) + "\r\n");
  EXPECT_TRUE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
  EXPECT_FALSE(VerifyIGCSignature(dir.file("LOGGER_TMP.IGC").c_str()));
}

TEST_F(Signature, LogCutInsideItsLastRecordStillGetsACheckableRecord) {
  const std::string cut = std::string(kLog) + "B1011144630";
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), cut);
  ASSERT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  const std::string signedText = zvtest::ReadWholeFile(dir.file("LOGGER_SIG.IGC"));
  // The three extra characters are CR, LF and G. The cut record gets its line end first, so the
  // first G starts a line of its own.
  EXPECT_EQ(signedText.substr(0, cut.size() + 3), cut + "\r\nG");
  EXPECT_TRUE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
}

TEST_F(Signature, EveryChangedByteOfTheLogIsRefused) {
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), kLog);
  ASSERT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  const std::string good = zvtest::ReadWholeFile(dir.file("LOGGER_SIG.IGC"));
  // Every allowed character of the log body and of the G lines.
  for (size_t i = 0; i < good.size(); i++) {
    // Line ends do not enter the digests, so changing them is not part of this promise.
    if (good[i] == '\r' || good[i] == '\n') continue;
    std::string bad = good;
    // A '1' has to become something else, or the byte would stay as it was and the file would
    // still verify.
    bad[i] = bad[i] == '1' ? '2' : '1';
    zvtest::WriteWholeFile(dir.file("bad.IGC"), bad);
    EXPECT_FALSE(VerifyIGCSignature(dir.file("bad.IGC").c_str())) << "byte " << i;
  }
}

TEST_F(Signature, DigestsSkipLineEndsAndForbiddenCharacters) {
  const std::string crlf = Joined(DigestsOf("AXZVJOL\r\nB12\r\n"));
  EXPECT_EQ(Joined(DigestsOf("AXZVJOL\nB12\n")), crlf);
  // The star and the comma are passed over, leaving the same bytes as in the first text.
  EXPECT_EQ(Joined(DigestsOf("AXZV*J,OL\r\nB12\r\n")), crlf);
  const md5generators_t changed = DigestsOf("AXZVJOL\r\nB13\r\n");
  const md5generators_t base = DigestsOf("AXZVJOL\r\nB12\r\n");
  // One changed digit has to reach all four digests, not just one of them.
  EXPECT_STRNE(changed.a.GetDigest(), base.a.GetDigest());
  EXPECT_STRNE(changed.b.GetDigest(), base.b.GetDigest());
  EXPECT_STRNE(changed.c.GetDigest(), base.c.GetDigest());
  EXPECT_STRNE(changed.d.GetDigest(), base.d.GetDigest());
  // Four different initial states give four different digests of the same bytes.
  EXPECT_STRNE(base.a.GetDigest(), base.b.GetDigest());
  EXPECT_STRNE(base.c.GetDigest(), base.d.GetDigest());
}

TEST_F(Signature, LongLineIsReadInPiecesAndDigestedAsOne) {
  const std::string longLine = std::string(2500, 'B') + "\r\n";
  std::vector<std::string> pieces;
  const md5generators_t m = DigestsOf(longLine, &pieces);
  EXPECT_EQ(pieces.size(), 3u);
  // The first four words of the key are the initial state of digest a.
  MD5 whole(IGCSecurityKey[0], IGCSecurityKey[1], IGCSecurityKey[2], IGCSecurityKey[3]);
  // A length of 2500 leaves out the CR and LF, which GenerateMD5 skips too.
  whole.Update(reinterpret_cast<const unsigned char*>(longLine.data()), 2500);
  whole.Final();
  EXPECT_STREQ(m.a.GetDigest(), whole.GetDigest());
}

TEST_F(Signature, EmptyLogStillGetsEightGLines) {
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), "");
  ASSERT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  EXPECT_EQ(zvtest::ReadWholeFile(dir.file("LOGGER_SIG.IGC")).size(), 8u * 19u);
  EXPECT_TRUE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
}

TEST_F(Signature, KeyIsASettingTheCheckUses) {
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), kLog);
  ASSERT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  // Digest a starts from words 0 to 3 only, so a change in word 5 is noticed only if the check
  // goes beyond the first digest.
  IGCSecurityKey[5] ^= 1;
  EXPECT_FALSE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
  ResetIGCSecurityKey();
  EXPECT_TRUE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
}

TEST_F(Signature, Failures) {
  // No temporary log.
  EXPECT_EQ(DoSignature(dir.path().c_str()), SIG_NO_SOURCE);
  // An old signed file is replaced.
  zvtest::WriteWholeFile(dir.file("LOGGER_TMP.IGC"), kLog);
  zvtest::WriteWholeFile(dir.file("LOGGER_SIG.IGC"), "old");
  EXPECT_EQ(DoSignature(dir.path().c_str()), SIG_OK);
  EXPECT_TRUE(VerifyIGCSignature(dir.file("LOGGER_SIG.IGC").c_str()));
  // An old signed "file" that cannot be removed.
  zv::filesystem::deleteFile(dir.file("LOGGER_SIG.IGC").c_str());
  // The entry x keeps the directory of that name from being empty, so it cannot simply be removed.
  zv::filesystem::createDirectory((dir.file("LOGGER_SIG.IGC") + "/x").c_str());
  EXPECT_EQ(DoSignature(dir.path().c_str()), SIG_OLD_EXISTS);
  // The inner entry goes first, since a directory with contents cannot be deleted.
  zv::filesystem::deleteFile((dir.file("LOGGER_SIG.IGC") + "/x").c_str());
  zv::filesystem::deleteFile(dir.file("LOGGER_SIG.IGC").c_str());
  // No room for the signed copy: no signed file at all.
  SetLoggerFreeSpaceProbe([](const char*) { return 2u; });
  EXPECT_EQ(DoSignature(dir.path().c_str()), SIG_NO_ROOM);
  EXPECT_FALSE(zv::filesystem::exist(dir.file("LOGGER_SIG.IGC").c_str()));
  // The unsigned log must survive the failure, so that signing can be tried again.
  EXPECT_TRUE(zv::filesystem::exist(dir.file("LOGGER_TMP.IGC").c_str()));
}

TEST(SignatureCheck, RefusesFilesWithoutAWholeSecurityRecord) {
  zvtest::TempDir dir;
  // In turn: nothing at all, a log without G lines, and a G line that is too short.
  for (const char* text : {"", "AXZVJOL\r\n", "AXZVJOL\r\nGabc\r\n"}) {
    zvtest::WriteWholeFile(dir.file("x.IGC"), text);
    EXPECT_FALSE(VerifyIGCSignature(dir.file("x.IGC").c_str())) << text;
  }
  EXPECT_FALSE(VerifyIGCSignature(dir.file("missing.IGC").c_str()));
}
