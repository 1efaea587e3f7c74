// CPU governor, CPU load and description, and display rotation over sysfs and
// procfs files under a test root.
#include "platform/event/EventQueue.h"
#include "platform/os/CpuLock.h"
#include "platform/os/CpuSet.h"
#include "platform/os/Rotate.h"
#include "platform/os/SystemInfo.h"
#include "platform/os/SystemRoot.h"
#include "platform/PlatformTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using zvtest::ReadWholeFile;
using zvtest::TempDir;
using zvtest::WriteWholeFile;

// Moves the process-wide system root for one scope. The destructor does not bring back an earlier
// root, so these objects must not be nested. Tests declare it after the directory it points at:
// destruction runs in reverse, and the root is reset before the directory goes.
class RootAt {
public:
  explicit RootAt(const std::string& root) { zv::SetSystemRoot(root); }
  ~RootAt() { zv::SetSystemRoot(""); }
};

// A temporary root holding one attribute file.
class SysRoot {
public:
  // The path starts with a slash and is joined as plain text; the path operator / would drop the
  // temporary directory in favour of an absolute right-hand side.
  SysRoot(const std::string& path, const std::string& content) : file_(dir_.path() + path) {
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
    WriteWholeFile(file_, content);
  }
  const std::string& file() const { return file_; }
  std::string Read() const { return ReadWholeFile(file_); }
  void Write(const std::string& content) const { WriteWholeFile(file_, content); }
  const std::string& root() const { return dir_.path(); }

private:
  // Must stay above file_: members are initialised in this order, and the initialiser of file_
  // reads dir_.path().
  TempDir dir_;
  std::string file_;
};

constexpr const char* kGovernor = "/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor";

TEST(CpuGovernor, NestedHoldersWriteOnceAtEachEnd) {
  SysRoot sys(kGovernor, "powersave");
  RootAt root(sys.root());
  EXPECT_TRUE(LockCPU());
  EXPECT_EQ(sys.Read(), "performance");
  // Any write by the inner pair would replace this text. The count goes 1, 2, 1, 0, and only the
  // steps from 0 to 1 and from 1 to 0 may touch the file and return true.
  sys.Write("marker");
  EXPECT_FALSE(LockCPU());
  EXPECT_FALSE(UnlockCPU());
  EXPECT_EQ(sys.Read(), "marker");
  EXPECT_TRUE(UnlockCPU());
  EXPECT_EQ(sys.Read(), "powersave");
  // An unbalanced release changes nothing.
  EXPECT_FALSE(UnlockCPU());
  EXPECT_EQ(GetCPULockCount(), 0);
}

TEST(CpuGovernor, ThreadsCrossingZeroTogetherLeaveTheGovernorMatchingTheCount) {
  SysRoot sys(kGovernor, "powersave");
  RootAt root(sys.root());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      // Each pair can take the shared count from 0 to 1 and back, so the threads keep competing
      // over which governor value is written last.
      for (int i = 0; i < 200; ++i) {
        LockCPU();
        UnlockCPU();
      }
    });
  // Held across the joins: the workers' pairs cancel out, which leaves a count of exactly 1 and
  // makes "performance" the only right content.
  LockCPU();
  for (auto& t : threads) t.join();
  // Only the leading letters are compared. "powersave" has 9 and "performance" 11, so a tail left
  // by a shorter write over a longer one does not fail the test.
  EXPECT_EQ(sys.Read().substr(0, 11), "performance");
  UnlockCPU();
  EXPECT_EQ(sys.Read().substr(0, 9), "powersave");
}

TEST(SystemRoot, RealSystemFilesAreNotWrittenOffTheEReader) {
  TempDir data;
  setenv("ZEVARO_DATA", data.path().c_str(), 1);
  // With neither the variable nor a test root in place, the paths below name the machine's own
  // files. Both writes must then report false, and the log must name the refused path.
  unsetenv("ZEVARO_SYSROOT");
  zv::SetSystemRoot("");
  EXPECT_FALSE(zv::WriteSystemFile("/sys/class/graphics/fb0/rotate", "1"));
  EXPECT_FALSE(Display::Rotate(DisplayOrientation_t::LANDSCAPE));
  const std::string log = ReadWholeFile(data.file("RUNTIME.log"));
  unsetenv("ZEVARO_DATA");
  EXPECT_NE(log.find("system file not written off the e-reader: /sys/class/graphics/fb0/rotate"), std::string::npos)
      << log;
}

