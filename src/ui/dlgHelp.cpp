#include "ui/dlgHelp.h"

#include "core/Language.h"
#include "core/MessageBox.h"

// Until the help form exists the text is shown in a message box.
void dlgHelpShowModal(const char* caption, const char* helptext) {
  if (helptext == nullptr || *helptext == '\0') return;
  const char* text = helptext[0] == '_' && helptext[1] == '@' ? ZVgethelptext(helptext) : helptext;
  MessageBoxX(text, caption != nullptr ? caption : "", mbOk);
}
