/*
 * Computes and rates a required glide ratio; 1000 m from 2000 m up gives 0.5, raised to 1, and 999
 * normally rates 3.
 */
#include "calc/GlideRatio.h"

#include "calc/GlidePolar.h"

double CalculateGlideRatio(double distance, double height) {
  if (!(height > 0)) return 999;
  const double gr = distance / height;
  if (!(gr >= 0 && gr <= 200)) return 999;
  return gr < 1 ? 1 : gr;
}

short GetVisualGlideRatio(double arrival, double gr) {
  if (!(arrival > 100)) return 3;
  if (gr <= GlidePolar::bestld * 0.7) return 1;
  if (gr <= GlidePolar::bestld) return 2;
  return 3;
}
