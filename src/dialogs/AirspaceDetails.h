// The airspace details dialog: shows CAirspaceManager's current detail
// airspace and returns when the pilot closes it.
#pragma once

void dlgAirspaceDetails();

class CAirspace;
class WindowControl;
class ZVSurface;
// An airspace's picture on grey in the frame; which airspace is asked under
// the manager's lock (a reload may free it).
void PaintAirspacePicto(WindowControl* sender, ZVSurface& surface, const CAirspace* (*which)());
