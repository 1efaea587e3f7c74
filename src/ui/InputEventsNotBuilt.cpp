// Least bodies of the handlers whose dialogs and subsystems are not built yet.
// Each is bound by name; the menu table marks it as not built.
#include "ui/InputEvents.h"

void InputEvents::eventAdjustForecastTemperature(const char*) {}
void InputEvents::eventAnalysis(const char*) {}
void InputEvents::eventCalculator(const char*) {}
void InputEvents::eventChecklist(const char*) {}
void InputEvents::eventNearestAirspaceDetails(const char*) {}
void InputEvents::eventNearestWaypointDetails(const char*) {}
void InputEvents::eventRepeatStatusMessage(const char*) {}
void InputEvents::eventSetup(const char*) {}
void InputEvents::eventAirSpace(const char*) {}
void InputEvents::eventStatus(const char*) {}
void InputEvents::eventTerrainTopology(const char*) {}
void InputEvents::eventDeclutterLabels(const char*) {}
void InputEvents::eventMyMenu(const char*) {}
void InputEvents::eventTimeGates(const char*) {}
void InputEvents::eventInfoStripe(const char*) {}
void InputEvents::eventInfoPage(const char*) {}
void InputEvents::eventModeType(const char*) {}
void InputEvents::eventShowMultiselect(const char*) {}
void InputEvents::eventWifi(const char*) {}