TEST(SystemRoot, EnvironmentVariablePointsTheRootElsewhere) {
  SysRoot sys("/proc/version", "Linux test");
  setenv("ZEVARO_SYSROOT", sys.root().c_str(), 1);
  char buffer[32];
  const bool ok = zv::ReadSystemFile("/proc/version", buffer, sizeof(buffer));
  // Removed before the ASSERT, which returns from the test on failure and would leave the variable
  // set for later tests.
  unsetenv("ZEVARO_SYSROOT");
  ASSERT_TRUE(ok);
  EXPECT_STREQ(buffer, "Linux test");
}

TEST(CpuLoad, SampledAtMostOnceASecondInFloatingPoint) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  SysRoot sys("/proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 1 2 3 4\n");
  RootAt root(sys.root());
  GetCpuLoad_Singleton load;
  EXPECT_EQ(load.Summary(), -1);  // no second sample yet
  sys.Write("cpu  200 0 200 900 0 0 0 0 0 0\n");
  clock.AdvanceMS(999);
  EXPECT_EQ(load.Summary(), -1);  // within the second: not read again
  clock.AdvanceMS(1);
  // Since the first sample the first and third fields rose by 100 each and the fourth, idle time,
  // by 100. 200 / 300 is 66.67 percent, which rounds to 67; whole-number division would give 66.
  EXPECT_EQ(load.Summary(), 67);  // 200 busy of 300 ticks
  sys.Write("cpu  200 0 200 1200 0 0 0 0 0 0\n");
  clock.AdvanceMS(500);
  EXPECT_EQ(load.Summary(), 67);
  clock.AdvanceMS(500);
  // A full second after the last reading the file is read again. Only idle time grew, by 300, so
  // the load is 0 of 300 ticks.
  EXPECT_EQ(load.Summary(), 0);
}

TEST(CpuLoad, UnreadableOrShortStatGivesMinusOne) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  SysRoot sys("/proc/stat", "cpu 1 2\n");
  RootAt root(sys.root());
  GetCpuLoad_Singleton load;
  EXPECT_EQ(load.Summary(), -1);
  sys.Write("cpu  100 0 100 800\n");
  load.Restart();
  std::filesystem::remove(sys.file());
  // A whole second passes, so the once-a-second limit cannot be the reason for the -1.
  clock.AdvanceMS(1000);
  EXPECT_EQ(load.Summary(), -1);
}

TEST(CpuList, ParsesNumbersRangesAndStrides) {
  struct Case {
    const char* text;
    int result;
    std::vector<int> cpus;
  };
  const Case cases[] = {
      {"0", 0, {0}},
      {"0-3\n", 0, {0, 1, 2, 3}},
      {"0,2,4-6", 0, {0, 2, 4, 5, 6}},
      {"0-10:3", 0, {0, 3, 6, 9}},
      {"30-40", 0, {30, 31}},  // CPUs beyond a 32-bit set are ignored (a 64-bit one takes them)
      {"0-4:0", 1, {}},     // a stride of 0 is malformed, not endless
      {"3-1", 1, {}},
      {"1,,2", 1, {}},
      {"1,", 1, {}},
      {"a", 1, {}},
      {"1-", 1, {}},
  };
  size_t setsize = 0, nbits = 0;
  // Room for 8 CPUs is rounded up to one whole long. nbits is expected to be 32 even where that
  // long has 64 bits, so the loop below takes its bound from setsize.
  cpu_set_t* set = cpuset_alloc(8, &setsize, &nbits);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(nbits, 32u);
  // The set is whole longs: 32 CPUs on a 32-bit target, 64 on a 64-bit one.
  ASSERT_EQ(setsize, sizeof(long));
  const int bits = static_cast<int>(setsize * 8);
  // All cases share one set, so the exact comparison also shows that parsing clears old bits:
  // "0,2,4-6" must not keep the 1 and 3 of "0-3" before it. After a malformed text only the result
  // is checked, not the set.
  for (const Case& c : cases) {
    EXPECT_EQ(cpulist_parse(c.text, set, setsize), c.result) << c.text;
    if (c.result != 0) continue;
    std::vector<int> cpus;
    for (int cpu = 0; cpu < bits; ++cpu)
      if (CPU_ISSET_S(cpu, setsize, set)) cpus.push_back(cpu);
    std::vector<int> want = c.cpus;
    if (bits > 32 && std::string(c.text) == "30-40") want = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    EXPECT_EQ(cpus, want) << c.text;
  }
  cpuset_free(set);
  EXPECT_GT(get_max_number_of_cpus(), 0);
}

