/*
 * Turns position fixes into timed track points in a queue and starts and stops the threads that
 * send them and run the radar. LiveTrackerInit copies the settings into shared variables before it
 * starts a thread; LiveTrackerUpdate then queues points and signals NewDataEvent. A reader copies
 * the oldest point with PeekHead and takes it out with RemoveHead afterwards, so the lock is not
 * held in between. The queue and its timing are guarded by _t_mutex, and two atomic flags keep the
 * threads' waits going. LiveTrackerShutdown lowers the flags, wakes the waits and joins the
 * threads.
 */
#include "logger/LiveTracker.h"

#include <Poco/Exception.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/PasswordStore.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"
#include "logger/LiveTrackerHttp.h"
#include "logger/LiveTrackerInternal.h"
#include "lib/Clock.h"
#include "platform/Kobo.h"
#include "lib/ThreadName.h"

char LiveTrackerWebHost[LIVETRACKER_HOST_SIZE];
char LiveTrackerTrackHost[LIVETRACKER_HOST_SIZE];
int LiveTrackerTrackPort;
char LiveTrackerApiHost[LIVETRACKER_HOST_SIZE];
int LiveTrackerApiPort;
char LiveTrackerAppKey[16];
char LiveTrackerDefaultCredential[32];
LiveTrackerBounds LiveTrackerTimes;

void ResetLiveTrackerSettings() {
  CopyTruncateString(LiveTrackerWebHost, "www.livetrack24.com");
  CopyTruncateString(LiveTrackerTrackHost, "t.livetrack24.com");
  LiveTrackerTrackPort = 80;
  CopyTruncateString(LiveTrackerApiHost, "api.livetrack24.com");
  LiveTrackerApiPort = 80;
  CopyTruncateString(LiveTrackerAppKey, "k7Tmq");
  CopyTruncateString(LiveTrackerDefaultCredential, "pomar");
}

namespace {
// The settings hold their values from the program's load on.
const bool settingsReset = (ResetLiveTrackerSettings(), true);
}  // namespace

