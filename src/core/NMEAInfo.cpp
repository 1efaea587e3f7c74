/*
 * Defines the single instrument record that the program's threads share.
 */
#include "core/NMEAInfo.h"

NMEA_INFO GPS_INFO;
