// Page selection by mode group and page type.
#pragma once

// Shows page type modetype of mode group modeindex.
void SetModeType(short modeindex, short modetype);
