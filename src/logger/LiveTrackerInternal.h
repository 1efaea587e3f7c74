// What the live tracker's files share: the point queue and its lock, the run
// flags and waits, the working copies of the settings, the two interfaces'
// requests and codes and the radar. Tests use it to drive single steps.
#pragma once

#include <Poco/Event.h>

#include <atomic>
#include <cstddef>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include <picojson.h>

#include "core/Locks.h"

struct livetracker_point_t {
  unsigned long unix_timestamp = 0;  // UTC seconds since 1970
  int flying = 0;
  double latitude = 0;
  double longitude = 0;
  double alt = 0;                 // navigation altitude, m
  double ground_speed = 0;        // m/s
  double course_over_ground = 0;  // degrees

  bool operator==(const livetracker_point_t&) const = default;
};

namespace livetracker {

constexpr size_t kTextSize = 100;

// Guards the queue; nothing else is taken inside it.
extern Mutex _t_mutex;
extern std::deque<livetracker_point_t> _t_points;
extern Poco::Event NewDataEvent;
extern std::atomic<bool> _t_run;
extern std::atomic<bool> _t_radar_run;

// Working copies made at the start.
extern char _server_name[kTextSize];
extern int _server_port;
extern char _username[kTextSize];
extern char _pilotname[kTextSize];
extern char _password[kTextSize];
extern char _aircraft_type[kTextSize];
extern short _aircraft_category;
extern bool _simulator;
extern int _interval;

// Interface 2 and the radar.
extern int sid;
extern std::string pwt;
extern int userid;
extern const char* const g_deviceID;  // "ZEVARO"
extern std::string g_ut;
extern std::string g_otpQuestion;
extern int g_sync;
extern std::string g_appSecret;
// The secret and the question from the store entry; false without a valid one.
bool LoadApplicationEntry();

// Queue helpers, each under _t_mutex.
bool PeekHead(livetracker_point_t& point);
// Removes the head when it is still this point (the calculation thread may
// have dropped it meanwhile).
void RemoveHead(const livetracker_point_t& point);
size_t QueueLength();
std::vector<livetracker_point_t> QueuedPoints();

// 1 when the run flag was cleared, else 0 after ms / 1000 + 1 steps.
int InterruptibleSleep(unsigned ms);
int InterruptibleSleepRadar();
// Waits up to the data wait for a new point (or a stop).
void WaitForNewData();

// The sender loops and the radar loop.
void LiveTrackerThread();
void LiveTrackerThread2();
void LiveTrackRadarThread2();

}  // namespace livetracker

// Seconds since 1970 of a UTC calendar time (tm_mon 0..11, overflowing into
// years; tm_year from 1900).
time_t mkgmtime(const struct tm* ptmbuf);

// Interface 1.
int GetUserIDFromServer();
bool SendStartOfTrackPacket(unsigned int* packet_id, unsigned int* session_id, int userid);

// Interface 2 and its codes.
std::string md5(const std::string& text, bool tolower);
std::string passwordToken(const char* plainTextPassword, const char* sessionID);
std::string intToGBase64(long long num);
std::string DeltaRLE(const std::vector<long long>& data);
int GetUserIDFromServer2();
bool SendGPSPointPacket2(unsigned int* packet_id);
bool SendEndOfTrackPacket2(unsigned int* packet_id);
// The points request of the oldest points that fit its path, and how many.
std::string PointsPath2(const std::vector<livetracker_point_t>& points, unsigned packet_id, size_t* taken);

// The radar.
std::string VerificationCode(const std::string& question);
// A gzip body inflated into out, which grows in steps of at least 4 KiB up to
// 1 MiB; false (out empty) for a stream that is damaged, cut or larger.
bool InflateGzip(const char* data, size_t length, std::string& out);
// One call of the service's API; a null value when there was no answer.
picojson::value callLiveTrack24(const std::string& subURL, bool calledSelf);
// One friends request and the update of the traffic table; 1 when a reply
// was handled.
int LiveTrack24_Radar();
