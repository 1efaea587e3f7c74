#include <gtest/gtest.h>

#include <cstring>

#include "LoggerTestSupport.h"
#include "comm/Declaration.h"
#include "comm/Device.h"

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
  EXPECT_EQ(declareCalls, 3);
  EXPECT_FALSE(DeclaredToDevice);
}

TEST_F(Declare, DeclaredTaskAsksBeforeAChange) {
  EXPECT_TRUE(CheckDeclaration());
  DeclaredToDevice = true;
  EXPECT_TRUE(CheckDeclaration());  // the message box answers yes
  EXPECT_FALSE(DeclaredToDevice);
}
