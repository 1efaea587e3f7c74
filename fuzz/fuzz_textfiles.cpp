// The program's own text files: the recent list, a polar, a profile, a
// language file, its messages and help, a menu, and the checklist or notepad
// (one target each, ZV_FUZZ_READER; built without it the first byte picks).
// What is kept is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "calc/Polar.h"
#include "calc/RecentList.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Profile.h"
#include "core/Settings.h"
#include "dialogs/dlgChecklist.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "ui/InputEvents.h"

namespace {

const char kWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
    "\"Aalen\",,,4807.500N,00900.000E,500m,5,,,,\r\n"
    "\"Tower\",,,4811.500N,00900.000E,500m,1,,,,\r\n";

// The number PickReader gives is matched against these values, so their order decides which loader
// a number reaches. kReaders must stay last: it is the count handed to PickReader, and a new
// reader goes before it.
enum Reader { kRecent, kPolar, kProfile, kLanguage, kMessages, kHelp, kMenu, kChecklist, kReaders };

}  // namespace

// The two waypoints are loaded once for the whole run, not afresh for each input; no case below
// reloads them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zvfuzz::LoadWaypoints(kWaypoints);
  return 0;
}

// Each case serves the input as a MemoryFile under the path its loader will open. The file object
// ends with the case's closing brace, so the load and the checks have to happen inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(kReaders, data, size, reader)) return 0;
  const uint8_t* text = data;
  const size_t length = size;
  switch (reader) {
    case kRecent: {
      zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Configuration", "History.txt"), text, length);
      LoadRecentList();
      break;
    }
    case kPolar: {
      zvfuzz::MemoryFile f("/nonexistent-zevaro-fuzz/input/glider.plr", text, length);
      PolarFileInfo info;
      if (ReadPolarFileInfo(f.path(), &info)) FUZZ_CHECK(zvfuzz::ValidUtf8(info.aircraftType));
      // ReadWinPilotPolar takes no path, so szPolarFile must name the served file before the call.
      // It runs even when ReadPolarFileInfo refused the file.
      std::strcpy(szPolarFile, f.path());
      ReadWinPilotPolar();
      break;
    }
    case kProfile: {
      zvfuzz::MemoryFile f("/nonexistent-zevaro-fuzz/input/pilot.prf", text, length);
      ZVProfileLoad(f.path());
      break;
    }
    case kLanguage: {
      zvfuzz::MemoryFile f("/nonexistent-zevaro-fuzz/input/FUZZ.LNG", text, length);
      ZVReadLanguageFile(f.path());
      FUZZ_CHECK(zvfuzz::ValidUtf8(ZVLangSuffix));
      break;
    }
    case kMessages: {
      // ZVLangSuffix outlives an input, and a kLanguage input in the same process may have filled
      // it. It is cleared to go with the unprefixed file name served below.
      ZVLangSuffix[0] = '\0';
      zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Language", "_MSG.TXT"), text, length);
      ZVLoadMessages(false);
      // Tokens 0 to 2999 are asked for whether or not the file defines them, so the answer for a
      // missing one must be valid UTF-8 too.
      for (unsigned i = 0; i < 3000; ++i) FUZZ_CHECK(zvfuzz::ValidUtf8(MsgToken(i)));
      ZVUnloadMessage();
      break;
    }
    case kHelp: {
      ZVLangSuffix[0] = '\0';
      zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Language", "_HELP.TXT"), text, length);
      for (const char* token : {"_@H1_", "_@H123_", "_@H9999_"}) FUZZ_CHECK(zvfuzz::ValidUtf8(ZVgethelptext(token)));
      break;
    }
    case kMenu: {
      zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Configuration", "fuzz.txt"), text, length);
      std::strcpy(szInputFile, "fuzz.txt");
      // Drops what an earlier menu left, so that readFile starts from the same state for each
      // input.
      InputEvents::ResetForTest();
      InputEvents::readFile();
      // The menu's texts live until the next menu; here that is now.
      InputEvents::ResetForTest();
      break;
    }
    case kChecklist: {
      zvfuzz::MemoryFile f("/nonexistent-zevaro-fuzz/input/notepad.txt", text, length);
      LoadChecklist(f.path(), false);
      for (const ChecklistPage& page : ChecklistPages()) {
        FUZZ_CHECK(zvfuzz::ValidUtf8(page.title));
        FUZZ_CHECK(zvfuzz::ValidUtf8(page.body));
      }
      ClearChecklist();
      break;
    }
  }
  return 0;
}
