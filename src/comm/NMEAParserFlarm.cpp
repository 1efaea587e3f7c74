// The FLARM sentences of the generic parser, handed to the traffic input.
#include "comm/Device.h"
#include "comm/FlarmInput.h"
#include "comm/NMEAParser.h"

namespace {

// Slots whose parser has a fix and has seen FLARM (two mean two FLARM units).
int FlarmPortCount() {
  int count = 0;
  for (const DeviceDescriptor_t& d : DeviceList) {
    if (d.nmeaParser.gpsValid && d.nmeaParser.isFlarm) ++count;
  }
  return count;
}

}  // namespace

bool NMEAParser::PFLAU(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS) {
  return FLARM_ParsePFLAU(String, params, nparams, pGPS, isFlarm, FlarmPortCount());
}

bool NMEAParser::PFLAA(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS) {
  return FLARM_ParsePFLAA(String, params, nparams, pGPS, isFlarm);
}

bool NMEAParser::PFLAV(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS) {
  return FLARM_ParsePFLAV(String, params, nparams, pGPS);
}
