// The logger's side of the task engine's go-to (calc/task/TaskLinks.h).
#include "calc/task/TaskLinks.h"
#include "logger/Logger.h"

bool CalcCheckDeclaration() { return CheckDeclaration(); }
