/*
 * Provides the storage for the global NMEA_INFO record GPS_INFO.
 */
#include "comm/NMEAInfo.h"

NMEA_INFO GPS_INFO;
