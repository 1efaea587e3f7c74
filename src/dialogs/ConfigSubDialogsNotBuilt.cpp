// Least bodies of the configuration's sub-dialogs, until their forms exist:
// each returns at once and changes nothing.
#include "dialogs/ConfigSubDialogs.h"

void dlgAirspaceWarningParamsShowModal() {}
void dlgTopologyShowModal() {}
void dlgCustomKeysShowModal() {}
void dlgCustomMenuShowModal() {}
void dlgInfoPagesShowModal() {}
void dlgBottomBarShowModal() {}
void dlgMultimapsShowModal() {}
void dlgOverlaysShowModal() {}

