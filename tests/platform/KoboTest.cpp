// The e-reader's functions off the e-reader: every command is checked in the
// recording runner, every system file lives under a system root of the
// test's own and the hand-over marker in a user data folder of its own, so
// nothing runs or is written elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lib/FileSource.h"
#include "lib/LineReader.h"
#include "platform/Kobo.h"
#include "platform/KoboPower.h"
#include "platform/os/CommandRunner.h"
#include "platform/os/SystemRoot.h"
#include "platform/screen/Bitmap.h"
#include "platform/screen/FramebufferDevice.h"
#include "platform/screen/TextRecord.h"
#include "lib/Clock.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// An environment variable set (or unset) for the life of the object.
class EnvSetting {
public:
  // The old value is copied into a string before setenv runs, since the pointer from getenv may go
  // stale with the next change of the environment. The name is kept as a bare pointer, so it must
  // outlive the object; the callers pass literals.
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Scopes nest: a test's own setting of INTERFACE is undone before the fixture's setting of the
  // same name, so each destructor puts back what its constructor found.
  ~EnvSetting() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  const char* name_;
  // Empty if the variable was not set at all. That differs from a variable set to an empty text,
  // which is restored as such.
  std::optional<std::string> old_;
};

// A manual clock that counts the waits and can make the gadget's device
// appear under the root after a number of them.
class GadgetClock : public zv::ManualClock {
public:
  // The file appears at the end of wait number appearAfter, so a check made after that wait finds
  // it. The test is for equality, so the count must be set back to 0 before another case.
  void SleepUS(uint64_t us) override {
    ManualClock::SleepUS(us);
    ++waits;
    if (appearAfter > 0 && waits == appearAfter) {
      fs::create_directories(fs::path(device).parent_path());
      zvtest::WriteWholeFile(device, "");
    }
  }
  int waits = 0;
  int appearAfter = 0;  // 0: never
  // The path with the test's root already in front, as SetUp fills it in.
  std::string device;
};

// Root, command runner and clock are process-wide pointers or settings, put in place by SetUp and
// taken away by TearDown. The runner and the clock are members, so they are built before SetUp and
// destroyed after TearDown, and the program never holds a pointer to a dead object.
class Kobo : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = dir_.file("root");
    fs::create_directories(root_);
    zv::SetSystemRoot(root_);
    zv::SetCommandRunner(&runner_);
    zv::SetClockSource(&clock_);
    clock_.device = root_ + "/dev/ttyGS0";
    // The data folder is named but not created: the hand-over test checks that the program makes
    // it itself.
    setenv("ZEVARO_DATA", (dir_.file("data") + "/").c_str(), 1);
  }
  void TearDown() override {
    zv::SetClockSource(nullptr);
    zv::SetCommandRunner(nullptr);
    zv::SetSystemRoot("");
    unsetenv("ZEVARO_DATA");
  }
  // The path is appended to the root as it stands, so it must begin with a slash. Parent folders
  // are made as needed.
  void Under(const std::string& path, const std::string& content = "") {
    const std::string file = root_ + path;
    fs::create_directories(fs::path(file).parent_path());
    zvtest::WriteWholeFile(file, content);
  }
  // Taking the lines also empties the runner, so each comparison sees just the commands since the
  // last call, and a bare call throws them away. Exit statuses set before stay in force: the
  // power-off test still counts on its first one after this call.
  Lines Commands() {
    Lines l = runner_.lines();
    runner_.Clear();
    return l;
  }

  zvtest::TempDir dir_;
  std::string root_;
  zv::RecordingCommandRunner runner_;
  GadgetClock clock_;
  // Unset for each test, so that the defaults (eth0 and the modules under /drivers) apply whatever
  // the environment of the test run holds. A test that wants a value declares its own EnvSetting.
  EnvSetting interface_{"INTERFACE", nullptr};
  EnvSetting module_path_{"WIFI_MODULE_PATH", nullptr};
  EnvSetting module_{"WIFI_MODULE", nullptr};
};

