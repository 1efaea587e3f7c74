// The recorder's side of comm/LoggerHooks.h.
#include "comm/LoggerHooks.h"

#include "logger/LogNMEA.h"

void CommLogNMEA(const char* line, int port) { LogNMEA(line, port); }
