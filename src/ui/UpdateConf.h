// The bottom-bar stripes and the pages enabled for stepping, built from the
// ConfBB and ConfIP settings whenever the profile takes effect.
#pragma once

// Mode groups with at least one enabled page.
extern bool ConfMP[10];

// When none of stripes 2 to 9 is on, stripe 1 is switched on.
void UpdateConfBB();
// Fills ConfIP and ConfMP, then the first page of each group.
void UpdateConfIP();
