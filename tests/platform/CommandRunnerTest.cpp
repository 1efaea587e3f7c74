/*
 * Runs real child processes through SystemCommandRunner, then checks the free functions Run and
 * Start, which pass commands to the runner set by SetCommandRunner. With a null runner and off an
 * e-reader, commands are only logged. RefusingCommandRunner also tells a callback, and
 * RecordingCommandRunner keeps the command lines and answers scripted statuses. The tests that
 * read RUNTIME.log first point ZEVARO_DATA at a temporary directory.
 */
#include "platform/os/CommandRunner.h"

#include "platform/event/EventQueue.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Process.h"
#include "platform/PlatformTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using zvtest::TempDir;

// Points ZEVARO_DATA at a directory for one scope. The destructor removes the variable and does
// not put back an earlier value, so two of these must not nest.
class DataRootAt {
public:
  explicit DataRootAt(const std::string& path) { setenv("ZEVARO_DATA", path.c_str(), 1); }
  ~DataRootAt() { unsetenv("ZEVARO_DATA"); }
};

TEST(SystemCommandRunner, RunIsTrueOnlyForANormalExitWithStatusZero) {
  struct Case {
    const char* name;
    std::vector<const char*> argv;
    bool expected;
  };
  // Each argv ends in nullptr because Run gets only the pointer and no length. The killed shell
  // has no exit status at all, and a bare "sh" fails because the program is taken as a path.
  const Case cases[] = {
      {"status 0", {"/bin/sh", "-c", "exit 0", nullptr}, true},
      {"status 3", {"/bin/sh", "-c", "exit 3", nullptr}, false},
      {"killed", {"/bin/sh", "-c", "kill -KILL $$", nullptr}, false},
      {"missing program", {"/nonexistent/program", nullptr}, false},
      {"no path search", {"sh", "-c", "exit 0", nullptr}, false},
  };
  zv::SystemCommandRunner runner;
  for (const Case& c : cases) EXPECT_EQ(runner.Run(c.argv.data()), c.expected) << c.name;
}

TEST(SystemCommandRunner, CommandsDoNotInheritTheLoopsBlockedSignals) {
  // Stands before the queue, since constructing an EventQueue opens the input devices.
  zvtest::InputDevicesAt devices;
  EventQueue queue;  // blocks SIGINT and SIGTERM in this thread
  zv::SystemCommandRunner runner;
  // With SIGTERM still blocked in the child, the signal would stay pending, the shell would reach
  // exit 0 and Run would return true.
  const char* argv[] = {"/bin/sh", "-c", "kill -TERM $$; exit 0", nullptr};
  EXPECT_FALSE(runner.Run(argv));
}

TEST(SystemCommandRunner, StartDetachesTheCommand) {
  TempDir dir;
  const std::string marker = dir.file("started");
  const std::string script = "touch " + marker;
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  zv::SystemCommandRunner runner;
  // A true result does not show that the script has run yet, so the marker file is awaited as
  // well.
  EXPECT_TRUE(runner.Start(argv));
  // The grandchild runs on its own; the limit only keeps a fault from hanging.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!File::Exists(marker.c_str()) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(File::Exists(marker.c_str()));
}

// In both builds: the e-reader build, run here (under an emulator), is not
// on an e-reader, so no device command can reach this machine.
TEST(CommandRunner, OffTheEReaderAPowerOffIsLoggedNotRun) {
  TempDir dir;
  DataRootAt data(dir.path());
  zv::SetCommandRunner(nullptr);
  const std::string marker = dir.file("ran");
  const char* poweroff[] = {"/sbin/poweroff", nullptr};
  // Unlike a power-off, touch leaves a file behind, so a command that did run would be noticed.
  const char* touch[] = {"/usr/bin/touch", marker.c_str(), nullptr};
  EXPECT_FALSE(::Run(poweroff));
  EXPECT_FALSE(::Start(touch));
  EXPECT_FALSE(File::ExistsAny(marker.c_str()));
  const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
  EXPECT_NE(log.find("command not run: /sbin/poweroff\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("command not started: /usr/bin/touch " + marker + "\r\n"), std::string::npos) << log;
}

// At namespace scope because the callback is a plain function without a context argument; a test
// using it must clear the list first.
std::vector<std::string> told;
void Told(const char* text, const char* data) { told.push_back(std::string(text) + " " + data); }

TEST(CommandRunner, ARefusedCommandIsToldToThePilotOncePerProgram) {
  TempDir dir;
  DataRootAt data(dir.path());
  told.clear();
  zv::RefusingCommandRunner runner(Told);
  const char* reboot[] = {"/sbin/reboot", nullptr};
  const char* insmod1[] = {"/sbin/insmod", "/drivers/current/wifi/sdio_wifi_pwr.ko", nullptr};
  const char* insmod2[] = {"/sbin/insmod", "/drivers/current/wifi/dhd.ko", nullptr};
  const char* poweroff[] = {"/opt/ZEVARO/bin/PowerOff", nullptr};
  EXPECT_FALSE(runner.Run(insmod1));
  // Differs from the first insmod only in its module, and adds no second message: the program
  // counts, not its arguments.
  EXPECT_FALSE(runner.Run(insmod2));
  EXPECT_FALSE(runner.Start(reboot));
  EXPECT_FALSE(runner.Exec(poweroff));
  EXPECT_EQ(told, (std::vector<std::string>{"Not on a known e-reader, not run: insmod",
                                            "Not on a known e-reader, not run: reboot",
                                            "Not on a known e-reader, not run: PowerOff"}));
  const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
  EXPECT_NE(log.find("command not executed: /opt/ZEVARO/bin/PowerOff\r\n"), std::string::npos) << log;
}

TEST(RecordingCommandRunner, RecordsCommandLinesAndAnswersScriptedStatus) {
  zv::RecordingCommandRunner recorder;
  zv::SetCommandRunner(&recorder);
  // A status can be scripted for a program with whatever arguments, or for one command line:
  // "/sbin/rmmod dhd" answers 2, so false, while rmmod of another module still succeeds.
  recorder.SetExitStatus("/sbin/insmod", 1);
  recorder.SetExitStatus("/sbin/rmmod dhd", 2);
  const char* insmod[] = {"/sbin/insmod", "/drivers/current/usb/gadget/g_serial.ko", nullptr};
  const char* rmmod_dhd[] = {"/sbin/rmmod", "dhd", nullptr};
  const char* rmmod_other[] = {"/sbin/rmmod", "sdio_wifi_pwr", nullptr};
  const char* dhcp[] = {"/sbin/udhcpc", "-i", "eth0", nullptr};
  EXPECT_FALSE(::Run(insmod));
  EXPECT_FALSE(::Run(rmmod_dhd));
  EXPECT_TRUE(::Run(rmmod_other));
  EXPECT_TRUE(::Start(dhcp));
  // The recorder is a local object, so it is uninstalled before the checks, where a failed ASSERT
  // would leave the test early.
  zv::SetCommandRunner(nullptr);
  EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"/sbin/insmod /drivers/current/usb/gadget/g_serial.ko",
                                                         "/sbin/rmmod dhd", "/sbin/rmmod sdio_wifi_pwr",
                                                         "/sbin/udhcpc -i eth0"}));
  // An ASSERT, because the indexes 2 and 3 below need all four entries.
  ASSERT_EQ(recorder.commands().size(), 4u);
  EXPECT_FALSE(recorder.commands()[2].detached);
  EXPECT_TRUE(recorder.commands()[3].detached);
}

}  // namespace