// ---- model

TEST_F(Kobo, ModelFromTheSerialNumberOfTheBootDevice) {
  // Detection reads under the system root while Under() writes under root_, so the root must be
  // put back before the table below writes its boot devices.
  zv::SetSystemRoot(zvtest::FixturePath("platform/kobo-touch"));
  EXPECT_EQ(DetectKoboModel(), KoboModel::TOUCH);
  // As the screen asks it.
  InstallKoboModelDetector();
  // The framebuffer gets its model code through the installed detector, which is process-wide and
  // therefore removed again below.
  LinuxFramebuffer fb("/dev/fb0");
  EXPECT_EQ(fb.ModelCode(), static_cast<int>(KoboModel::TOUCH));
  SetKoboModelDetector(nullptr);
  zv::SetSystemRoot(root_);

  // The characters after "SN-" decide: a bare "SN-N905" is enough, "SN-N58" is too short to name a
  // model, and lower case does not match.
  struct Case {
    const char* serial;
    KoboModel model;
  } cases[] = {
      {"SN-N705XXXXXXXXX", KoboModel::MINI},  {"SN-N905", KoboModel::TOUCH},
      {"SN-613A4-0000000", KoboModel::GLO},   {"SN-N437ABCDEFGHI", KoboModel::GLOHD},
      {"SN-N58751234567", KoboModel::TOUCH2}, {"SN-N514FFFFFFFFF", KoboModel::AURA},
      {"SN-N5141", KoboModel::AURA},          {"SN-N999000000000", KoboModel::UNKNOWN},
      {"SN-N58", KoboModel::UNKNOWN},         {"sn-n905000000000", KoboModel::UNKNOWN},
  };
  for (const Case& c : cases) {
    // The serial number is read from byte 512 in a field of 16. "SN-N905" has 7 characters, so 9
    // zero bytes fill the field; with the 512 zeros behind it the device is 1040 bytes long.
    std::string disk(512, '\0');
    std::string serial(c.serial);
    serial.resize(16, '\0');
    Under("/dev/mmcblk0", disk + serial + std::string(512, '\0'));
    EXPECT_EQ(DetectKoboModel(), c.model) << c.serial;
  }
}

TEST_F(Kobo, AnUnreadableBootDeviceIsUnknown) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(DetectKoboModel(), KoboModel::UNKNOWN);
  std::string err = testing::internal::GetCapturedStderr();
  // The system's error text follows the colon and varies, so just the beginning is looked for. A
  // short read has no such text, which is why that message is compared whole.
  EXPECT_NE(err.find("Failed to open " + root_ + "/dev/mmcblk0: "), std::string::npos) << err;

  // Padded to 16 bytes this serial is a TOUCH in the test above. Here the device ends after 519
  // bytes, so the unknown model comes from the short read and not from the text.
  Under("/dev/mmcblk0", std::string(512, '\0') + "SN-N905");  // cut inside the serial
  testing::internal::CaptureStderr();
  EXPECT_EQ(DetectKoboModel(), KoboModel::UNKNOWN);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Short read from " + root_ + "/dev/mmcblk0\n");

  fs::remove(root_ + "/dev/mmcblk0");
  // Opening a folder for reading succeeds and the read then fails, which reaches the third
  // message. The file of the same name has to be removed first.
  fs::create_directories(root_ + "/dev/mmcblk0");  // a folder cannot be read
  testing::internal::CaptureStderr();
  EXPECT_EQ(DetectKoboModel(), KoboModel::UNKNOWN);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to read from " + root_ + "/dev/mmcblk0: "), std::string::npos) << err;
}

