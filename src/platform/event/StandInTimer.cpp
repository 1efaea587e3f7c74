/*
 * Lets environment variables shorten the main timer's period and log its heart beats.
 */
#include "platform/event/StandInTimer.h"

#include <cstdlib>
#include <cstring>

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"

namespace zv {

unsigned MainTimerPeriodMS(unsigned nominal_ms) {
#ifndef ZV_EREADER_BUILD
  if (const char* v = std::getenv("ZEVARO_TIMER_SPEEDUP")) {
    char* end = nullptr;
    const long factor = std::strtol(v, &end, 10);
    // The whole value must be a number: "10" turns 500 ms into 50, while "10x" or an empty value
    // keeps the nominal period.
    if (end != v && *end == '\0' && factor >= 1 && factor <= 50) {
      const unsigned period = nominal_ms / unsigned(factor);
      return period > 0 ? period : 1;
    }
  }
#endif
  return nominal_ms;
}

void LogHeartBeat() {
  const char* v = std::getenv("ZEVARO_HEARTBEAT_LOG");
  if (v != nullptr && std::strcmp(v, "1") == 0) StartupStore(". Heart beat %u", ZVHearthBeats);
}

}  // namespace zv
