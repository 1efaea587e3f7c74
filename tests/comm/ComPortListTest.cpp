/*
 * Scans made-up device folders and checks which names become ports, in what order, and how a
 * stored index is turned back into a name. Temporary folders take the place of /dev in the scan
 * tests, so the results do not depend on the machine. The later tests work on the global COMMPort
 * list, which they refill, replace or clear before use.
 */
#include "comm/ComPortList.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/Profile.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::string> Names(const COMMPort_t& list) {
  std::vector<std::string> out;
  for (const auto& i : list) {
    EXPECT_TRUE(i._sLabel.empty());
    out.push_back(i._sName);
  }
  return out;
}

TEST(ComPortList, TakesSerialDevicesInOrderThenTheNetworkPorts) {
  zvtest::TempDir dev;
  for (const char* f : {"ttyUSB0", "tty1", "tty", "ttyS", "rfcomm0", "tnt0", "ttyAMA0", "console", "null"}) {
    zvtest::WriteWholeFile(dev.file(f), "");
  }
  // A folder named like a serial device must be left out. Entries of by-id are listed by file name
  // behind "id:".
  ASSERT_EQ(mkdir(dev.file("ttyFolder").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dev.file("by-id").c_str(), 0755), 0);
  zvtest::WriteWholeFile(dev.file("by-id/usb-FTDI_FT232R_A1-if00-port0"), "");

  const auto names = Names(ScanComPorts(dev.path().c_str(), dev.file("by-id").c_str(), false));
  // Sorted by name, not in the order of creation above; tty and tty1 are missing, while ttyS
  // stays.
  const std::vector<std::string> expected = {
      dev.file("rfcomm0"), dev.file("tnt0"),  dev.file("ttyAMA0"), dev.file("ttyS"), dev.file("ttyUSB0"),
      "id:usb-FTDI_FT232R_A1-if00-port0", "TCPClient", "TCPServer", "UDPServer"};
  EXPECT_EQ(names, expected);
}

TEST(ComPortList, GadgetAddedOnceWhenUsable) {
  zvtest::TempDir dev;
  const auto without = Names(ScanComPorts(dev.path().c_str(), dev.file("absent").c_str(), false));
  EXPECT_EQ(without, (std::vector<std::string>{"TCPClient", "TCPServer", "UDPServer"}));
  const auto with = Names(ScanComPorts(dev.path().c_str(), dev.file("absent").c_str(), true));
  // The gadget carries its fixed /dev path, though the scan ran in the temporary folder.
  EXPECT_EQ(with, (std::vector<std::string>{"/dev/ttyGS0", "TCPClient", "TCPServer", "UDPServer"}));
}

TEST(ComPortList, RefreshListsTheNetworkPortsLast) {
  RefreshComPortList();
  // Stops the test on a shorter list, as size() - 3 would wrap around below zero.
  ASSERT_GE(COMMPort.size(), 3u);
  EXPECT_TRUE(COMMPort[COMMPort.size() - 3].IsSamePort("TCPClient"));
  EXPECT_TRUE(COMMPort.back().IsSamePort("UDPServer"));
}

// An older profile's port index: a place in the list, the name copied whole
// or cut to the buffer; anything else leaves the buffer as it was.
TEST(ComPortList, ProfileIndexPicksFromTheList) {
  COMMPort = {COMMPortItem_t("/dev/ttyUSB0"), COMMPortItem_t("id:usb-A1"), COMMPortItem_t("TCPClient")};
  struct Case {
    unsigned index;
    size_t size;
    bool ok;
    const char* name;
  } cases[] = {
      {0, 64, true, "/dev/ttyUSB0"}, {1, 64, true, "id:usb-A1"}, {2, 64, true, "TCPClient"},
      {3, 64, false, "unchanged"},   {100000, 64, false, "unchanged"}, {0, 5, true, "/dev"},
      {2, 0, false, "unchanged"},
  };
  for (const Case& c : cases) {
    // Set afresh for each case, so a refused call can be seen to leave the text alone. Size 5
    // holds /dev and its NUL, and the cut name still counts as success.
    char name[64] = "unchanged";
    EXPECT_EQ(ProfilePortName(c.index, name, c.size), c.ok) << c.index << " " << c.size;
    EXPECT_STREQ(name, c.name) << c.index << " " << c.size;
  }
  char name[8] = "x";
  EXPECT_FALSE(ProfilePortName(0, nullptr, 8));
  // An empty list is filled first: the network ports are always there.
  COMMPort.clear();
  EXPECT_TRUE(ProfilePortName(0, name, sizeof name));
  EXPECT_FALSE(COMMPort.empty());
}

}  // namespace
