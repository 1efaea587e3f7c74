// A derivative-free minimiser of one variable in the manner of NEWUOA: a
// quadratic model through three interpolation points, minimised inside a
// trust region whose radius rho shrinks from rhobeg to rhoend as the model
// proves good at each scale. The route optimiser turns its cylinder points
// with it.
#pragma once

#include <functional>

struct TrustRegionResult {
  double x = 0;     // the best point found
  double f = 0;     // its value
  int evaluations = 0;
};

// Minimises f from x0; rhoend is raised to rhobeg when larger; at most
// maxfun evaluations (at least the three of the first model).
TrustRegionResult MinimiseTrustRegion1D(const std::function<double(double)>& f, double x0, double rhobeg,
                                        double rhoend, int maxfun);
