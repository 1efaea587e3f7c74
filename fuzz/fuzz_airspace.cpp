// An airspace file, OpenAir (reader 0) or OpenAIP XML (1), read by the
// airspace manager: every airspace it keeps has a name of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/Airspace.h"
#include "navdb/airspace/AirspaceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(2, data, size, reader)) return 0;
  const bool openAIP = reader == 1;
  zvfuzz::MemoryFile file(std::string("/nonexistent-zevaro-fuzz/input/") + (openAIP ? "airspace.aip" : "airspace.txt"),
                          data, size);
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  ZZIP_FILE* fp = openzip(file.path(), "rt");
  FUZZ_CHECK(fp != nullptr);
  if (openAIP) {
    mgr.FillAirspacesFromOpenAIP(fp);
  } else {
    mgr.FillAirspacesFromOpenAir(fp);
  }
  ZipClose(fp);
  for (CAirspace* a : mgr.GetAllAirspaces()) FUZZ_CHECK(zvfuzz::ValidUtf8(a->Name()));
  mgr.CloseAirspaces();
  return 0;
}
