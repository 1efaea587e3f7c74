// "NmeaOut": a slot whose port receives the lines of the active GPS source.
#pragma once

#include "comm/Device.h"

bool nmoRegister();
