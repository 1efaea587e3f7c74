// The register rows of the declaring loggers: flags, slot names and the
// operations each driver table gives.
#include <string>

#include "DeclareTestSupport.h"

namespace {

using declaretest::DeclareTest;

// The fixture adds nothing to DeclareTest; it gives these tests a suite name of their own.
class LoggerRows : public DeclareTest {};

TEST_F(LoggerRows, OperationsFollowTheRegisterRows) {
  struct Row {
    const char* driver;
    unsigned flags;
    bool parse, puts, open, init, linkTimeout, gps, baro;
  } rows[] = {
      {"CAI 302", 63, true, true, true, false, false, true, true},
      {"EW Logger", 3, true, false, false, false, true, true, false},
      {"CAI GPS-NAV", 19, false, false, false, true, false, true, true},
      {"Volkslogger", 19, true, false, false, false, true, true, true},
      {"IMI ERIXX", 19, false, false, false, false, false, true, true},
      {"EW MicroRecorder", 19, true, false, false, false, false, true, true},
  };
  // Flags start at 0, which no row expects, so a driver name absent from the register fails at the
  // flags check. Were a name to match twice, the later entry's flags would count, because the loop
  // has no break.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.driver);
    unsigned flags = 0;
    for (int i = 0; i < DeviceRegisterCount; ++i) {
      if (devNameCompare(*DeviceRegister[i], r.driver)) flags = DeviceRegister[i]->Flags;
    }
    EXPECT_EQ(flags, r.flags);
    PDeviceDescriptor_t d = InstallOnPeer(r.driver);
    EXPECT_STREQ(d->Name, r.driver);
    EXPECT_NE(d->Declare, nullptr);
    EXPECT_TRUE(devAnswers(d->IsLogger, d));
    EXPECT_EQ(d->ParseNMEA != nullptr, r.parse);
    // A true entry needs all three functions, while a false one is met as soon as a single
    // function is absent; Open and Close are joined in the same way.
    EXPECT_EQ(d->PutMacCready != nullptr && d->PutBugs != nullptr && d->PutBallast != nullptr, r.puts);
    EXPECT_EQ(d->Open != nullptr && d->Close != nullptr, r.open);
    EXPECT_EQ(d->Init != nullptr, r.init);
    EXPECT_EQ(d->LinkTimeout != nullptr, r.linkTimeout);
    EXPECT_EQ(devAnswers(d->IsGPSSource, d), r.gps);
    EXPECT_EQ(devAnswers(d->IsBaroSource, d), r.baro);
  }
}

}  // namespace
