/*
 * Checks that a new NMEA_INFO starts zeroed with free traffic slots, and that a plain assignment
 * copies the whole record, including its traffic and trace arrays.
 */
#include "core/NMEAInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

// Readers copy the record whole under the flight-data lock and the receive
// threads must not allocate inside it.
static_assert(std::is_trivially_copyable_v<NMEA_INFO>);
static_assert(std::is_trivially_copyable_v<FLARM_TRAFFIC>);

TEST(NMEAInfo, FreshRecordIsZeroWithFreeSlots) {
  NMEA_INFO info;
  EXPECT_EQ(info.Latitude, 0);
  EXPECT_EQ(info.Longitude, 0);
  EXPECT_FALSE(info.NAVWarning);
  EXPECT_FALSE(info.FLARM_Available);
  EXPECT_EQ(info.FLARMTRACE_iLastPtr, 0);
  for (const FLARM_TRAFFIC& t : info.FLARM_Traffic) {
    // A slot without traffic has no positive ID, and its status must agree.
    EXPECT_LE(t.ID, 0);
    EXPECT_EQ(t.Status, FLARM_STATUS_FREE);
    EXPECT_EQ(t.Name[0], '\0');
    EXPECT_EQ(t.Cn[0], '\0');
  }
  EXPECT_EQ(std::size(info.FLARM_RingBuf), static_cast<size_t>(MAX_FLARM_TRACES));
}

TEST(NMEAInfo, WholeCopyCarriesTrafficAndTrace) {
  NMEA_INFO a;
  a.Latitude = 46.5;
  // Entries far into the arrays are set, so a copy that stopped early would be noticed.
  a.FLARM_Traffic[49].ID = 0xDD1234;
  std::strcpy(a.FLARM_Traffic[49].Name, "D-KABC");
  a.FLARM_RingBuf[MAX_FLARM_TRACES - 1].iColorIdx = 8;
  NMEA_INFO b = a;
  EXPECT_EQ(b.Latitude, 46.5);
  EXPECT_EQ(b.FLARM_Traffic[49].ID, 0xDD1234);
  EXPECT_STREQ(b.FLARM_Traffic[49].Name, "D-KABC");
  EXPECT_EQ(b.FLARM_RingBuf[MAX_FLARM_TRACES - 1].iColorIdx, 8);
}
