// Ageing of the FLARM traffic slots, once per calculation pass: part of the
// FLARM input.
#pragma once

#include "comm/FlarmInput.h"
