#include "ui/SysOpMode.h"

bool SysOpMode = false;