TEST_F(Kobo, AModelOutsideTheTableIsKnownByTheDeviceItself) {
  // Each mark alone is found on other machines: a desktop has /proc/cpuinfo,
  // qemu-user shows the machine's own processor, a copied card the folders.
  struct Case {
    // All three marks together make a device. The cases after the first leave out one mark each,
    // and the last has none.
    bool epaper, folders, arm;
    bool device;
  } const cases[] = {
      {true, true, true, true},   {false, true, true, false}, {true, false, true, false},
      {true, true, false, false}, {false, false, false, false},
  };
  testing::internal::CaptureStderr();  // the boot device is missing here
  for (const Case& c : cases) {
    // Start from an empty root, or the folders made for an earlier case would still count in a
    // later one.
    fs::remove_all(root_);
    fs::create_directories(root_);
    Under("/sys/class/graphics/fb0/name", c.epaper ? "mxc_epdc_fb\n" : "simpledrm\n");
    if (c.folders) {
      fs::create_directories(root_ + "/mnt/onboard/.kobo");
      fs::create_directories(root_ + "/usr/local/Kobo");
    }
    Under("/proc/cpuinfo", c.arm ? "processor\t: 0\nmodel name\t: ARMv7 Processor rev 10 (v7l)\n"
                                   "CPU architecture: 7\n"
                                 : "processor\t: 0\nvendor_id\t: GenuineIntel\n");
    EXPECT_EQ(LooksLikeKoboDevice(), c.device) << c.epaper << c.folders << c.arm;
  }
  // A model of the table needs no other mark.
  fs::remove_all(root_);
  fs::create_directories(root_);
  std::string serial = "SN-N905";
  serial.resize(16, '\0');
  Under("/dev/mmcblk0", std::string(512, '\0') + serial);
  EXPECT_TRUE(LooksLikeKoboDevice());
  testing::internal::GetCapturedStderr();
}

// ---- Wi-Fi

TEST_F(Kobo, WifiIsOnWhenTheInterfaceExists) {
  // Since eth0 is the one interface here, "wlan0" shows that the variable is used, and true for an
  // unusable value shows that the default took its place.
  fs::create_directories(root_ + "/sys/class/net/eth0");
  struct Case {
    const char* value;  // null: unset
    bool on;
  } cases[] = {
      {nullptr, true},
      {"wlan0", false},
      {"", true},                        // empty: eth0
      {"abcdefghijklmnop", true},        // 16 characters: eth0
      {"../../../../../..", true},       // a path: eth0
      {"..", true},
      {"eth0/../eth0", true},
  };
  for (const Case& c : cases) {
    EnvSetting iface("INTERFACE", c.value);
    EXPECT_EQ(IsKoboWifiOn(), c.on) << (c.value ? c.value : "(unset)");
  }
  // Fifteen characters are the longest name taken. With eth0 removed, a true result can come from
  // this name alone and not from the default.
  fs::create_directories(root_ + "/sys/class/net/abcdefghijklmno");
  EnvSetting fifteen("INTERFACE", "abcdefghijklmno");
  fs::remove(root_ + "/sys/class/net/eth0");
  EXPECT_TRUE(IsKoboWifiOn());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Kobo, WifiOnWithTheDefaults) {
  const uint64_t start = clock_.NowUS();
  EXPECT_TRUE(KoboWifiOn());
  EXPECT_EQ(Commands(), (Lines{
      "/sbin/insmod /drivers/current/wifi/sdio_wifi_pwr.ko",
      "/sbin/insmod /drivers/current/wifi/dhd.ko",
      "/sbin/ifconfig eth0 up",
      "/sbin/iwconfig eth0 power off",
      "/bin/wlarm_le -i eth0 up",
      "/bin/wpa_supplicant -D wext -i eth0 -c /etc/wpa_supplicant/wpa_supplicant.conf -C /var/run/wpa_supplicant -B",
      "/sbin/udhcpc -S -i eth0 -s /etc/udhcpc.d/default.script -t15 -T10 -A3 -f -q",
  }));
  // The two waits come to four seconds on the manual clock, so the test itself does not sleep.
  // Where they lie between the commands is not checked.
  EXPECT_EQ(clock_.waits, 2);
  EXPECT_EQ(clock_.NowUS() - start, 4000000u);
}

