// The where-am-I report: a plain-language text of the nearest places,
// water, waypoint and airport, composed on a thread of its own because it
// searches the topology layers and the whole waypoint list.
#pragma once

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <string>

class WhereAmI : public Poco::Runnable {
public:
  WhereAmI() = default;
  ~WhereAmI() override;
  WhereAmI(const WhereAmI&) = delete;
  WhereAmI& operator=(const WhereAmI&) = delete;

  // Starts the composition; false while an earlier one still runs.
  bool Start();
  bool IsDone() const { return !running.load(std::memory_order_acquire); }
  // Waits for the thread; the text is read only after it.
  void Join();
  // The text, empty before the first report.
  const char* getText() const { return toracle.c_str(); }
  void Clear() { toracle.clear(); }

  void run() override;

private:
  std::string toracle;
  std::atomic<bool> running{false};
  Poco::Thread thread{"where am I"};
};

// The compass word of a bearing (tokens 1703 to 1710).
const char* DegreesToText(double bearing);
// "<distance> <unit> <direction> <word> <type> <name>" above 3 km, else the
// near phrase, the type and the name; at most 150 characters.
std::string OracleFormatDistance(const char* name, const char* type, double distance, double bearing, int mode);
// The composition itself, on the calling thread (run calls it; tests too).
std::string ComposeWhereAmI();
// Upper case of ASCII and Latin-1 letters; other characters stay whole.
std::string UpperCaseUTF8(const std::string& text);
