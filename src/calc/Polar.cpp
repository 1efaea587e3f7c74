#include "calc/Polar.h"

// The polar file reader is not built: the polar stays as it is.
void CalculateNewPolarCoef() {}
