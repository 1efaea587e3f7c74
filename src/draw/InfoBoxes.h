// Information boxes and pages, the thermal bar, the overlay colour.
#pragma once

// The data item of information box i (1 to 16) for the current map mode;
// 255 for any other i. Limited to NumDataOptions - 1.
unsigned GetInfoboxType(int i);
// The item of box i (1 to 8) for the fly mode dmMode; 255 for any other i.
unsigned GetInfoboxIndex(int i, unsigned dmMode);
bool IsThermalBarVisible();
// Steps (DrawTask, DrawFAI): task only, FAI sectors only, none, both.
void ToggleDrawTaskFAI();

// Grey level of the overlay texts, from OverColor.
extern unsigned char OverColorRef;
void SetOverColorRef();
