#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zvtest {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "zvtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string FixturePath(const std::string& relative) {
  return std::string(ZV_TEST_DATA_DIR) + "/" + relative;
}

std::string SharedDataPath(const std::string& relative) {
  std::string p = std::string(ZV_SHARED_DATA_DIR) + "/" + relative;
  std::error_code ec;
  return fs::exists(p, ec) ? p : std::string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace zvtest
