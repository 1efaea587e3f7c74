// FLARM sentences reach the parser here; the traffic input that fills the
// FLARM state is not built yet, so they are only recognised.
#include "comm/NMEAParser.h"

bool NMEAParser::PFLAU(const char*, char**, size_t, NMEA_INFO*) {
  isFlarm = true;
  return false;
}

bool NMEAParser::PFLAA(const char*, char**, size_t, NMEA_INFO*) {
  isFlarm = true;
  return false;
}

bool NMEAParser::PFLAV(const char*, char**, size_t, NMEA_INFO*) { return true; }
