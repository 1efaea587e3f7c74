// The choice list of a property.
#pragma once

class WndProperty;

// Lets the pilot pick one entry of the property's field's choice list:
// 0 when a picker is already open, -1 when the form cannot be built, else 1.
int dlgComboPicker(WndProperty* property);