TEST(SystemDescription, ReadsTheProcessorFromCpuinfo) {
  RootAt root(zvtest::FixturePath("platform/sysroot-x86"));
  // lscpu_init reads under the current root and fills the global SystemInfo that the accessors
  // below answer from, so the root has to be set first.
  lscpu_init();
  EXPECT_EQ(HaveSystemInfo, 1);
  EXPECT_STREQ(SystemInfo_Vendor(), "GenuineIntel");
  EXPECT_NE(SystemInfo_Architecture(), nullptr);
  EXPECT_EQ(SystemInfo_Cpus(), 2);
  EXPECT_EQ(SystemInfo_Mhz(), 2400u);  // the last processor block wins
  EXPECT_EQ(SystemInfo_Bogomips(), 4790u);
  EXPECT_EQ(SystemInfo.family, "6");
  EXPECT_EQ(SystemInfo.model, "58");
  EXPECT_EQ(SystemInfo.virtflag, "vmx");
  EXPECT_EQ(SystemInfo.mode, 6);
  EXPECT_EQ(SystemInfo.online, (std::vector<int>{0, 1}));
  EXPECT_EQ(SystemInfo.hyper, 0);
}

TEST(SystemDescription, CapitalisedBogomipsWithoutClockLeavesNoSystemInfo) {
  RootAt root(zvtest::FixturePath("platform/sysroot-arm"));
  lscpu_init();
  EXPECT_EQ(HaveSystemInfo, 0);
  EXPECT_EQ(SystemInfo_Vendor(), nullptr);
  EXPECT_EQ(SystemInfo_Cpus(), 1);
}

TEST(SystemDescription, MissingCpuinfoLeavesItEmpty) {
  TempDir empty;
  RootAt root(empty.path());
  // An earlier call in the same process may have filled the global description; this one has to
  // clear it, not just fail to add to it.
  lscpu_init();
  EXPECT_EQ(HaveSystemInfo, 0);
  EXPECT_EQ(SystemInfo_Architecture(), nullptr);
}

// A damaged highest processor number is no count: the online list is then
// read against the count the kernel answers.
TEST(SystemDescription, ADamagedKernelMaxIsNotTrusted) {
  // Four ways to be damaged: the largest int, where adding one to get a count would overflow; a
  // number too big for 32 bits; a negative one; and no number at all.
  for (const char* bad : {"2147483647\n", "99999999999\n", "-5\n", "x\n"}) {
    SCOPED_TRACE(bad);
    SysRoot root("/sys/devices/system/cpu/kernel_max", bad);
    WriteWholeFile(root.root() + "/sys/devices/system/cpu/online", "0-1\n");
    std::filesystem::create_directories(root.root() + "/proc");
    WriteWholeFile(root.root() + "/proc/cpuinfo", "processor\t: 0\n");
    RootAt at(root.root());
    lscpu_init();
    EXPECT_EQ(SystemInfo.online, (std::vector<int>{0, 1}));
  }
}

TEST(SystemSpace, FreeMemoryAndSpaceAreKnownHereAndFailureIsAllBits) {
  TempDir dir;
  // The amounts differ from machine to machine, so the test can only rule out the failure value.
  EXPECT_NE(CheckFreeRam(), 0xFFFFFFFFu);
  EXPECT_NE(FindFreeSpace(dir.path().c_str()), 0xFFFFFFFFu);
  EXPECT_EQ(FindFreeSpace(dir.file("missing/dir").c_str()), 0xFFFFFFFFu);
}

constexpr const char* kRotate = "/sys/class/graphics/fb0/rotate";

