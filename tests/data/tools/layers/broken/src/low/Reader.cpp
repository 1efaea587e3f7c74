/*
 * ReadFile turns the yes or no of AskPilot into 1 or 0.
 */
#include "low/Reader.h"

#include "../high/Dialog.h"
#include "high/Dialog.h"

int ReadFile(const char* name) { return AskPilot(name) ? 1 : 0; }
