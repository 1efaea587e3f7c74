/*
 * Builds gzip, raw deflate and zip data wholly in memory with zlib. ZipArchive makes one pass over
 * the members, appending header, name and packed bytes to the output while collecting the matching
 * directory entries in a second string. That directory and the closing record follow the last
 * member, since they hold offsets known only by then.
 */
#include "support/ZipArchive.h"

#include <zlib.h>

#include <cstdint>

namespace zvtest {

namespace {

// Low byte first, as zip wants: 0x4b50 goes out as 50 4b, the letters PK.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string Deflate(const std::string& data, int windowBits) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case, so a single Z_FINISH call can take all the input; the
  // string is cut to the bytes written afterwards.
  std::string out(deflateBound(&s, data.size()) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

namespace {

// The fields a local header and its central directory entry share.
void PutCommon(std::string& out, uint32_t crc, size_t packed, size_t size, size_t nameSize) {
  Put16(out, 20);      // version needed
  Put16(out, 0);       // flags
  Put16(out, 8);       // deflated
  Put16(out, 0);       // time
  Put16(out, 0x21);    // 1 January 1980
  Put32(out, crc);
  Put32(out, static_cast<uint32_t>(packed));
  Put32(out, static_cast<uint32_t>(size));
  Put16(out, static_cast<unsigned>(nameSize));
  Put16(out, 0);       // extra field
}

}  // namespace

std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out;
  std::string directory;
  for (const auto& [name, content] : members) {
    // Raw deflate, because the zip headers carry the checksum and sizes themselves.
    const std::string packed = Deflate(content, -15);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    // Taken before the header is appended: the directory entry must point at the header's first
    // byte, 0 for the first member.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    Put32(out, 0x04034b50);
    PutCommon(out, crc, packed.size(), content.size(), name.size());
    out += name;
    out += packed;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by
    PutCommon(directory, crc, packed.size(), content.size(), name.size());
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  const uint32_t directoryAt = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // Members on this disk, then in total: equal, as there is one disk.
  Put16(out, static_cast<unsigned>(members.size()));
  Put16(out, static_cast<unsigned>(members.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directoryAt);
  Put16(out, 0);
  return out;
}

}  // namespace zvtest
