// Helpers shared by the tests: temporary folders and where fixtures live.
#pragma once

#include <string>
#include <vector>

namespace zvtest {

// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

private:
  std::string path_;
};

// A fixture of the project's own tests/data folder.
std::string FixturePath(const std::string& relative);

// A file of the shared real-data folder, or "" when that folder is absent
// (tests that need it then skip).
std::string SharedDataPath(const std::string& relative);

// Runs a shell command; its exit status (-1 when it did not run or end
// normally), and its standard output and error in output.
int RunCommand(const std::string& command, std::string& output);
// The node modules folder where the test command installed the npm package
// igc-parser (the independent IGC reader); "" when it or node is absent.
std::string IgcParserModules();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);

// A TCP socket listening on 127.0.0.1 at a free port (written to *port):
// its descriptor, or -1.
int ListenOnLoopback(int backlog, int* port);
// A port of 127.0.0.1 where nothing listens: connecting is refused.
int ClosedLoopbackPort();
// A server listening on 127.0.0.1 and the data folder's device file making
// device A a generic instrument that connects to it (the program's first
// port then stays on this machine): the server's descriptor, or -1.
int GenericDeviceOnLoopback(const std::string& data);
// The data folder's note that this version's information page was seen,
// so that Fly goes straight on.
void MarkInformationSeen(const std::string& data);

// data in gzip form.
std::string Gzip(const std::string& data);

// The words that run a program of the build's target: the program alone, or
// behind the emulator when the build is for another machine (the armhf
// build's tests run under qemu-user, and so must the programs they start).
std::vector<std::string> TargetCommand(const std::string& program);
// The same as one shell command line, for popen and system.
std::string TargetCommandLine(const std::string& program);
// True when the build's programs run under an emulator: a test that paces on
// the wall clock takes that into account.
bool UnderEmulation();

}  // namespace zvtest

// Skips the current test when a shared data file is absent.
#define ZV_REQUIRE_SHARED_DATA(var, relative)                                  \
  const std::string var = ::zvtest::SharedDataPath(relative);                  \
  if (var.empty()) GTEST_SKIP() << "shared data absent: " << (relative)
