// A dialog form's XML document built into a form and destroyed, the
// callbacks it may name known to the table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/MessageBox.h"
#include "platform/ZVObjects.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/ScreenScale.h"
#include "ui/WndForm.h"
#include "ui/dlgTools.h"

namespace {

void OnClick(WndButton*) {}
void OnAccess(DataField*, DataField::DataAccessKind_t) {}
void OnList(WindowControl*, ListInfo_t* info) {
  // A DrawIndex of -1 asks for the row count, not a row: the list claims three.
  if (info->DrawIndex == -1) info->ItemCount = 3;
}
void OnRowPaint(WindowControl*, ZVSurface&) {}

const CallBackTableEntry_t kTable[] = {
    ClickNotifyCallbackEntry(OnClick), DataAccessCallbackEntry(OnAccess), OnListCallbackEntry(OnList),
    OnPaintCallbackEntry(OnRowPaint), EndCallBackEntry(),
};

// Answers a message box with OK at once, so no input waits for a press.
int Answer(const char*, const char*, MsgType_t) { return IdOk; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScreenScale::screen_scale_int = 1024;
  ZVObjects_Create();
  // Static because event_queue still points at it after this function returns.
  static EventQueue queue;
  event_queue = &queue;
  SetMessageBoxAnswerer(Answer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The copy adds the terminating null the raw input lacks; a null byte inside the input ends the
  // text there.
  const std::string xml(reinterpret_cast<const char*>(data), size);
  // A null result is fine: unique_ptr then deletes nothing.
  std::unique_ptr<WndForm> form(dlgLoadFromXMLText(kTable, xml.c_str()));
  return 0;
}
