/*
 * Gives the shared record its storage, starting from the member defaults.
 */
#include "calc/DerivedInfo.h"

DERIVED_INFO CALCULATED_INFO;
