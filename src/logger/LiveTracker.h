// The live-tracking client: a queue of track points filled by the
// calculation thread, a sender thread (interface 1 for any server, interface 2
// for the service's own web host) and the friends radar.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// With a valid fix and a GPS date, queues a track point every
// LiveTrackerInterval seconds and wakes the sender; called at the end of
// every calculation cycle.
void LiveTrackerUpdate(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);

// Start and stop the sender and radar threads from the settings. Shutdown
// returns within about a second whatever the network does.
void LiveTrackerInit();
void LiveTrackerShutdown();

// Settings of the tracker that the profile does not carry: the service's web
// host (a configured server equal to it selects interface 2), the track host
// of interface 2 and the API host of the radar with their ports, the
// application key sent in the paths, and the service's default credential of
// interface 1. Hosts are host names or IPv4 addresses.
constexpr unsigned LIVETRACKER_HOST_SIZE = 100;
extern char LiveTrackerWebHost[LIVETRACKER_HOST_SIZE];    // "www.livetrack24.com"
extern char LiveTrackerTrackHost[LIVETRACKER_HOST_SIZE];  // "t.livetrack24.com"
extern int LiveTrackerTrackPort;                          // 80
extern char LiveTrackerApiHost[LIVETRACKER_HOST_SIZE];    // "api.livetrack24.com"
extern int LiveTrackerApiPort;                            // 80
extern char LiveTrackerAppKey[16];                        // "k7Tmq"
extern char LiveTrackerDefaultCredential[32];             // "pomar"
void ResetLiveTrackerSettings();

// The secret-store entry (core/PasswordStore.h) that holds the service's
// application secret and the starting question, one blank between them.
// Without it neither interface 2 nor the radar starts.
constexpr const char* LIVETRACKER_APP_ENTRY = "LiveTrack24 application";
// Whether tracking so configured (the server, the interval in seconds, the
// radar) needs that entry and the store lacks it: what the pilot is told.
bool LiveTrackerLacksServiceSecret(const char* server, int interval, bool radar);

// Bounds of the network work, in milliseconds; tests shorten them.
struct LiveTrackerBounds {
  unsigned resolveMS = 10000;   // host-name resolution
  unsigned connectMS = 10000;   // TCP connect
  unsigned sendMS = 10000;      // each piece of a request
  unsigned receiveMS = 10000;   // silence between two pieces of the answer
  unsigned requestMS = 60000;   // the whole transaction
  unsigned waitStepMS = 1000;   // one step of the interruptible waits
  unsigned dataWaitMS = 5000;   // a sender's wait for a new point
};
extern LiveTrackerBounds LiveTrackerTimes;
