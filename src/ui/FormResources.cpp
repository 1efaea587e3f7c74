// The dialog forms of the built-in resource table. The dialog engine adds its
// forms ("600" to "694") here; none are built yet.
#include "platform/resources/NamedResources.h"

const BuiltinResource* const dialog_form_resources = nullptr;
const size_t dialog_form_resource_count = 0;
