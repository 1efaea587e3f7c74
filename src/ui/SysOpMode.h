// The maintenance command mode.
#pragma once

// The maintenance command mode is active.
extern bool SysOpMode;
