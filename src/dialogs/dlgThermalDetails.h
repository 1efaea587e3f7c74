#pragma once

// The thermal details dialog for an entry of the thermal history.
void dlgThermalDetails(int index);
