// Side-view page state kept in the profile.
#pragma once

// Per side-view page: 1 when its top view is north up, 0 when it turns with
// the view direction.
extern int MMNorthUp_Runtime[4];
// The side-view page shown (0 to 3).
extern int Sideview_asp_heading_task;

int GetSideviewPage();
// The page index is held within 0 to 3.
void SetMMNorthUp(int page, int value);
int GetMMNorthUp(int page);
