// The bottom-bar and information-page tables built from the ConfBB and
// ConfIP settings.
#pragma once

void UpdateConfBB();
void UpdateConfIP();
