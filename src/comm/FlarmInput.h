// FLARM traffic input: the unit's status (PFLAU), one sentence per aircraft
// (PFLAA) and its versions (PFLAV) fill the FLARM state and the 50 traffic
// slots of NMEA_INFO; the slots age once per calculation pass.
//
// Everything here runs with LockFlightData held (receive threads, the
// calculation thread); the state between sentences is shared by all ports.
#pragma once

#include <cstddef>

struct NMEA_INFO;

// Degrees per metre north and east at the own position, from the last PFLAU.
extern double FLARM_NorthingToLatitude;
extern double FLARM_EastingToLongitude;

// The sentence handlers behind NMEAParser::PFLAU, PFLAA and PFLAV: text is
// the sentence after its tag and comma, params[0] the first data field.
// isFlarm is the receiving parser's flag; flarmPorts the number of slots
// whose parser has a fix and has seen FLARM.
bool FLARM_ParsePFLAU(const char* text, char** params, size_t nparams, NMEA_INFO* pGPS, bool& isFlarm,
                      int flarmPorts);
bool FLARM_ParsePFLAA(const char* text, char** params, size_t nparams, NMEA_INFO* pGPS, bool& isFlarm);
bool FLARM_ParsePFLAV(const char* text, char** params, size_t nparams, NMEA_INFO* pGPS);

// The slot of a FLARM identifier (existing, free, or the oldest unlocked
// ghost, then zombie, cleared); -1 when every slot is taken.
int FLARM_FindSlot(NMEA_INFO* pGPS, long Id);
// Clears slot i (0 to 49) but its position and the traffic calculations' values.
void FLARM_EmptySlot(NMEA_INFO* pGPS, int i);
// Ages every slot (live, zombie, ghost, cleared) and feeds the trace ring.
void FLARM_RefreshSlots(NMEA_INFO* pGPS);
// The message and sound of a ghost traffic that comes back.
void CheckBackTarget(NMEA_INFO* pGPS, int flarmslot);

// Forgets the state kept between sentences (the two-port conflict, the
// announcements, the refresh pass counter): for tests.
void FLARM_ResetInputState();

// Moves the reserved waypoint of the locked FLARM target; called under
// LockFlightData (the task data lock, taken inside, ranks after it).
void FLARM_SetTargetWaypoint(double lat, double lon, double alt);
