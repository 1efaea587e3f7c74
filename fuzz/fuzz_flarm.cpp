// The FlarmNet database (reader 1) or the pilot's own FLARM id file (0):
// whatever is kept is valid UTF-8 and within its table.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "navdb/flarm/FlarmIdFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(2, data, size, reader)) return 0;
  if (reader == 1) {
    zvfuzz::MemoryFile f("/nonexistent-zevaro-fuzz/input/data.fln", data, size);
    const FlarmIdFile db(f.path());
    for (long id : {0L, 0xDD1234L, 0xFFFFFFL}) {
      if (const FlarmId* item = db.GetFlarmIdItem(id)) {
        FUZZ_CHECK(zvfuzz::ValidUtf8(item->name) && zvfuzz::ValidUtf8(item->cn));
      }
    }
    return 0;
  }
  zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Configuration", "IDFLARM.TXT"), data, size);
  OpenFLARMDetails();
  FUZZ_CHECK(NumberOfFLARMNames >= 0 && NumberOfFLARMNames <= MAXFLARMNAMES);
  for (int i = 0; i < NumberOfFLARMNames; ++i) FUZZ_CHECK(zvfuzz::ValidUtf8(FLARM_Names[i].Name));
  return 0;
}
