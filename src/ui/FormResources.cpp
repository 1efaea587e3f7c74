// The dialog forms of the built-in resource table, named by their decimal id.
#include <cstring>

#include "platform/resources/NamedResources.h"
#include "ui/forms/frmBlueFly.h"
#include "ui/forms/frmComboPopup.h"
#include "ui/forms/frmCProbe.h"
#include "ui/forms/frmDual.h"
#include "ui/forms/frmFlySim.h"
#include "ui/forms/frmHelp.h"
#include "ui/forms/frmProgress.h"
#include "ui/forms/frmStartup.h"
#include "ui/forms/frmTextEntry_Keyboard.h"

namespace {

#define FORM(id) {#id, reinterpret_cast<const uint8_t*>(form_##id), sizeof(form_##id) - 1}

const BuiltinResource forms[] = {
    FORM(612), FORM(613), FORM(616), FORM(617), FORM(658), FORM(659), FORM(683), FORM(688), FORM(689),
    FORM(636), FORM(637), FORM(638), FORM(650), FORM(664), FORM(665), FORM(676), FORM(677), FORM(692),
    FORM(693),
};

#undef FORM

}  // namespace

const BuiltinResource* const dialog_form_resources = forms;
const size_t dialog_form_resource_count = sizeof(forms) / sizeof(forms[0]);