namespace livetracker {

// Guards _t_points and also nextDue and lastFixTime.
Mutex _t_mutex("live tracker queue");
std::deque<livetracker_point_t> _t_points;
// A signal set before the wait begins is kept, but several signals can merge into one. A woken
// reader must therefore look at the queue and not count signals.
Poco::Event NewDataEvent;  // auto-reset
std::atomic<bool> _t_run{false};
std::atomic<bool> _t_radar_run{false};

// Copies of the settings, taken before the threads start. A setting changed later has no effect on
// them until the next shutdown and start.
char _server_name[kTextSize];
int _server_port;
char _username[kTextSize];
char _pilotname[kTextSize];
char _password[kTextSize];
char _aircraft_type[kTextSize];
short _aircraft_category;
bool _simulator;
int _interval;

// Drawn anew for each start of interface 2; pwt is derived from it, so the two must change
// together.
int sid;
std::string pwt;
int userid;
const char* const g_deviceID = "ZEVARO";
std::string g_ut;
std::string g_otpQuestion;
int g_sync;
std::string g_appSecret;

namespace {

// Read by the calculation thread, which may still run while shutdown clears it.
std::atomic<bool> _inited{false};

// The next point is due at this Unix time; the last fix time seen tells a
// clock that went back (a new replay).
unsigned long nextDue = 0;
// Like nextDue, touched only under _t_mutex.
unsigned long lastFixTime = 0;

// Lets Poco run a plain function and names the thread from inside it, before the body begins.
class ThreadBody : public Poco::Runnable {
public:
  ThreadBody(void (*body)(), const char* name) : body_(body), name_(name) {}
  void run() override {
    SetCurrentThreadName(name_);
    body_();
  }

private:
  void (*body_)();
  const char* name_;
};

// These have static lifetime because a thread refers to its body object as long as it runs, even
// after Join has given up on it.
ThreadBody senderBody1(LiveTrackerThread, "live tracker");
ThreadBody senderBody2(LiveTrackerThread2, "live tracker");
ThreadBody radarBody(LiveTrackRadarThread2, "live radar");
std::unique_ptr<Poco::Thread> _ThreadTracker;
std::unique_ptr<Poco::Thread> _ThreadRadar;

// True for an empty text, so callers test for that themselves. The cast matters: isalnum is
// undefined for negative char values.
bool IsAlnum(const std::string& s) {
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A join that cannot hang shutdown: the threads' own bounds end them within
// about a second; one that still runs is logged and left.
bool Join(std::unique_ptr<Poco::Thread>& thread, const char* closed) {
  // A thread that was never started counts as stopped.
  if (!thread) return true;
  if (thread->tryJoin(5000)) {
    StartupStore("%s", closed);
    thread.reset();
    return true;
  }
  StartupStore("... LiveTracker thread did not stop");
  (void)thread.release();  // a running Poco thread must not be destroyed
  return false;
}

// On failure the pointer is empty again, which Join later takes as stopped. The caller must raise
// the run flag before the call and lower it when the result is false.
bool StartThread(std::unique_ptr<Poco::Thread>& thread, const char* name, Poco::Runnable& body) {
  try {
    thread = std::make_unique<Poco::Thread>(name);
    thread->setPriority(Poco::Thread::PRIO_NORMAL);
    thread->start(body);
    return true;
  } catch (const Poco::Exception&) {
    thread.reset();
    StartupStore("... LiveTracker thread could not start");
    return false;
  }
}

}  // namespace

// The secret and the question of the store's entry, when it holds both.
bool ReadApplicationEntry(std::string& secret, std::string& question) {
  char entry[512];
  if (!PasswordStoreGet(LIVETRACKER_APP_ENTRY, entry, sizeof entry)) return false;
  // The first blank divides the entry, so "abc def" gives "abc" and "def". A second blank stays in
  // the question and IsAlnum refuses it; with no blank both parts are empty and the entry is
  // refused.
  const char* blank = std::strchr(entry, ' ');
  secret = blank != nullptr ? std::string(static_cast<const char*>(entry), blank) : "";
  question = blank != nullptr ? std::string(blank + 1) : "";
  std::memset(entry, 0, sizeof entry);
  if (secret.empty() || secret.size() > 128 || !IsAlnum(secret)) return false;
  if (question.empty() || question.size() > 64 || !IsAlnum(question)) return false;
  return true;
}

// Compares without regard to ASCII case; null counts as an empty name.
bool IsServiceHost(const char* server) {
  char upper[kTextSize], web[LIVETRACKER_HOST_SIZE];
  CopyASCIIUpper(upper, sizeof upper, server != nullptr ? server : "");
  CopyASCIIUpper(web, sizeof web, LiveTrackerWebHost);
  return std::strcmp(upper, web) == 0;
}

bool LoadApplicationEntry() {
  // Cleared first, so that a failed read leaves both empty and not with the values of an earlier
  // start.
  g_appSecret.clear();
  g_otpQuestion.clear();
  std::string secret, question;
  if (!ReadApplicationEntry(secret, question)) return false;
  g_appSecret = secret;
  g_otpQuestion = question;
  return true;
}

// The point stays in the queue, so one whose sending fails can be tried again.
bool PeekHead(livetracker_point_t& point) {
  ScopeLock lock(_t_mutex);
  if (_t_points.empty()) return false;
  point = _t_points.front();
  return true;
}

// LiveTrackerUpdate may have dropped the old head from a full queue since PeekHead. The comparison
// keeps a different point, not yet handled, from being removed in its place.
void RemoveHead(const livetracker_point_t& point) {
  ScopeLock lock(_t_mutex);
  if (!_t_points.empty() && _t_points.front() == point) _t_points.pop_front();
}

size_t QueueLength() {
  ScopeLock lock(_t_mutex);
  return _t_points.size();
}

std::vector<livetracker_point_t> QueuedPoints() {
  ScopeLock lock(_t_mutex);
  return {_t_points.begin(), _t_points.end()};
}

namespace {
// Returns 1 when the flag went down and 0 after the full wait. The flag is read before each step,
// so a stop is noticed within one step.
int SleepWhile(const std::atomic<bool>& flag, unsigned steps) {
  for (unsigned i = 0; i < steps; ++i) {
    if (!flag.load()) return 1;
    zv::SleepMS(LiveTrackerTimes.waitStepMS);
  }
  return flag.load() ? 0 : 1;
}
}  // namespace

// Counts whole steps and one more: 2500 ms gives 3 steps and 0 ms still gives one. With the
// default step of a second that is 3 s and 1 s.
int InterruptibleSleep(unsigned ms) { return SleepWhile(_t_run, ms / 1000 + 1); }
int InterruptibleSleepRadar() { return SleepWhile(_t_radar_run, 6); }

// Comes back on a new point, at the time limit or on shutdown, without telling which; the caller
// checks the queue and the flag.
void WaitForNewData() {
  if (_t_run.load()) NewDataEvent.tryWait(LiveTrackerTimes.dataWaitMS);
}

}  // namespace livetracker

// Reads into local strings, so asking does not disturb the secret and question that running
// threads use.
bool LiveTrackerLacksServiceSecret(const char* server, int interval, bool radar) {
  const bool needs = radar || (interval > 0 && livetracker::IsServiceHost(server));
  if (!needs) return false;
  std::string secret, question;
  return !livetracker::ReadApplicationEntry(secret, question);
}

using namespace livetracker;

// Takes the fields as UTC, whatever the local time zone. Months outside 0 to 11 are carried into
// the year; days, hours, minutes and seconds are simply added up, so they may overflow their
// range.
time_t mkgmtime(const struct tm* ptmbuf) {
  long long year = 1900LL + ptmbuf->tm_year + ptmbuf->tm_mon / 12;
  int month = ptmbuf->tm_mon % 12;
  // The remainder of a negative month is negative: month -1 of 1970 becomes month 11 of 1969.
  if (month < 0) {
    month += 12;
    --year;
  }
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  auto leap = [](long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  // Leap days from 1970 up to the start of year.
  auto leapsBefore = [](long long y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
  // For 1 March 2024: 54 * 365 = 19710, 13 leap days before that year, 59 days before March and 1
  // for its own February make 19783 days.
  long long days = (year - 1970) * 365 + (leapsBefore(year) - leapsBefore(1970)) + before[month] +
                   (month > 1 && leap(year) ? 1 : 0) + ptmbuf->tm_mday - 1;
  return static_cast<time_t>(((days * 24 + ptmbuf->tm_hour) * 60 + ptmbuf->tm_min) * 60LL + ptmbuf->tm_sec);
}

void LiveTrackerInit() {
  // A second call does nothing until shutdown. The return below leaves _inited false, so a later
  // call can still start once tracking is switched on.
  if (_inited) return;
  const bool radarWanted = LiveTrackerRadar_config && EnableFLARMMap != 0;
  if (LiveTrackerInterval <= 0 && !radarWanted) return;

  if (!IsKoboWifiOn()) KoboWifiOn();

  // Friends report less often than FLARM: their targets age more slowly.
  if (AircraftCategory == umParaglider && LiveTrackerRadar_config) {
    ZVTime_Real = 60;
    ZVTime_Ghost = 120;
    ZVTime_Zombie = 360;
  }

  CopyTruncateString(_server_name, sizeof _server_name, LiveTrackersrv_Config);
  CopyTruncateString(_username, sizeof _username, LiveTrackerusr_Config);
  CopyTruncateString(_pilotname, sizeof _pilotname, PilotName_Config);
  CopyTruncateString(_password, sizeof _password, LiveTrackerpwd_Config);
  CopyTruncateString(_aircraft_type, sizeof _aircraft_type, AircraftType_Config);
  _server_port = LiveTrackerport_Config;
  _aircraft_category = AircraftCategory;
  _simulator = RUN_MODE == RUN_SIM;
  _interval = LiveTrackerInterval > 0 ? LiveTrackerInterval : 0;

  {
    // With nextDue at 0 the first usable fix is queued at once.
    ScopeLock lock(_t_mutex);
    _t_points.clear();
    nextDue = 0;
    lastFixTime = 0;
  }
  NewDataEvent.reset();
  // Must come before the threads start: while the stop is set, DoTransactionToServer refuses every
  // request.
  SetLiveTrackerNetStop(false);
  g_ut.clear();
  g_sync = 0;
  userid = -1;
  const bool haveEntry = LoadApplicationEntry();
  bool untold = false;  // the pilot switched on what cannot start

  if (_interval > 0) {
    char upper[kTextSize], web[LIVETRACKER_HOST_SIZE];
    CopyASCIIUpper(upper, sizeof upper, _server_name);
    CopyASCIIUpper(web, sizeof web, LiveTrackerWebHost);
    // Three cases in this order: an unusable name starts nothing, a foreign host gets interface 1,
    // and the service's own host gets interface 2, which needs the secret.
    if (!IsHostName(_server_name)) {
      StartupStore(". LiveTracker server is no host name: not started.");
    } else if (std::strcmp(upper, web) != 0) {
      StartupStore(". LiveTracker API V1 will use server %s if available.", _server_name);
      // Raised before the thread starts, or its first wait could find the flag down and report a
      // stop. A failed start lowers it again, and LiveTrackerUpdate then queues nothing.
      _t_run = true;
      if (!StartThread(_ThreadTracker, "live tracker", senderBody1)) _t_run = false;
    } else if (!haveEntry) {
      StartupStore(". LiveTracker API V2 needs the service's entry in the secret store: not started.");
      untold = true;
    } else {
      std::minstd_rand random(static_cast<unsigned>(MonotonicClockUS()));
      sid = static_cast<int>(std::uniform_int_distribution<int>(0, 2147483646)(random));
      pwt = passwordToken(_password, std::to_string(sid).c_str());
      StartupStore(". LiveTracker API V2 will use server %s if available.", _server_name);
      _t_run = true;
      if (!StartThread(_ThreadTracker, "live tracker", senderBody2)) _t_run = false;
    }
  }

  if (radarWanted) {
    // Independent of the sender: either thread can run without the other.
    if (!haveEntry) {
      StartupStore(". LiveTracker Radar needs the service's entry in the secret store: not started.");
      untold = true;
    } else {
      _t_radar_run = true;
      if (StartThread(_ThreadRadar, "live radar", radarBody)) {
        StartupStore(". LiveTracker Radar Enabled.");
      } else {
        _t_radar_run = false;
      }
    }
  }
  // The log alone would leave the pilot believing he is tracked.
  if (untold) DoStatusMessage(MsgToken(2361));
  // Set last, so LiveTrackerUpdate queues nothing before the setup is complete. It is set even
  // when no thread could start; _t_run then holds the points back.
  _inited = true;
}

void LiveTrackerUpdate(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  // The test for a positive interval also protects the division by _interval further down.
  if (!_inited || _interval <= 0 || !_t_run.load() || Basic.NAVWarning) return;
  // Without a GPS date a point has no time the service can place.
  if (Basic.Year < 1970 || Basic.Year > 2099 || Basic.Month < 1 || Basic.Month > 12 || Basic.Day < 1 || Basic.Day > 31) return;
  if (!std::isfinite(Basic.Latitude) || !std::isfinite(Basic.Longitude) || std::fabs(Basic.Latitude) > 90 ||
      std::fabs(Basic.Longitude) > 180) {
    return;
  }
  struct tm t{};
  t.tm_year = Basic.Year - 1900;
  t.tm_mon = Basic.Month - 1;
  t.tm_mday = Basic.Day;
  t.tm_hour = Basic.Hour;
  t.tm_min = Basic.Minute;
  t.tm_sec = Basic.Second;
  const time_t unix = mkgmtime(&t);
  if (unix < 0) return;
  const unsigned long now = static_cast<unsigned long>(unix);

  // NaN and infinity become 0 and other values are held within plus or minus the limit, so a bad
  // reading cannot reach the queue.
  auto finite = [](double v, double limit) { return std::isfinite(v) ? std::fmax(-limit, std::fmin(v, limit)) : 0.0; };
  {
    ScopeLock lock(_t_mutex);
    if (now < lastFixTime) nextDue = 0;  // the clock went back: a new replay
    lastFixTime = now;
    // With an interval of 5, a fix at 100 is queued and makes 105 the next due time; those from
    // 101 to 104 are passed over.
    if (now < nextDue) return;
    // Counted from this fix and not from the old due time, so a gap in reception is not followed
    // by a burst. The loop below keeps about half an hour: at 10 s it drops the oldest points down
    // to 180, and the new one makes 181.
    nextDue = now + static_cast<unsigned long>(_interval);

    while (_t_points.size() > static_cast<size_t>(1800 / _interval)) _t_points.pop_front();
    livetracker_point_t point;
    point.unix_timestamp = now;
    point.flying = (LiveTrackerStart_config != 0 || Calculated.Flying) ? 1 : 0;
    point.latitude = Basic.Latitude;
    point.longitude = Basic.Longitude;
    point.alt = finite(Calculated.NavAltitude, 1e6);
    point.ground_speed = finite(Basic.Speed, 1e4);
    point.course_over_ground = finite(Calculated.Heading, 360);
    _t_points.push_back(point);
  }
  // Signalled after the lock is released, so the woken thread does not run straight into it.
  NewDataEvent.set();
}

void LiveTrackerShutdown() {
  // The stop ends every wait of a transaction at once, so the joins below
  // take no longer than a wait step and a poll slice.
  SetLiveTrackerNetStop(true);
  // The flags go down before the event is set; a sender woken by it then finds that it has to
  // stop.
  _t_run = false;
  _t_radar_run = false;
  NewDataEvent.set();
  bool stopped = Join(_ThreadTracker, ". LiveTracker closed.");
  // Join stands first in the condition so that the radar thread is joined even when the tracker
  // thread did not stop.
  stopped = Join(_ThreadRadar, ". LiveRadar closed.") && stopped;
  // If a thread still runs, the stop stays set and its further requests fail; the next
  // LiveTrackerInit lifts it.
  if (stopped) SetLiveTrackerNetStop(false);
  _inited = false;
}
