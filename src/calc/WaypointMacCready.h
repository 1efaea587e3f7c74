// The MacCready towards a waypoint.
#pragma once

// 0 for an invalid index, at least the safety MacCready for a landable
// waypoint, else MACCREADY. wpmode is not used.
double GetMacCready(int wpindex, short wpmode);
