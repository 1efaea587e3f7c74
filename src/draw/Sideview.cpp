#include "draw/Sideview.h"

int MMNorthUp_Runtime[4] = {};
