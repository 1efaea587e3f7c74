// The glide polar. Only the members the application core sets are here yet.
#pragma once

class GlidePolar {
public:
  // m/s, the MacCready used for landable targets at least.
  static double SafetyMacCready;
  // Re-derives the polar for the current ballast, bugs and weights.
  static void SetBallast();
};
