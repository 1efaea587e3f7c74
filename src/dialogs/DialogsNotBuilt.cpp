// Least bodies of the dialogs other dialogs open, until they are built.
#include "dialogs/dlgTaskCalculator.h"

// Shows nothing.
void dlgTaskCalculatorShowModal() {}
