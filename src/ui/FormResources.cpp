// The dialog forms of the built-in resource table, named by their decimal id.
#include <cstring>

#include "platform/resources/NamedResources.h"
#include "ui/forms/frmAnalysis.h"
#include "ui/forms/frmBasicSettings.h"
#include "ui/forms/frmBlueFly.h"
#include "ui/forms/frmBluetooth.h"
#include "ui/forms/frmComboPopup.h"
#include "ui/forms/frmCProbe.h"
#include "ui/forms/frmConfiguration.h"
#include "ui/forms/frmDual.h"
#include "ui/forms/frmFlySim.h"
#include "ui/forms/frmRadio.h"
#include "ui/forms/frmStartPoint.h"
#include "ui/forms/frmStartup.h"
#include "ui/forms/frmTarget.h"
#include "ui/forms/frmTaskCalculator.h"
#include "ui/forms/frmTaskOverview.h"
#include "ui/forms/frmTaskSettings.h"
#include "ui/forms/frmTaskWaypoint.h"
#include "ui/forms/frmAirspace.h"
#include "ui/forms/frmAirspaceClasses.h"
#include "ui/forms/frmAirspaceWarningParams.h"
#include "ui/forms/frmAirspaceSelect.h"
#include "ui/forms/frmAirspaceWarning.h"
#include "ui/forms/frmChecklist.h"
#include "ui/forms/frmIgcFile.h"
#include "ui/forms/frmLoggerReplay.h"
#include "ui/forms/frmOracle.h"
#include "ui/forms/frmProfiles.h"
#include "ui/forms/frmSetBottomBar.h"
#include "ui/forms/frmSetCustomKeys.h"
#include "ui/forms/frmSetMultimaps.h"
#include "ui/forms/frmSetTopology.h"
#include "ui/forms/frmTeamCode.h"
#include "ui/forms/frmTerminal.h"
#include "ui/forms/frmMultiSelectList.h"
#include "ui/forms/frmWayPointInfo.h"
#include "ui/forms/frmWayQuick.h"
#include "ui/forms/frmWaypointEdit.h"
#include "ui/forms/frmWaypointOutOfTerrain.h"
#include "ui/forms/frmThermalTraffic.h"
#include "ui/forms/frmWayPointSelect.h"
#include "ui/forms/frmStatus.h"
#include "ui/forms/frmWindSettings.h"
#include "ui/forms/frmHelp.h"
#include "ui/forms/frmProgress.h"
#include "ui/forms/frmTextEntry_Keyboard.h"

namespace {

// The # operator turns the id into text while ## joins it to the array name, so FORM(612) becomes
// {"612", the bytes of form_612, sizeof(form_612) - 1}. The minus one leaves out the terminating
// zero of a string literal. sizeof needs the array itself here: if a form were declared as a
// pointer, the entry would get the size of the pointer instead of the text.
#define FORM(id) {#id, reinterpret_cast<const uint8_t*>(form_##id), sizeof(form_##id) - 1}

// The ids are not in ascending order (689 is followed by 627), so a lookup cannot use a binary
// search. A new form needs its header included above and one FORM entry here; an id without a
// matching form_ array does not compile.
const BuiltinResource forms[] = {
    FORM(612), FORM(613), FORM(616), FORM(617), FORM(658), FORM(659), FORM(683), FORM(684), FORM(685), FORM(688), FORM(689),
    FORM(627), FORM(628), FORM(643), FORM(642), FORM(663), FORM(619), FORM(640), FORM(653), FORM(621), FORM(657),
    FORM(620), FORM(655),
    FORM(609), FORM(647), FORM(611), FORM(614), FORM(615), FORM(639), FORM(686), FORM(687), FORM(690), FORM(691),
    FORM(600), FORM(651), FORM(601), FORM(652), FORM(667), FORM(666), FORM(629), FORM(631), FORM(632),
    FORM(630), FORM(680), FORM(681), FORM(682),
    FORM(634), FORM(635), FORM(644), FORM(661), FORM(662), FORM(623), FORM(654), FORM(645), FORM(646),
    FORM(641), FORM(660), FORM(678), FORM(679), FORM(622), FORM(648), FORM(624), FORM(625), FORM(633), FORM(602), FORM(603),
    FORM(668), FORM(669), FORM(670), FORM(671), FORM(672), FORM(673), FORM(674), FORM(675),
    FORM(606), FORM(607), FORM(608), FORM(618), FORM(626), FORM(649), FORM(694),
    FORM(636), FORM(637), FORM(638), FORM(650), FORM(664), FORM(665), FORM(676), FORM(677), FORM(692),
    FORM(693),
};

#undef FORM

}  // namespace

// A const at namespace scope is local to its source file unless an earlier declaration makes it
// extern, so the header has to be included before this definition.
const BuiltinResource* const dialog_form_resources = forms;
// Taken from the array and not from the pointer above, whose sizeof would say nothing about the
// number of entries. It follows the table by itself when a form is added.
const size_t dialog_form_resource_count = sizeof(forms) / sizeof(forms[0]);
