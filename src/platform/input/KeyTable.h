// Linux key codes to the program's key codes: HOME, digits, letters, space,
// comma, dot, slash and the right shift; any other code passes unchanged.
#pragma once

unsigned TranslateKeyCode(unsigned linux_code);