TEST(DisplayRotation, OrientationsWriteTheFramebufferValue) {
  SysRoot sys(kRotate, "3");
  RootAt root(sys.root());
  const std::pair<DisplayOrientation_t, const char*> cases[] = {
      {DisplayOrientation_t::LANDSCAPE, "0"},         {DisplayOrientation_t::REVERSE_PORTRAIT, "1"},
      {DisplayOrientation_t::REVERSE_LANDSCAPE, "2"}, {DisplayOrientation_t::DEFAULT, "3"},
      {DisplayOrientation_t::PORTRAIT, "3"},
  };
  for (const auto& [o, value] : cases) {
    EXPECT_TRUE(Display::Rotate(o));
    EXPECT_EQ(sys.Read(), value);
  }
}

TEST(DisplayRotation, RotateScreenTurnsFromTheCurrentRotation) {
  struct Case {
    const char* current;
    short angle;
    const char* written;
  };
  // The new value is the current one plus the number of whole quarter turns, modulo 4: 3 + 90
  // degrees wraps to 0, and 2 + 180 degrees gives 4, again 0. An angle of 45 holds no whole
  // quarter, so 0 stays 0.
  const Case cases[] = {
      {"2", 90, "3"},  // reverse landscape + 90: portrait
      {"2", 0, "2"},   // written back unchanged
      {"3", 90, "0"}, {"0", 90, "1"}, {"1", 90, "2"},
      {"3", 180, "1"}, {"0", 180, "2"}, {"1", 180, "3"}, {"2", 180, "0"},
      {"0", 45, "0"},
  };
  for (const Case& c : cases) {
    SysRoot sys(kRotate, c.current);
    RootAt root(sys.root());
    EXPECT_TRUE(RotateScreen(c.angle)) << c.current << " " << c.angle;
    EXPECT_EQ(sys.Read(), c.written) << c.current << " " << c.angle;
  }
}

TEST(DisplayRotation, RotateScreenTurnsThePointerAndTellsTheWindow) {
  // Declared before the queue so that the device variables are in place when the queue is
  // constructed.
  zvtest::InputDevicesAt devices;
  EventQueue queue;
  event_queue = &queue;
  // Static, so the lambda can count without a capture.
  static int resized = 0;
  SetScreenRotatedHandler([] { ++resized; });
  SysRoot sys(kRotate, "0");
  RootAt root(sys.root());
  EXPECT_TRUE(RotateScreen(180));
  // From 0 a half turn leads to 2: both axes are inverted but not exchanged.
  const RotatePointer& r = queue.GetInputQueue().GetMergeMouse().GetRotation();
  EXPECT_FALSE(r.swap);
  EXPECT_TRUE(r.invert_x);
  EXPECT_TRUE(r.invert_y);
  EXPECT_EQ(resized, 1);
  SetScreenRotatedHandler(nullptr);
  // The queue is a local object; the global pointer would dangle once the test returns.
  event_queue = nullptr;
}

TEST(DisplayRotation, AFailedRotationIsLogged) {
  TempDir data;
  setenv("ZEVARO_DATA", data.path().c_str(), 1);
  TempDir emptyRoot;  // no framebuffer attribute at all
  RootAt root(emptyRoot.path());
  EXPECT_FALSE(RotateScreen(90));
  const std::string log = ReadWholeFile(data.file("RUNTIME.log"));
  unsetenv("ZEVARO_DATA");
  EXPECT_NE(log.find("Display rotation failed\r\n"), std::string::npos) << log;
}

}  // namespace

#include "platform/event/ScreenGlobalInit.h"

namespace {

TEST(ScreenGlobalInit, MakesTheQueueAndSetsTheDefaultRotation) {
  zvtest::InputDevicesAt devices;
  // Starts at 0, so the 3 read later can only come from the constructor.
  SysRoot sys(kRotate, "0");
  RootAt root(sys.root());
  {
    ScreenGlobalInit screen;
    // An ASSERT, because the pointer is dereferenced below.
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(sys.Read(), "3");
    const RotatePointer& r = event_queue->GetInputQueue().GetMergeMouse().GetRotation();
    // Rotation 3 is a quarter turn, so the axes are exchanged and just one is inverted, unlike the
    // half turn in the test above.
    EXPECT_TRUE(r.swap);
    EXPECT_TRUE(r.invert_x);
    EXPECT_FALSE(r.invert_y);
  }
  // The inner scope has ended, so this checks that the destructor cleared the global pointer.
  EXPECT_EQ(event_queue, nullptr);
}

}  // namespace
