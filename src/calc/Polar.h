#pragma once

// Loads the polar file of szPolarFile; when that fails sets the built-in
// default polar and tells the pilot.
void CalculateNewPolarCoef();
