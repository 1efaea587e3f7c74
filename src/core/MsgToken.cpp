// Until the language files are read, the few tokens the unit texts need have
// their English texts built in; every other token is empty.
#include "core/MsgToken.h"

const char* MsgToken(unsigned inumber) {
  switch (inumber) {
    case 2179: return "\xC2\xB0";     // degree mark
    case 2180: return "\xC2\xB0" "C";
    case 2181: return "\xC2\xB0" "F";
    default: return "";
  }
}
