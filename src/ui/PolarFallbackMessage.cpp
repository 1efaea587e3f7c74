// The dialog engine's side of PolarFallbackMessage (calc/PolarFile.h).
#include "calc/PolarFile.h"
#include "core/Language.h"
#include "ui/MessageBox.h"

void PolarFallbackMessage() { MessageBoxX(MsgToken(920), MsgToken(791), mbOk); }
