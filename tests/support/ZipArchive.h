// A zip archive made in memory, for tests and benchmarks that read files
// from inside one (no gtest here: the benchmarks use it too).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zvtest {

// The bytes of a zip archive holding the members (name, content), each
// deflated.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace zvtest
