#include "dialogs/dlgConfiguration.h"

// No dialog yet: nothing is changed.
void dlgConfigurationShowModal(short) {}
