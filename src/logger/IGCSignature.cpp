/*
 * Signs a flight log by digesting its allowed characters four times over and adding the results as
 * eight G lines, and checks a signed log by working those lines out again. Signing reads the log
 * into pieces, digests them, adds the lines to the list and only then writes. DoSignature does
 * this through the shared Linelist and md5gen and writes a second file, while SignInPlace uses its
 * own list and appends to the log itself. Signing and checking share the same character filter and
 * the same key array, so both must run with the same key to agree.
 */
#include "logger/IGCSignature.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/RuntimeLog.h"
#include "lib/FileReplace.h"
#include "logger/IGCRecord.h"
#include "logger/LoggerSpace.h"

namespace {

// One row is the initial state of one digest, in the order a to d. A changed word or a changed
// order makes logs signed before fail the check.
constexpr unsigned kBuiltInKey[16] = {
    0x1C80A301, 0x9EB30B89, 0x39CB2AFE, 0x0D0FEA76,  // a
    0x48327203, 0x3948EBEA, 0x9A9B9C9E, 0xB3BED89A,  // b
    0x5A3C96E1, 0x27B04DF8, 0xC61E8A53, 0x93F2074B,  // c
    0xC8E899E8, 0x9321C28A, 0x438EBA12, 0x8CBE0AEE,  // d
};

// Cutting long lines does not change the digests, which depend on the sequence of bytes and not on
// the pieces. A line of 2500 bytes becomes pieces of 999, 999 and 502.
constexpr size_t kPieceSize = 999;

// Binary mode keeps the CR LF as stored. On a read error the result is false and out may hold part
// of the file.
bool ReadWhole(const char* path, std::string& out) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return false;
  out.clear();
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool ok = !ferror(f);
  fclose(f);
  return ok;
}

void StartDigests(md5generators_t& md5s) {
  md5s.a.Init(IGCSecurityKey[0], IGCSecurityKey[1], IGCSecurityKey[2], IGCSecurityKey[3]);
  md5s.b.Init(IGCSecurityKey[4], IGCSecurityKey[5], IGCSecurityKey[6], IGCSecurityKey[7]);
  md5s.c.Init(IGCSecurityKey[8], IGCSecurityKey[9], IGCSecurityKey[10], IGCSecurityKey[11]);
  md5s.d.Init(IGCSecurityKey[12], IGCSecurityKey[13], IGCSecurityKey[14], IGCSecurityKey[15]);
}

// Feeds the allowed characters of a text to all four digests.
void FeedDigests(md5generators_t& md5s, const std::string& text) {
  // CR and LF are below code 32 and drop out here, so the kind of line end has no influence on the
  // signature.
  std::string allowed;
  allowed.reserve(text.size());
  for (char c : text)
    if (IsValidIGCChar(c)) allowed += c;
  const auto* bytes = reinterpret_cast<const unsigned char*>(allowed.data());
  const auto len = static_cast<unsigned>(allowed.size());
  md5s.a.Update(bytes, len);
  md5s.b.Update(bytes, len);
  md5s.c.Update(bytes, len);
  md5s.d.Update(bytes, len);
}

void FinishDigests(md5generators_t& md5s) {
  md5s.a.Final();
  md5s.b.Final();
  md5s.c.Final();
  md5s.d.Final();
}

std::vector<std::string> GLines(const md5generators_t& md5s) {
  std::vector<std::string> lines;
  for (const MD5* m : {&md5s.a, &md5s.b, &md5s.c, &md5s.d}) {
    const std::string digest = m->GetDigest();
    lines.push_back("G" + digest.substr(0, 16) + "\r\n");
    lines.push_back("G" + digest.substr(16, 16) + "\r\n");
  }
  return lines;
}

// Expects the line without its line end: the letter and 16 lower-case hex digits make 17.
bool IsGLine(const std::string& line) {
  if (line.size() != 17 || line[0] != 'G') return false;
  // strchr also finds the terminating zero of the digit string, so a zero byte in the line needs
  // its own test.
  for (size_t i = 1; i < line.size(); i++)
    if (!strchr("0123456789abcdef", line[i]) || line[i] == '\0') return false;
  return true;
}

}  // namespace

unsigned IGCSecurityKey[16] = {
    kBuiltInKey[0],  kBuiltInKey[1],  kBuiltInKey[2],  kBuiltInKey[3],  kBuiltInKey[4],  kBuiltInKey[5],
    kBuiltInKey[6],  kBuiltInKey[7],  kBuiltInKey[8],  kBuiltInKey[9],  kBuiltInKey[10], kBuiltInKey[11],
    kBuiltInKey[12], kBuiltInKey[13], kBuiltInKey[14], kBuiltInKey[15],
};

void ResetIGCSecurityKey() { memcpy(IGCSecurityKey, kBuiltInKey, sizeof(IGCSecurityKey)); }

