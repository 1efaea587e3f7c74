// The start-up's side of the task engine (calc/task/TaskLinks.h).
#include "calc/task/TaskLinks.h"
#include "app/dlgStartup.h"

bool CalcTakeFullResetAsked() {
  const bool asked = FullResetAsked;
  FullResetAsked = false;
  return asked;
}
