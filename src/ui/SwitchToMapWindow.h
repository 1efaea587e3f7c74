#pragma once

// Gives the focus back to the main window and restarts the menu time-out.
void SwitchToMapWindow();
