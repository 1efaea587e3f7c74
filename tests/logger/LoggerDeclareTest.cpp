/*
 * Runs LoggerDeviceDeclare and CheckDeclaration against fake drivers put into DeviceList. The
 * fakes note what they receive in file-level variables, which the tests read after the call, while
 * DeclaredToDevice carries the overall result. The fixture restores both device slots afterwards,
 * so no fake outlives its test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LoggerTestSupport.h"
#include "comm/Declaration.h"
#include "comm/Device.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

int declareCalls = 0;
int declaredPoints = -1;
char declaredPilot[64];

bool IsLogger(PDeviceDescriptor_t) { return true; }
bool DeclareOk(PDeviceDescriptor_t, const Declaration_t* decl, unsigned, char*) {
  declareCalls++;
  declaredPoints = decl->num_waypoints;
  strcpy(declaredPilot, decl->PilotName);
  return true;
}
bool DeclareFails(PDeviceDescriptor_t, const Declaration_t*, unsigned size, char* err) {
  declareCalls++;
  snprintf(err, size, "no answer");
  return false;
}

class Declare : public LoggerTest {
protected:
  void SetUp() override {
    LoggerTest::SetUp();
    // Whole descriptors are copied, so the function pointers a test sets are gone again after
    // TearDown.
    saved = DeviceList[0];
    saved1 = DeviceList[1];
    declareCalls = 0;
    DeclaredToDevice = false;
  }
  void TearDown() override {
    DeviceList[0] = saved;
    DeviceList[1] = saved1;
    DeclaredToDevice = false;
    LoggerTest::TearDown();
  }
  DeviceDescriptor_t saved, saved1;
};

}  // namespace

TEST_F(Declare, EveryLoggerIsOfferedAndAFailureClearsTheMark) {
  strcpy(PilotName_Config, "Jo");
  DeviceList[0].IsLogger = IsLogger;
  DeviceList[0].Declare = DeclareOk;
  LoggerDeviceDeclare();
  EXPECT_EQ(declareCalls, 1);
  EXPECT_STREQ(declaredPilot, "Jo");
  EXPECT_EQ(declaredPoints, 0);
  EXPECT_TRUE(DeclaredToDevice);
  EXPECT_FALSE(ZVDoNotResetComms);

  DeviceList[1].IsLogger = IsLogger;
  DeviceList[1].Declare = DeclareFails;
  LoggerDeviceDeclare();
  // Both slots are asked this time: 1 earlier call plus 2 makes 3. Slot 0 succeeds again, yet the
  // failure in slot 1 is enough to clear the mark.
  EXPECT_EQ(declareCalls, 3);
  EXPECT_FALSE(DeclaredToDevice);
}

TEST_F(Declare, DeclaredTaskAsksBeforeAChange) {
  EXPECT_TRUE(CheckDeclaration());
  DeclaredToDevice = true;
  EXPECT_TRUE(CheckDeclaration());  // the message box answers yes
  EXPECT_FALSE(DeclaredToDevice);
}

namespace {

std::string declaredHome;
DeclarationTime declaredTime{};

bool DeclareCopies(PDeviceDescriptor_t, const Declaration_t* decl, unsigned, char*) {
  // Home may be null, and its name is copied during the call so that the test needs no pointer
  // afterwards.
  declaredHome = decl->home ? decl->home->Name : "(none)";
  declaredTime = decl->time;
  return true;
}

}  // namespace

// The drivers run under the comm lock, where neither the flight-data nor the
// task-data lock may be taken: home and the time come as copies.
TEST_F(Declare, HomeAndTimeAreCopiedBeforeTheCommLock) {
  const std::vector<WAYPOINT> saved = WayPointList;
  // Makes index NUMRESWP valid. HomeWaypoint is not set yet, so the first declaration must carry
  // no home.
  WayPointList.resize(NUMRESWP + 1);
  std::strcpy(WayPointList[NUMRESWP].Name, "Home");
  DeviceList[0].IsLogger = IsLogger;
  DeviceList[0].Declare = DeclareCopies;
  GPS_INFO.SatellitesUsed = 7;
  LoggerDeviceDeclare();
  EXPECT_EQ(declaredHome, "(none)");
  EXPECT_EQ(declaredTime.Year, 2024);
  EXPECT_EQ(declaredTime.Month, 5);
  EXPECT_EQ(declaredTime.Day, 17);
  EXPECT_EQ(declaredTime.Hour, 10);

  HomeWaypoint = NUMRESWP;
  GPS_INFO.NAVWarning = true;  // no fix: the system clock's date
  LoggerDeviceDeclare();
  EXPECT_EQ(declaredHome, "Home");
  // The system date differs from run to run, so only lower bounds can be checked.
  EXPECT_GE(declaredTime.Year, 2024);
  EXPECT_GE(declaredTime.Month, 1);
  // Unset before the old list returns, because the index may lie past that list's end.
  HomeWaypoint = -1;
  WayPointList = saved;
}
