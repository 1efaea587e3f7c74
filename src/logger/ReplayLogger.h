// IGC flight replay.
#pragma once

class ReplayLogger {
public:
  // True while a replay runs (positions then come from the replayed file).
  static bool IsEnabled();
  static double TimeScale;
};
