// Fixed trigonometry of the drawing code: 4096 steps per turn, measured
// clockwise from straight up.
#pragma once

namespace zvscreen {

// sin(i * 360 / 4096 degrees) * 1024, rounded; i taken modulo 4096.
int ISine(int i);
// sin(i * 360 / 4096 degrees); i taken modulo 4096.
double Sine(int i);
// The table index of an angle in degrees: (int(angle * 65536 / 360) >> 4) mod 4096.
int SineIndex(double degrees);
// An angle folded into [0, 360).
double FoldAngle360(double degrees);

}  // namespace zvscreen
