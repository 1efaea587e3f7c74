#include "ui/Message.h"

#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"

// The dialog engine draws the queue; until it exists a message is written to
// the run-time log, so that nothing the pilot would have read is lost.
void Message::AddMessage(unsigned tshow, int type, const char* text) {
  StartupStore(". Message (%u ms, type %d): %s", tshow, type, text != nullptr ? text : "");
}

// Nothing is visible yet: the acknowledgement is only logged.
bool Message::Acknowledge(int type) {
  StartupStore(". Messages acknowledged (type %d)", type);
  return false;
}

void MSG_NotEnoughMemory() { DoStatusMessage(MsgToken(1663), MsgToken(1662)); }

void Message::Initialize(const PixelRect&) {}
void Message::Destroy() {}
