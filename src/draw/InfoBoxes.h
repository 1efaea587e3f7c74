// Information boxes and pages, the thermal bar, the overlay colour.
#pragma once

// The data item of information box i (1 to 16) for the current map mode;
// 255 for any other i. Limited to NumDataOptions - 1.
unsigned GetInfoboxType(int i);
// The item of box i (1 to 8) for the fly mode dmMode; 255 for any other i.
unsigned GetInfoboxIndex(int i, unsigned dmMode);
bool IsThermalBarVisible();
// The contest optimiser runs for gliders and paragliders, for the others
// when information page 4 of group 1 is on.
bool UseContestEngine();
// Steps (DrawTask, DrawFAI): task only, FAI sectors only, none, both.
void ToggleDrawTaskFAI();

// Grey level of the overlay texts, from OverColor.
extern unsigned char OverColorRef;
void SetOverColorRef();
