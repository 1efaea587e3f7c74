// The program's font, a Font with a face. Faces load with the font module;
// until then no font is loaded.
#pragma once

#include "platform/screen/Font.h"

class ZVFont : public Font {};
