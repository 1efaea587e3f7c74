// The dialog engine's side of PolarFallbackMessage (calc/Polar.h).
#include "calc/Polar.h"
#include "core/Language.h"
#include "core/MessageBox.h"

void PolarFallbackMessage() { MessageBoxX(MsgToken(920), MsgToken(791), mbOk); }
