// Least bodies of the page stepping, the bottom bar, the custom keys and the
// message history that the events call: each logs its call
// ("... not built: <name>") and changes nothing.
#include "core/RuntimeLog.h"
#include "ui/CustomKeys.h"
#include "ui/Message.h"
#include "ui/SetModeType.h"

void NextModeType() { StartupStore("... not built: NextModeType()\n"); }
void PreviousModeType() { StartupStore("... not built: PreviousModeType()\n"); }
void NextModeIndex() { StartupStore("... not built: NextModeIndex()\n"); }
void PreviousModeIndex() { StartupStore("... not built: PreviousModeIndex()\n"); }
void SoundModeIndex() { StartupStore("... not built: SoundModeIndex()\n"); }
void BottomBarChange(bool forward) {
  StartupStore("... not built: BottomBarChange(%s)\n", forward ? "true" : "false");
}
void BottomSounds() { StartupStore("... not built: BottomSounds()\n"); }

bool CustomKeyHandler(int key) {
  StartupStore("... not built: CustomKeyHandler(%d)\n", key);
  return false;
}

void Message::Repeat(int type) { StartupStore("... not built: Message::Repeat(%d)\n", type); }
