// The choice list of a property.
#pragma once

class WndProperty;

// Lets the pilot pick one entry of the property's field's choice list.
void dlgComboPicker(WndProperty* property);
