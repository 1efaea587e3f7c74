// The start hook that the e-reader's start-up calls (shipped as
// /opt/ZEVARO/start-hook.sh) in a root of the test's own: the program and
// the reboot are stand-ins that write what they were asked into a record,
// the reboot's found first on PATH, so nothing of this machine is started.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class StartHook : public ::testing::Test {
protected:
  void SetUp() override {
    opt_ = tmp_.file("opt/ZEVARO");
    bin_ = tmp_.file("bin");
    data_ = tmp_.file("mnt/onboard/ZEVARO");
    record_ = tmp_.file("record");
    marker_ = data_ + "/kobo/start_nickel";
    fs::create_directories(opt_);
    fs::create_directories(bin_);
    fs::copy_file(std::string(ZV_TEST_DATA_DIR) + "/../../scripts/ereader-start-hook.sh", opt_ + "/start-hook.sh");
    fs::permissions(opt_ + "/start-hook.sh", fs::perms::owner_all);
    Stub(bin_ + "/reboot", "echo reboot >>\"$ZV_RECORD\"");
  }
  static void Stub(const std::string& path, const std::string& body) {
    zvtest::WriteWholeFile(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  // The program, ending with this status.
  void Program(int status) {
    Stub(opt_ + "/zevaro", "echo \"zevaro $ZEVARO_DATA\" >>\"$ZV_RECORD\"\nexit " + std::to_string(status));
  }
  // The hook as the start-up runs it; its answer once it and everything it
  // started have ended (they hold the pipe's fd 3 until then).
  int Run() {
    EXPECT_EQ(access((bin_ + "/reboot").c_str(), X_OK), 0) << "no stand-in for the reboot";
    if (access((bin_ + "/reboot").c_str(), X_OK) != 0) return -1;
    const std::string command = "ZEVARO_DATA='" + data_ + "/' ZV_RECORD='" + record_ + "' PATH='" + bin_ +
                                ":/usr/bin:/bin' '" + opt_ + "/start-hook.sh' 3>&1 >/dev/null 2>&1; echo $?";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string out;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out.empty() ? -1 : std::stoi(out);
  }
  std::string Record() {
    const std::string r = fs::exists(record_) ? zvtest::ReadWholeFile(record_) : "";
    fs::remove(record_);
    return r;
  }

  zvtest::TempDir tmp_;
  std::string opt_, bin_, data_, record_, marker_;
};

// The program left the marker and rebooted: the reading software starts,
// once; the marker is gone, so the next start is the program's.
TEST_F(StartHook, TheMarkerLetsTheReadingSoftwareStartOnce) {
  Program(111);
  fs::create_directories(data_ + "/kobo");
  zvtest::WriteWholeFile(marker_, "");
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(fs::exists(marker_));
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Record(), "zevaro " + data_ + "/\n");
}

// No marker: the program runs instead of the reading software. Its own ends
// (it reboots or powers off itself) leave all as it is; a crash hands the
// device to the reading software through the marker and a reboot.
TEST_F(StartHook, WithoutTheMarkerTheProgramRunsAndACrashRebootsToReading) {
  struct Case {
    int status;
    bool handedBack;
    const char* what;
  };
  const Case cases[] = {
      {111, false, "the end of a flight"},
      {222, false, "an exit on the start screen"},
      {0, false, "the PowerOff program's power-off"},
      {1, true, "the PowerOff program's power-off failed"},
      {134, true, "an abort"},
  };
  for (const Case& c : cases) {
    Program(c.status);
    fs::remove_all(data_);
    EXPECT_EQ(Run(), 0) << c.what;
    EXPECT_EQ(Record(), "zevaro " + data_ + "/\n" + (c.handedBack ? "reboot\n" : "")) << c.what;
    EXPECT_EQ(fs::exists(marker_), c.handedBack) << c.what;
  }
}

TEST_F(StartHook, WithoutTheProgramTheReadingSoftwareStarts) {
  EXPECT_EQ(Run(), 1);
  Program(111);
  fs::permissions(opt_ + "/zevaro", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Record(), "");
}

}  // namespace