TEST_F(Kobo, WifiOnWithTheEnvironment) {
  EnvSetting iface("INTERFACE", "wlan0");
  EnvSetting path("WIFI_MODULE_PATH", "/mnt/onboard/my dhd.ko;reboot");
  runner_.SetExitStatus("/sbin/insmod", 1);  // failures change nothing
  EXPECT_TRUE(KoboWifiOn());
  const auto& commands = runner_.commands();
  ASSERT_EQ(commands.size(), 7u);
  // The space and the semicolon stay inside one argument: the path is handed over as it is and no
  // shell splits or interprets it.
  EXPECT_EQ(commands[1].args, (Lines{"/sbin/insmod", "/mnt/onboard/my dhd.ko;reboot"}));
  EXPECT_EQ(commands[2].args, (Lines{"/sbin/ifconfig", "wlan0", "up"}));
  EXPECT_EQ(commands[3].line, "/sbin/iwconfig wlan0 power off");
  EXPECT_EQ(commands[4].line, "/bin/wlarm_le -i wlan0 up");
  // The interface follows "-i": index 4 for wpa_supplicant, after "-D wext", and index 3 for
  // udhcpc, after "-S".
  EXPECT_EQ(commands[5].args[4], "wlan0");
  EXPECT_EQ(commands[6].args[3], "wlan0");
  for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(commands[i].detached) << i;
  EXPECT_TRUE(commands[6].detached);  // the DHCP client runs on
}

// Switching off goes backwards: first the two daemons, then radio and interface, then the modules
// in the opposite order of their loading. WIFI_MODULE is the name given to rmmod, while
// WIFI_MODULE_PATH is the file given to insmod. A failing rmmod does not change the result.
TEST_F(Kobo, WifiOff) {
  EXPECT_TRUE(KoboWifiOff());
  EXPECT_EQ(Commands(), (Lines{"/usr/bin/killall wpa_supplicant udhcpc", "/bin/wlarm_le -i eth0 down",
                               "/sbin/ifconfig eth0 down", "/sbin/rmmod dhd", "/sbin/rmmod sdio_wifi_pwr"}));
  EnvSetting iface("INTERFACE", "wlan1");
  EnvSetting module("WIFI_MODULE", "bcm dhd");
  runner_.SetExitStatus("/sbin/rmmod", 1);
  EXPECT_TRUE(KoboWifiOff());
  ASSERT_EQ(runner_.commands().size(), 5u);
  EXPECT_EQ(runner_.commands()[1].line, "/bin/wlarm_le -i wlan1 down");
  EXPECT_EQ(runner_.commands()[2].line, "/sbin/ifconfig wlan1 down");
  EXPECT_EQ(runner_.commands()[3].args, (Lines{"/sbin/rmmod", "bcm dhd"}));
  EXPECT_EQ(clock_.waits, 0);
}

// ---- USB serial gadget

