#include "ui/InitZVScreen.h"

// The dialog engine derives the layout; until then the globals stay.
void InitZVScreen() {}
