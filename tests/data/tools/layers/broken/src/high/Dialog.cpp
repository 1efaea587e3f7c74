/*
 * AskPilot ignores its argument and reports whether ReadFile gives a positive number.
 */
#include "high/Dialog.h"
#include "low/Reader.h"

bool AskPilot(const char*) { return ReadFile("y") > 0; }
