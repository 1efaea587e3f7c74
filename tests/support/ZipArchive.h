// Compressed data made in memory, for tests and benchmarks that read files
// from inside a zip archive or a gzip stream (no gtest here: the benchmarks
// use it too).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zvtest {

// data deflated: raw with windowBits -15, in gzip form with 31.
std::string Deflate(const std::string& data, int windowBits);

// The bytes of a zip archive holding the members (name, content), each
// deflated.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace zvtest
