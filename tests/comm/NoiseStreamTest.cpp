// Random bytes and broken sentences through a real port must neither crash
// nor stall the receive thread: the valid fix after them is still taken.
#include <random>

#include "comm/CommTestSupport.h"
#include "comm/NMEAParser.h"
#include "comm/SocketPort.h"

namespace {

class NoiseStream : public commtest::CommTest {};

std::string Garbage(std::mt19937& rng) {
  static const char* const kinds[] = {
      "$GPGGA,,,,,,,,,,,,,,*",
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*FF",
      "$GPRMC,999999,A,9999.999,X,99999.999,Y,-1,720,991399,,",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,99,0.9,1e308,F,nan,M,,",
      "$PGRMZ,,,",
      "$PTAS1,1e400,,-1e400,",
      "$PZVAS,-5",
      "$HCHDG,-1",
      "$PFLAU,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
      "$GPVTG,,,,,,,,,",
      "$$$$$$$$$$$$",
      "$GP",
      "$P",
      "*****",
      ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
  };
  std::string s;
  const int n = static_cast<int>(rng() % 6);
  for (int i = 0; i < n; ++i) {
    const unsigned pick = rng() % 3;
    if (pick == 0) {
      s += kinds[rng() % (sizeof kinds / sizeof kinds[0])];
    } else if (pick == 1) {
      // A valid sentence with its checksum but nonsense fields.
      std::string body = "GPRMC";
      const int fields = static_cast<int>(rng() % 45);
      for (int f = 0; f < fields; ++f) body += "," + std::to_string(static_cast<int>(rng() % 200000) - 100000);
      s += commtest::Sentence(body);
    } else {
      const int bytes = static_cast<int>(rng() % 300);
      for (int b = 0; b < bytes; ++b) s.push_back(static_cast<char>(rng() & 0xFF));
    }
    if (rng() % 2) s += (rng() % 2) ? "\r\n" : "\n";
  }
  return s;
}

TEST_F(NoiseStream, AValidFixStillLandsAfterNoise) {
  CheckSum = true;
  DeviceList[0].Disabled = false;
  DeviceList[0].ParseNMEA = commtest::RecordLine;
  commtest::Recorded().take = false;  // every "$" line also reaches the generic parser
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  TCPClientPort& port = pair.port;
  const int peer = pair.peer;
  ASSERT_TRUE(port.StartRxThread());

  std::mt19937 rng(20261221);
  std::string stream;
  while (stream.size() < 512 * 1024) stream += Garbage(rng);
  ASSERT_TRUE(commtest::SendAll(peer, stream));

  // The day counting may have been thrown anywhere by the noise: the fix
  // carries a date and a time later than any the noise could give.
  const std::string fix =
      commtest::Sentence("GPRMC,235959,A,4530.000,N,00630.000,E,050.0,180.0,311299,,") +
      commtest::Sentence("ZVDONE");
  ASSERT_TRUE(commtest::SendAll(peer, "\r\n" + fix));
  ASSERT_TRUE(commtest::Recorded().WaitForLine([] { std::string d = commtest::Sentence("ZVDONE"); return d.substr(0, d.size() - 2) + "\n"; }()));
  {
    ScopeLock lock(CritSec_FlightData);
    EXPECT_FALSE(GPS_INFO.NAVWarning);
    EXPECT_NEAR(GPS_INFO.Latitude, 45.5, 1e-9);
    EXPECT_NEAR(GPS_INFO.Longitude, 6.5, 1e-9);
  }
  EXPECT_TRUE(port.IsRxThreadRunning());
  EXPECT_TRUE(port.Close());
}

}  // namespace
