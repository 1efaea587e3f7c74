// An IGC file: each line through the replay's fix reader (reader 0), or the
// whole file signed by the security record (1): what the program signs it
// must accept as signed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "logger/IGCSignature.h"
#include "logger/ReplayLogger.h"

namespace {

// The file signed as the logger signs it; the signed copy must verify.
void Sign(const uint8_t* data, size_t size) {
  zvfuzz::MemoryFile source("/nonexistent-zevaro-fuzz/input/flight.igc", data, size);
  std::vector<std::string> list;
  if (ReadInputFile(list, source.path()) != 0) return;
  md5generators_t md5s;
  GenerateMD5(list, md5s);
  AddGRecordToBuffer(list, md5s);
  std::string signedFile;
  for (const std::string& piece : list) signedFile += piece;
  zvfuzz::MemoryFile signedCopy("/nonexistent-zevaro-fuzz/input/signed.igc", signedFile);
  FUZZ_CHECK(VerifyIGCSignature(signedCopy.path()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(2, data, size, reader)) return 0;
  if (reader == 1) {
    Sign(data, size);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    double t, lat, lon, alt;
    if (ReplayLogger::ScanBuffer(line.c_str(), &t, &lat, &lon, &alt)) {
      FUZZ_CHECK(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180);
    }
    start = end + 1;
  }
  return 0;
}