std::vector<std::string> Linelist;
md5generators_t md5gen;

int ReadInputFile(std::vector<std::string>& list, const char* path) {
  list.clear();
  std::string all;
  if (!ReadWhole(path, all)) return 1;
  size_t pos = 0;
  while (pos < all.size()) {
    const size_t lf = all.find('\n', pos);
    // A last line without a line end runs to the end of the file.
    size_t end = lf == std::string::npos ? all.size() : lf + 1;
    if (end - pos > kPieceSize) end = pos + kPieceSize;
    list.emplace_back(all, pos, end - pos);
    pos = end;
  }
  return 0;
}

// The list must not hold the new G lines yet, or they would be digested too.
void GenerateMD5(const std::vector<std::string>& list, md5generators_t& md5s) {
  StartDigests(md5s);
  for (const auto& piece : list) FeedDigests(md5s, piece);
  FinishDigests(md5s);
}

void AddGRecordToBuffer(std::vector<std::string>& list, const md5generators_t& md5s) {
  // A log cut inside its last record (a short write) would carry the first G
  // line on that record's line, where no check finds it. The line end added
  // here is not digested, so the record stays the log's.
  if (!list.empty() && (list.back().empty() || list.back().back() != '\n')) list.emplace_back("\r\n");
  for (auto& line : GLines(md5s)) list.push_back(std::move(line));
}

int WriteOutputFile(const std::vector<std::string>& list, const char* path) {
  std::string all;
  for (const auto& piece : list) all += piece;
  // Through a temporary name: a short signed file must never be taken for a
  // signed log.
  return WriteFileReplacing(path, all.data(), all.size()) ? 0 : 1;
}

int SignInPlace(const char* path) {
  std::vector<std::string> list;
  if (ReadInputFile(list, path) != 0) return SIG_NO_SOURCE;
  md5generators_t md5s;
  GenerateMD5(list, md5s);
  // Entries from here on are new: the eight lines and, where the log lacks its last line end, the
  // CR LF before them. Only these are appended.
  const size_t body = list.size();
  AddGRecordToBuffer(list, md5s);
  std::string lines;
  for (size_t i = body; i < list.size(); i++) lines += list[i];
  return AppendWhole(path, lines.data(), lines.size()) ? SIG_OK : SIG_WRITE_FAILED;
}

int DoSignature(const char* folder) {
  char src[300], dst[300];
  snprintf(src, sizeof(src), "%s/LOGGER_TMP.IGC", folder);
  snprintf(dst, sizeof(dst), "%s/LOGGER_SIG.IGC", folder);

  // The result is not looked at, since a missing file is the normal case. The access test below
  // decides whether an old one is still there.
  unlink(dst);
  if (access(dst, F_OK) == 0) {
    StartupStore("... DoSignature: ERROR existing destination file <%s>!", dst);
    return SIG_OLD_EXISTS;
  }
  if (ReadInputFile(Linelist, src) != 0) {
    StartupStore("... DoSignature: ERROR source file <%s> disappeared", src);
    return SIG_NO_SOURCE;
  }
  size_t bytes = 0;
  for (const auto& piece : Linelist) bytes += piece.size();
  // The value 0xFFFFFFFF skips the test. A log of 100000 bytes needs 97 + 8 = 105 KiB.
  const unsigned freeKiB = LoggerFreeSpace(folder);
  // Room for the copy, its G lines and a margin of a few blocks.
  if (freeKiB != 0xFFFFFFFFu && freeKiB < bytes / 1024 + 8) {
    StartupStore("... DoSignature: ERROR no room for the signed file <%s>", dst);
    return SIG_NO_ROOM;
  }
  GenerateMD5(Linelist, md5gen);
  AddGRecordToBuffer(Linelist, md5gen);
  if (WriteOutputFile(Linelist, dst) != 0) {
    StartupStore("... DoSignature: ERROR writing <%s>", dst);
    return SIG_WRITE_FAILED;
  }
  return SIG_OK;
}

bool VerifyIGCSignature(const char* path) {
  std::vector<std::string> list;
  if (ReadInputFile(list, path) != 0 || list.size() < 8) return false;
  // The last eight pieces must be the signature; what precedes them is digested, including a G
  // line further up.
  const size_t body = list.size() - 8;
  std::vector<std::string> expected;
  for (size_t i = body; i < list.size(); i++) {
    std::string line = list[i];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!IsGLine(line)) return false;
    expected.push_back(line);
  }
  md5generators_t md5s;
  StartDigests(md5s);
  for (size_t i = 0; i < body; i++) FeedDigests(md5s, list[i]);
  FinishDigests(md5s);
  // The substr below drops the CR LF of these lines, as it was stripped from the expected ones.
  const auto lines = GLines(md5s);
  for (size_t i = 0; i < 8; i++)
    if (lines[i].substr(0, 17) != expected[i]) return false;
  return true;
}
