/*
 * Gives tests what they need from the machine: scratch folders, fixture paths, shell commands,
 * loopback sockets, device files and the words that start a target program. The helpers are free
 * functions that build on one another: both socket helpers go through BindLoopback, and the
 * configuration writers go through WriteWholeFile. No state is kept between calls; a TempDir owns
 * its folder, while a descriptor handed out belongs to the caller, who closes it.
 */
#include "support/TestSupport.h"

#include "support/ZipArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zvtest {

TempDir::TempDir() {
  // mkdtemp writes the final name over the X's in place, hence the writable local string.
  std::string tmpl = (fs::temp_directory_path() / "zvtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error_code remove_all reports failure instead of throwing, which inside a destructor
  // would end the whole test program.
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

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) output.append(buf, n);
  // pclose waits for the shell, so output is complete by now; exit 3 gives 3, a shell ended by a
  // signal gives -1.
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string IgcParserModules() {
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("ZV_NODE_MODULES")) candidates.push_back(env);
  candidates.push_back(std::string(ZV_BUILD_DIR) + "/npm/node_modules");
  candidates.push_back(std::string(ZV_BUILD_DIR) + "/../npm/node_modules");
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (c.empty() || !fs::exists(c + "/igc-parser/package.json", ec)) continue;
    // Node is looked for once a package folder is found; without it the search stops, since
    // another folder would not help.
    std::string out;
    return RunCommand("command -v node", out) == 0 ? c : std::string();
  }
  return {};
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

namespace {

int BindLoopback(int* port) {
  // Close-on-exec keeps the socket out of programs the test starts, which could otherwise hold the
  // port open after the test closed it.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port is still 0 here, so the kernel picks a free one; getsockname then reads it back into
  // addr.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

int ListenOnLoopback(int backlog, int* port) {
  const int fd = BindLoopback(port);
  if (fd >= 0 && listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ClosedLoopbackPort() {
  // Bound but never listened on, then released; stays 0 when binding fails.
  int port = 0;
  const int fd = BindLoopback(&port);
  if (fd >= 0) close(fd);
  return port;
}

int GenericDeviceOnLoopback(const std::string& data) {
  int port = 0;
  // Listening comes before the file is written, because the file needs the port and a connection
  // can then queue before accept.
  const int server = ListenOnLoopback(1, &port);
  if (server < 0) return -1;
  WriteWholeFile(data + "/_Configuration/DEFAULT_DEVICE.dvc",
                 "DeviceA=\"Generic\"\r\nPort1Name=\"TCPClient\"\r\nIpAddress1=\"127.0.0.1\"\r\nIpPort1=" +
                     std::to_string(port) + "\r\n");
  return server;
}

void MarkInformationSeen(const std::string& data) {
  // Only the first four bytes of the credits file go into the note.
  WriteWholeFile(data + "/_Configuration/LASTINFO.TXT",
                 ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/CREDITS.TXT").substr(0, 4));
}

std::string Gzip(const std::string& data) { return Deflate(data, 15 + 16); }

std::vector<std::string> TargetCommand(const std::string& program) {
  std::vector<std::string> words;
  // ZV_TARGET_EMULATOR: the emulator's words separated by '|'.
  const std::string emulator = ZV_TARGET_EMULATOR;
  size_t start = 0;
  while (start < emulator.size()) {
    // After the last word find gives npos, cut to the size, so start passes the end and the loop
    // stops; "a||b" yields a and b.
    const size_t end = std::min(emulator.find('|', start), emulator.size());
    if (end > start) words.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  words.push_back(program);
  return words;
}

std::string TargetCommandLine(const std::string& program) {
  std::string line;
  for (const std::string& w : TargetCommand(program)) line += (line.empty() ? "'" : " '") + w + "'";
  return line;
}

bool UnderEmulation() { return std::string(ZV_TARGET_EMULATOR).size() > 0; }

}  // namespace zvtest