TEST_F(Kobo, SerialGadgetAvailableWithItsDriver) {
  // The driver file alone decides; nothing is loaded to find out, so the command list stays empty.
  EXPECT_FALSE(KoboExportSerialAvailable());
  Under("/drivers/current/usb/gadget/g_serial.ko", "module");
  EXPECT_TRUE(KoboExportSerialAvailable());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Kobo, SerialGadgetExportWaitsHalfASecondForItsDevice) {
  // The same four commands run in each case, whether or not the device appears: two other gadget
  // modules are removed first, then the controller driver and the serial gadget are loaded.
  const Lines load = {"/sbin/rmmod g_ether", "/sbin/rmmod g_file_storage",
                      "/sbin/insmod /drivers/current/usb/gadget/arcotg_udc.ko",
                      "/sbin/insmod /drivers/current/usb/gadget/g_serial.ko"};
  // At most five waits, with a look at the device before each. If it appears in the fourth wait,
  // the look before the fifth finds it; if it appears in the fifth, the result is already false,
  // as no look follows.
  struct Case {
    int appearAfter;  // waits; 0 never
    bool result;
    int waits;
  } cases[] = {{4, true, 4}, {5, false, 5}, {0, false, 5}, {1, true, 1}};
  for (const Case& c : cases) {
    // A device left over from the case before would be found at once without any wait.
    fs::remove(clock_.device);
    clock_.waits = 0;
    clock_.appearAfter = c.appearAfter;
    EXPECT_EQ(KoboExportSerial(), c.result) << c.appearAfter;
    EXPECT_EQ(clock_.waits, c.waits) << c.appearAfter;
    EXPECT_EQ(Commands(), load) << c.appearAfter;
  }
  // There already: no wait.
  clock_.waits = 0;
  EXPECT_TRUE(KoboExportSerial());
  EXPECT_EQ(clock_.waits, 0);
  Commands();

  // The gadget's module does not load: no wait either.
  fs::remove(clock_.device);
  // The device would appear at the first wait, so a false result with no waits shows that the
  // failed load ends the export before the waiting starts.
  clock_.appearAfter = 1;
  runner_.SetExitStatus("/sbin/insmod /drivers/current/usb/gadget/g_serial.ko", 1);
  EXPECT_FALSE(KoboExportSerial());
  EXPECT_EQ(clock_.waits, 0);
  EXPECT_EQ(Commands(), load);
}

TEST_F(Kobo, SerialGadgetUnexport) {
  EXPECT_TRUE(KoboUnexportSerial());
  EXPECT_EQ(Commands(), (Lines{"/sbin/rmmod g_serial", "/sbin/rmmod arcotg_udc"}));
  // Both modules are still removed, and the first failure is ignored. It stays set for the last
  // check, where the second command's failure makes the result false.
  runner_.SetExitStatus("/sbin/rmmod g_serial", 1);
  EXPECT_TRUE(KoboUnexportSerial());  // the last command's result
  runner_.SetExitStatus("/sbin/rmmod arcotg_udc", 1);
  EXPECT_FALSE(KoboUnexportSerial());
}

// ---- host-mode kernel

TEST_F(Kobo, HostModeKernelFromItsConfiguration) {
  // About 62 KB of other options come before the one sought, so it is found only if reading goes
  // on well past the beginning. In that case the option's line also ends the file without a line
  // feed.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "CONFIG_OPTION_" + std::to_string(i) + "=y\n";
  // The whole line must match: "=yes" rules out a comparison of the beginning, "XCONFIG_" a search
  // inside the line. A carriage return at the end does not count.
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: none
    bool otg;
  } cases[] = {
      {"set", zvtest::Gzip("#\n# Automatically generated\nCONFIG_USB=y\nCONFIG_USB_EHCI_ARC_OTG=y\nCONFIG_X=m\n"), true},
      {"set after many lines", zvtest::Gzip(many + "CONFIG_USB_EHCI_ARC_OTG=y"), true},
      {"set with CR LF", zvtest::Gzip("CONFIG_USB=y\r\nCONFIG_USB_EHCI_ARC_OTG=y\r\n"), true},
      {"a module", zvtest::Gzip("CONFIG_USB_EHCI_ARC_OTG=m\n"), false},
      {"not set", zvtest::Gzip("# CONFIG_USB_EHCI_ARC_OTG is not set\n"), false},
      {"a longer name", zvtest::Gzip("CONFIG_USB_EHCI_ARC_OTG=yes\nXCONFIG_USB_EHCI_ARC_OTG=y\n"), false},
      {"not compressed", std::string("CONFIG_USB_EHCI_ARC_OTG=y\n"), false},
      {"empty", std::string(), false},
      {"none", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The file of the case before must go, or the case without a file would read it.
    fs::remove(root_ + "/proc/config.gz");
    if (c.file) Under("/proc/config.gz", *c.file);
    EXPECT_EQ(IsKoboOTGKernel(), c.otg) << c.what;
  }
}

