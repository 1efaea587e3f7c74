// An airfield details file read against a small waypoint list: the details
// kept are valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "navdb/waypoints/AirfieldDetails.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// The first two names differ in case and in the A/F suffix. The escape \xBC ends at the h, which
// is no hex digit.
const char kWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
    "\"Aalen\",,,4807.500N,00900.000E,500m,5,,,,\r\n"
    "\"AALEN A/F\",,,4808.500N,00900.000E,500m,5,,,,\r\n"
    "\"M\xC3\xBChlberg\",,,4809.500N,00900.000E,500m,3,,,,\r\n"
    "\"Tower\",,,4811.500N,00900.000E,500m,1,,,,\r\n";

}  // namespace

// Runs once before the inputs, which then all share this list.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zvfuzz::LoadWaypoints(kWaypoints);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Clears the details left by the previous input, past the reserved waypoints, so the check below
  // sees this input's text.
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) SetWaypointText(WayPointList[i].Details, nullptr);
  // The bytes are not copied; file outlives fp, which is closed before the return.
  zvfuzz::MemoryFile file("/nonexistent-zevaro-fuzz/input/details.txt", data, size);
  ZZIP_FILE* fp = openzip(file.path(), "rb");
  FUZZ_CHECK(fp != nullptr);
  ParseAirfieldDetails(fp);
  ZipClose(fp);
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) FUZZ_CHECK(zvfuzz::ValidUtf8(WayPointList[i].Details));
  return 0;
}
