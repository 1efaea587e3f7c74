// Side-view page state kept in the profile.
#pragma once

// Per side-view page: 1 when its top view is north up, 0 when it turns with
// the view direction.
extern int MMNorthUp_Runtime[4];