// This machine's own configuration, where it has one: no e-reader kernel,
// read to its end.
TEST(KoboHost, ThisMachinesKernelIsNoHostModeKernel) {
  // An empty root means the real system. This test does not use the fixture, so it reads the
  // machine's own file, once line by line here and once through IsKoboOTGKernel.
  zv::SetSystemRoot("");
  PosixFileSource file("/proc/config.gz");
  if (file.error()) GTEST_SKIP() << "no /proc/config.gz";
  InflateLineReader reader(file);
  long lines = 0;
  bool otg = false;
  while (const char* line = reader.ReadLine()) {
    ++lines;
    otg = otg || std::string(line) == "CONFIG_USB_EHCI_ARC_OTG=y";
  }
  // A read error ends the loop just as the end of the file does, so it is ruled out before the
  // result counts. More than 100 lines show that a real configuration was unpacked.
  ASSERT_FALSE(reader.HasFailed());
  ASSERT_GT(lines, 100);
  EXPECT_EQ(IsKoboOTGKernel(), otg);
  EXPECT_FALSE(otg);
}

// ---- hand-over, reboot, power-off

TEST_F(Kobo, HandOverTwiceLeavesOneMarkerAndRebootsTwice) {
  const std::string data = dir_.file("data");
  ASSERT_FALSE(fs::exists(data));
  EXPECT_TRUE(KoboExecNickel());
  const std::string marker = data + "/kobo/start_nickel";
  ASSERT_TRUE(fs::is_regular_file(marker));
  EXPECT_EQ(fs::file_size(marker), 0u);
  // The text makes a second creation visible: a marker made or emptied again would no longer hold
  // "kept".
  zvtest::WriteWholeFile(marker, "kept");
  EXPECT_TRUE(KoboExecNickel());
  EXPECT_EQ(zvtest::ReadWholeFile(marker), "kept");  // not made again
  EXPECT_EQ(Commands(), (Lines{"/sbin/reboot", "/sbin/reboot"}));
  // Only the data folder was written.
  EXPECT_TRUE(fs::is_empty(root_));
  // The marker exists by now, so the false result comes from the failed reboot.
  runner_.SetExitStatus("/sbin/reboot", 1);
  EXPECT_FALSE(KoboExecNickel());
  EXPECT_FALSE(KoboReboot());
  EXPECT_EQ(Commands(), (Lines{"/sbin/reboot", "/sbin/reboot"}));
}

class KoboPowerOffTest : public Kobo {
protected:
  // The program's own path as "/proc/self/exe" under the root names it.
  void ProgramAt(const std::string& program) {
    fs::create_directories(root_ + "/proc/self");
    // A link cannot be created over an existing one. Removing it does not touch its target, and
    // the target need not exist, as what matters is the text of the link.
    fs::remove(root_ + "/proc/self/exe");
    fs::create_symlink(program, root_ + "/proc/self/exe");
  }
};

