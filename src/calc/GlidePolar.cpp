#include "calc/GlidePolar.h"

double GlidePolar::SafetyMacCready = 0.5;
double GlidePolar::polar_a = 0;
double GlidePolar::polar_b = 0;
double GlidePolar::polar_c = 0;
double GlidePolar::bestld = 1;
unsigned GlidePolar::_Vbestld = 2;

// The flight computer replaces this with the polar's own derivation.
void GlidePolar::SetBallast() {}
