#pragma once

// Derives the screen globals from the window size.
void InitZVScreen();