TEST_F(KoboPowerOffTest, ThePowerOffProgramBesideThisOneElseTheSystemsOwn) {
  const std::string bin = dir_.file("bin");
  fs::create_directories(bin);
  ProgramAt(bin + "/zevaro");
  EXPECT_TRUE(KoboPowerOff());
  EXPECT_EQ(Commands(), Lines{"/sbin/poweroff"});

  zvtest::WriteWholeFile(bin + "/PowerOff", "#!/bin/sh\n");
  fs::create_directories(dir_.file("data/kobo"));
  zvtest::WriteWholeFile(dir_.file("data/kobo/start_nickel"), "");
  EXPECT_TRUE(KoboPowerOff());
  ASSERT_EQ(runner_.commands().size(), 1u);
  EXPECT_EQ(runner_.commands()[0].line, bin + "/PowerOff");
  // The sibling is started in place of this program, so the system's power-off is not run as well.
  // It follows only if that start fails, as in the next step.
  EXPECT_TRUE(runner_.commands()[0].replaces);
  EXPECT_TRUE(fs::exists(dir_.file("data/kobo/start_nickel")));  // the marker stays
  Commands();

  // The program cannot take over: the system's power-off.
  runner_.SetExitStatus(bin + "/PowerOff", 1);
  EXPECT_TRUE(KoboPowerOff());
  EXPECT_EQ(Commands(), (Lines{bin + "/PowerOff", "/sbin/poweroff"}));
  // The sibling's failure is still set, so now both ways fail and the result is false.
  runner_.SetExitStatus("/sbin/poweroff", 1);
  EXPECT_FALSE(KoboPowerOff());
  Commands();

  fs::remove(root_ + "/proc/self/exe");  // the link cannot be read
  runner_.SetExitStatus("/sbin/poweroff", 0);
  EXPECT_TRUE(KoboPowerOff());
  EXPECT_EQ(Commands(), Lines{"/sbin/poweroff"});
}

// A link of 256 characters may be cut; one whose folder and "PowerOff" do
// not fit 256 characters names no sibling.
TEST_F(KoboPowerOffTest, LongProgramPathsNameNoSibling) {
  // A folder of 247 characters: with "/PowerOff" 256, no room for the end.
  std::string folder = dir_.file("long");
  while (247 - folder.size() > 43) folder += "/" + std::string(40, 'd');
  // The loop adds 41 characters at a time and leaves 3 to 43 open, so this last name is never
  // empty. With 200 open it goes 159, 118, 77, 36, and the name gets 35 characters after its
  // slash.
  folder += "/" + std::string(247 - folder.size() - 1, 'e');
  ASSERT_EQ(folder.size(), 247u);
  fs::create_directories(folder);
  // The file does exist, so the system's power-off below is chosen because of the length and not
  // for want of a sibling.
  zvtest::WriteWholeFile(folder + "/PowerOff", "#!/bin/sh\n");
  ProgramAt(folder + "/zv");
  char path[256];
  EXPECT_FALSE(SiblingPath("PowerOff", path, sizeof path));
  EXPECT_TRUE(KoboPowerOff());
  EXPECT_EQ(Commands(), Lines{"/sbin/poweroff"});

  // A link text of 256 characters fills the buffer: it may have been cut.
  ProgramAt(folder + "/" + std::string(256 - folder.size() - 1, 'z'));
  // The folder's 247 characters, a slash and 8 letters make 256. The sibling "z" would need just
  // 249, so the refusal comes from the full buffer alone.
  EXPECT_FALSE(SiblingPath("z", path, sizeof path));

  // One character less: it fits.
  const std::string shorter = folder.substr(0, folder.size() - 1);
  // The folder now has 246 characters: with "/PowerOff" 255, and the terminator takes the last of
  // the 256 bytes.
  fs::create_directories(shorter);
  zvtest::WriteWholeFile(shorter + "/PowerOff", "#!/bin/sh\n");
  ProgramAt(shorter + "/zv");
  ASSERT_TRUE(SiblingPath("PowerOff", path, sizeof path));
  EXPECT_EQ(std::string(path), shorter + "/PowerOff");
  EXPECT_TRUE(KoboPowerOff());
  EXPECT_EQ(Commands(), Lines{shorter + "/PowerOff"});
}

