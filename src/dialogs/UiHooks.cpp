// The dialogs' side of ui/DialogHooks.h.
#include "ui/DialogHooks.h"

#include "dialogs/dlgThermalDetails.h"
#include "dialogs/dlgWayPointDetails.h"
#include "dialogs/dlgWayQuick.h"
#include "dialogs/dlgZVTrafficDetails.h"
#include "ui/SetModeType.h"

void PopupThermalDetails(int index) { dlgThermalDetails(index); }

void PopupTrafficDetails(int index) { dlgZVTrafficDetails(index); }

// The quick dialog closes before anything else opens. Its results 1 and 5 both lead to the
// waypoint details, with different arguments; a result not listed here does nothing.
void PopupWaypointDetails() {
  switch (dlgWayQuickShowModal()) {
    case 1:
      dlgWayPointDetailsShowModal(0);
      break;
    case 5:
      dlgWayPointDetailsShowModal(2);
      break;
    case 2:
      SetModeType(0, 1);
      break;
    default:
      break;
  }
}
