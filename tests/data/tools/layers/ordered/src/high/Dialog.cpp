/*
 * Defines the hook LowAsk by passing the question on to AskPilot.
 */
#include "high/Dialog.h"
#include "low/Reader.h"

bool LowAsk(const char* question) { return AskPilot(question); }