// The power-off program's work on the emulated panel, which holds the
// glide computer's last picture: one full refresh of the switched-off
// screen, then the system's power-off and nothing else (never the program
// beside itself, which is this one). tests/data/platform/switched-off.png
// (ZV_UPDATE_DRAW_REFERENCES=1 rewrites it) must show, on white, "ZEVARO"
// large and bold in the middle and below it "The device is switched off".
TEST_F(KoboPowerOffTest, SwitchingOffShowsItInOneFullRefreshThenPowersOff) {
  const std::string screen = dir_.file("screen");
  fs::create_directories(screen);
  // An earlier picture numbered 7, so the new one must become number 8 and leave this one as it
  // is.
  zvtest::WriteWholeFile(screen + "/update-000007.png", "the program's last picture");
  EnvSetting emulated("ZEVARO_SCREEN", "emulated");
  EnvSetting folder("ZEVARO_SCREEN_DIR", screen.c_str());
  EnvSetting size("ZEVARO_SCREEN_SIZE", "600x800");
  EnvSetting share("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/");
  const std::string bin = dir_.file("bin");
  fs::create_directories(bin);
  zvtest::WriteWholeFile(bin + "/PowerOff", "#!/bin/sh\n");
  ProgramAt(bin + "/PowerOff");

  zv::StartTextRecording();
  EXPECT_TRUE(KoboSwitchOff());
  const zv::FlippedScreen shown = zv::LastFlippedScreen();
  zv::StopTextRecording();
  EXPECT_EQ(Commands(), Lines{"/sbin/poweroff"});

  ASSERT_EQ(shown.texts.size(), 2u);
  EXPECT_EQ(shown.texts[0].text, "ZEVARO");
  EXPECT_EQ(shown.texts[1].text, "The device is switched off");
  const PixelRect whole{0, 0, 600, 800};
  for (const zv::DrawnText& t : shown.texts) EXPECT_TRUE(zv::Inside(t.ink, whole)) << t.text;
  EXPECT_LT(shown.texts[0].ink.bottom, shown.texts[1].ink.top);

  // The earlier picture stays; the new one follows it in number.
  EXPECT_EQ(zvtest::ReadWholeFile(screen + "/update-000007.png"), "the program's last picture");
  const std::string log = zvtest::ReadWholeFile(screen + "/updates.log");
  // No ninth update means a single refresh. The blank after "update 8" keeps longer numbers such
  // as 80 from matching.
  EXPECT_EQ(log.find("update 9"), std::string::npos);
  const size_t update = log.find("update 8 ");
  ASSERT_NE(update, std::string::npos) << log;
  char line[160];
  std::snprintf(line, sizeof line, "region 0,0 600x800 waveform %u mode %u", epd::WAVEFORM_MODE_AUTO,
                epd::UPDATE_MODE_FULL);
  EXPECT_NE(log.find(line, update), std::string::npos) << log;
  // Searched from the update's position on, so the wait must come after the refresh in the log.
  EXPECT_NE(log.find("wait marker 1", update), std::string::npos) << log;

  const std::string picture = screen + "/update-000008.png";
  const std::string reference = std::string(ZV_TEST_DATA_DIR) + "/platform/switched-off.png";
  const UncompressedImage got = LoadPNGFile(picture.c_str());
  ASSERT_NE(got.format, UncompressedImage::INVALID) << picture;
  // In this mode the new picture becomes the reference and the test ends without comparing. A run
  // without the variable is needed to check against it.
  if (const char* update = std::getenv("ZV_UPDATE_DRAW_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(fs::copy_file(picture, reference, fs::copy_options::overwrite_existing));
    return;
  }
  const UncompressedImage want = LoadPNGFile(reference.c_str());
  ASSERT_EQ(want.format, got.format) << reference;
  ASSERT_EQ(want.width, got.width);
  ASSERT_EQ(want.height, got.height);
  ASSERT_EQ(want.pitch, got.pitch);
  // Equal format, size and pitch were asserted first because each step reads want.pitch bytes from
  // both images. Comparing by rows lets a failure name the row.
  for (unsigned y = 0; y < want.height; ++y)
    ASSERT_EQ(0, std::memcmp(want.data.get() + size_t(y) * want.pitch, got.data.get() + size_t(y) * got.pitch,
                             want.pitch)) << "row " << y;
}

}  // namespace
