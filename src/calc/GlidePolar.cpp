#include "calc/GlidePolar.h"

double GlidePolar::SafetyMacCready = 0.5;

// The flight computer replaces this with the polar's own derivation.
void GlidePolar::SetBallast() {}
