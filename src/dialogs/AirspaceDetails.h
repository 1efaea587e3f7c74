// The airspace details dialog: shows CAirspaceManager's current detail
// airspace and returns when the pilot closes it.
#pragma once

void dlgAirspaceDetails();
