// Linux key codes to the program's key codes: HOME, digits and letters; any
// other code passes unchanged.
#pragma once

unsigned TranslateKeyCode(unsigned linux_code);
