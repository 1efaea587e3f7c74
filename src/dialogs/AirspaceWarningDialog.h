// The pilot's side of the airspace warnings: each queued message becomes
// nothing, a status message or the warning dialog.
#pragma once

// Handles at most one queued warning on the main thread; false when none
// was taken (also while one is being shown).
bool ShowAirspaceWarningsToUser();
