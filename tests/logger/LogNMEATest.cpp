/*
 * Feeds sentences to LogNMEA and compares the files it leaves in the logger folder byte for byte.
 * Raising EnableLogNMEA opens nothing by itself: the next line opens a file named from the GPS
 * clock at that moment, and the first line after the flag drops ends the recording. The tests that
 * read files therefore call Switch(false) first.
 */
#include <gtest/gtest.h>

#include "LoggerTestSupport.h"
#include "core/Locks.h"
#include "logger/LogNMEA.h"

namespace {

class NmeaLog : public LoggerTest {
protected:
  void TearDown() override {
    // Ends a recording that a test left running before the base fixture is taken down.
    Switch(false);
    LoggerTest::TearDown();
  }
  // Lines arrive with the flight-data lock held, as from a receive thread.
  static void Line(const std::string& text, int port) {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    LogNMEA(text.c_str(), port);
  }
  // The switch takes effect at the next line.
  static void Switch(bool on) {
    EnableLogNMEA = on;
    Line("$GPGGA,flush\n", 0);
  }
};

const char kGGA[] = "$GPGGA,100000,4630.000,N,00030.000,W,1,08,1.0,450,M,,,,*00\n";
const char kVario[] = "$PLXVF,1,2,3,4*00\n";

}  // namespace

TEST_F(NmeaLog, OnePortGivesOneCombinedFile) {
  EnableLogNMEA = true;
  Line(kGGA, 0);
  Line(kGGA, 0);
  Switch(false);
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{"NMEA_2024-05-17-10-00-00.txt"});
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("NMEA_2024-05-17-10-00-00.txt")), std::string(kGGA) + kGGA);
}

TEST_F(NmeaLog, SecondPortOpensPortFilesAsLinesInterleave) {
  EnableLogNMEA = true;
  Line(kGGA, 0);
  SetGpsClock(2024, 5, 17, 10, 0, 1);
  Line(kVario, 1);
  SetGpsClock(2024, 5, 17, 10, 0, 2);
  Line(kGGA, 0);
  Line(kVario, 1);
  Switch(false);
  // Port 1's first line at 10:00:01 starts the port files and opens B. A waits for port 0's next
  // line at 10:00:02, so port 0's first line is in the combined file alone.
  EXPECT_EQ(LoggerFiles(), (std::vector<std::string>{"NMEA_2024-05-17-10-00-00.txt", "NMEA_A_2024-05-17-10-00-02.txt",
                                                     "NMEA_B_2024-05-17-10-00-01.txt"}));
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("NMEA_2024-05-17-10-00-00.txt")),
            std::string(kGGA) + kVario + kGGA + kVario);
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("NMEA_A_2024-05-17-10-00-02.txt")), kGGA);
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("NMEA_B_2024-05-17-10-00-01.txt")), std::string(kVario) + kVario);
}

TEST_F(NmeaLog, LengthLimitsAndLineEndRepair) {
  EnableLogNMEA = true;
  // 297 letters with the dollar sign and the line feed make 299 characters, which are kept; 300
  // are dropped, and so is the five-character $GPG line.
  const std::string ok299 = "$" + std::string(297, 'X') + "\n";
  const std::string long300 = "$" + std::string(298, 'Y') + "\n";
  Line(ok299, 0);
  Line(long300, 0);
  Line("$GPG\n", 0);
  Line("$GPRMC,1\r\r\n", 0);
  Line("$GPRMC,2\n\n", 0);
  Switch(false);
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("NMEA_2024-05-17-10-00-00.txt")),
            ok299 + "$GPRMC,1\r\n" + "$GPRMC,2\n");
}

TEST_F(NmeaLog, SwitchingOffAndOnStartsNewFiles) {
  EnableLogNMEA = true;
  Line(kGGA, 0);
  Switch(false);
  SetGpsClock(2024, 5, 17, 10, 5, 0);
  EnableLogNMEA = true;
  Line(kGGA, 0);
  Switch(false);
  EXPECT_EQ(LoggerFiles(), (std::vector<std::string>{"NMEA_2024-05-17-10-00-00.txt", "NMEA_2024-05-17-10-05-00.txt"}));
}

TEST_F(NmeaLog, UnwritableFolderSwitchesLoggingOff) {
  // A plain file under the folder's name makes opening a log fail, and the line that meets the
  // failure clears the flag.
  zv::filesystem::deleteFile(loggerDir().c_str());
  zvtest::WriteWholeFile(dir.path() + "/_Logger", "a file where the folder should be");
  EnableLogNMEA = true;
  Line(kGGA, 0);
  EXPECT_FALSE(EnableLogNMEA);
}
