#include "calc/task/TrustRegion1D.h"

#include <algorithm>
#include <cmath>

namespace {

struct Sample {
  double x, f;
};

// The quadratic through three samples, as slope g and curvature h at x.
void Model(const Sample s[3], double x, double* g, double* h) {
  const double s0 = s[0].x - x, s1 = s[1].x - x, s2 = s[2].x - x;
  const double d01 = (s[1].f - s[0].f) / (s1 - s0);
  const double d12 = (s[2].f - s[1].f) / (s2 - s1);
  const double d012 = (d12 - d01) / (s2 - s0);
  *g = d01 - d012 * (s0 + s1);
  *h = 2 * d012;
}

int BestOf(const Sample s[3]) {
  int b = 0;
  for (int i = 1; i < 3; ++i) {
    if (s[i].f < s[b].f) b = i;
  }
  return b;
}

}  // namespace

TrustRegionResult MinimiseTrustRegion1D(const std::function<double(double)>& f, double x0, double rhobeg,
                                        double rhoend, int maxfun) {
  TrustRegionResult result;
  int nf = 0;
  auto evaluate = [&](double x) {
    ++nf;
    return f(x);
  };
  if (!(rhobeg > 0) || !std::isfinite(x0)) {
    result.x = x0;
    result.f = evaluate(x0);
    result.evaluations = nf;
    return result;
  }
  rhoend = std::clamp(rhoend, 0.0, rhobeg);
  maxfun = std::max(maxfun, 3);

  // The first model: the start, one step on and, as NEWUOA does, one step
  // back or, when the step on went down, a second step on.
  Sample s[3];
  s[0] = {x0, evaluate(x0)};
  s[1] = {x0 + rhobeg, evaluate(x0 + rhobeg)};
  const double third = s[1].f < s[0].f ? x0 + 2 * rhobeg : x0 - rhobeg;
  s[2] = {third, evaluate(third)};

  double rho = rhobeg;
  double delta = rhobeg;
  // Lowers rho one stage; false when it is at its end already.
  auto reduceRho = [&]() {
    if (rho <= rhoend) return false;
    const double old = rho;
    const double ratio = rho / rhoend;
    if (ratio <= 16) {
      rho = rhoend;
    } else if (ratio <= 250) {
      rho = std::sqrt(rho * rhoend);
    } else {
      rho *= 0.1;
    }
    delta = std::max(0.5 * old, rho);
    return true;
  };
  // Brings the sample farthest from the best within rho of it, on the side
  // away from the third; false when no evaluation is left or none is needed.
  auto improveGeometry = [&](int bestIndex) {
    int far = -1;
    double farDistance = 2 * rho;
    for (int i = 0; i < 3; ++i) {
      if (i == bestIndex) continue;
      const double d = std::fabs(s[i].x - s[bestIndex].x);
      if (d > farDistance) {
        farDistance = d;
        far = i;
      }
    }
    if (far < 0 || nf >= maxfun) return false;
    const int other = 3 - bestIndex - far;
    const double side = s[other].x >= s[bestIndex].x ? -1 : 1;
    const double x = s[bestIndex].x + side * rho;
    s[far] = {x, evaluate(x)};
    return true;
  };

  while (nf < maxfun) {
    const int b = BestOf(s);
    const double xopt = s[b].x, fopt = s[b].f;
    double g, h;
    Model(s, xopt, &g, &h);
    if (!std::isfinite(g) || !std::isfinite(h)) break;
    double step;
    if (h > 0) {
      step = std::clamp(-g / h, -delta, delta);
    } else {
      step = g > 0 ? -delta : delta;
    }
    const double dnorm = std::fabs(step);
    if (dnorm < 0.5 * rho) {
      // The model is good at this scale: check the samples lie close, then
      // go to the next scale.
      if (improveGeometry(b)) continue;
      if (!reduceRho()) break;
      continue;
    }

    const double xnew = xopt + step;
    bool known = false;
    for (const Sample& k : s) known = known || std::fabs(xnew - k.x) <= 1e-12 * std::max(1.0, std::fabs(xnew));
    if (known) {
      // Rounding put the step on a sample: the model has nothing to add.
      if (!reduceRho()) break;
      continue;
    }
    const double fnew = evaluate(xnew);
    const double predicted = -(g * step + 0.5 * h * step * step);
    const double actual = fopt - fnew;
    const double ratio = predicted > 0 ? actual / predicted : (actual > 0 ? 1 : -1);
    if (ratio <= 0.1) {
      delta = 0.5 * dnorm;
    } else if (ratio <= 0.7) {
      delta = std::max(0.5 * delta, dnorm);
    } else {
      delta = std::max(0.5 * delta, 2 * dnorm);
    }
    if (delta <= 1.5 * rho) delta = rho;

    // The new sample replaces the one farthest from the best of the four.
    const Sample candidate{xnew, fnew};
    const double bestX = fnew < fopt ? xnew : xopt;
    int drop = -1;
    double dropDistance = -1;
    for (int i = 0; i < 3; ++i) {
      if (s[i].x == bestX) continue;
      const double d = std::fabs(s[i].x - bestX);
      if (d > dropDistance) {
        dropDistance = d;
        drop = i;
      }
    }
    if (drop >= 0 && (fnew < fopt || std::fabs(xnew - bestX) < dropDistance)) s[drop] = candidate;

    if (ratio <= 0.1 && dnorm <= rho * 1.000001) {
      if (improveGeometry(BestOf(s))) continue;
      if (!reduceRho()) break;
    }
  }
  const int b = BestOf(s);
  result.x = s[b].x;
  result.f = s[b].f;
  result.evaluations = nf;
  return result;
}
