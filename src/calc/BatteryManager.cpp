/*
 * Turns the battery charge, status and flag into pilot messages and sounds, paced by the fix time
 * it is given. ZVBatteryManager sets itself up while its DoInit flag is raised, takes a first
 * reading 30 seconds later, then reports a changed power status on any call and compares the
 * charge with the stored one once the wait is over. Power and recharge messages first ask
 * GiveBatteryWarnings for room in the budget; falling-charge messages do not. Both parts keep
 * their state in unlocked file variables, so calls must stay on one thread.
 */
#include "calc/BatteryManager.h"

#include <cstdio>

#include "comm/Sound.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "platform/Battery.h"

namespace {

struct WarningBudget {
  // Fix time of the last allowed message; refused ones leave it alone, so the hour can run out.
  double last_time = 0;
  int numwarn = 0;
  bool toomany = false;
};

struct MonitorState {
  bool invalid = false;
  bool recharging = false;
  // 0 means that the first reading is still to come.
  int last_percent = 0;
  int last_status = 0;
  double init_time = 0;
  // Start of the current wait between charge comparisons; set back in time to shorten that wait.
  double last_time = 0;
  bool warn33 = true;
  bool warn100 = true;
};

WarningBudget budget;
MonitorState mon;

constexpr double kFirstCheck = 30;
constexpr double kCheckPeriod = 300;
constexpr double kBudgetPeriod = 3600;
constexpr int kBudgetMessages = 15;

// The fix time as the log shows it: local, then UTC.
void FixTimeText(double t, char* out, std::size_t size) {
  auto hms = [](long s, char* text, std::size_t n) {
    s %= 86400;
    // The remainder keeps the sign: 1800 s UTC with an offset of -3600 gives -1800, then 84600,
    // shown as 23:30:00.
    if (s < 0) s += 86400;
    std::snprintf(text, n, "%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
  };
  char local[16], utc[16];
  const long whole = static_cast<long>(t);
  hms(whole + UTCOffset, local, sizeof local);
  hms(whole, utc, sizeof utc);
  std::snprintf(out, size, "h%s (UTC %s)", local, utc);
}

void ShowTokenAndPercent(unsigned token, int percent) {
  char text[200];
  std::snprintf(text, sizeof text, "%s %d%%", MsgToken(token), percent);
  DoStatusMessage(text);
}

void ShowPercentAndToken(int percent, unsigned token) {
  char text[200];
  std::snprintf(text, sizeof text, "%d%% %s", percent, MsgToken(token));
  DoStatusMessage(text);
}

}  // namespace

void ResetBatteryManager() {
  budget = WarningBudget{};
  mon = MonitorState{};
  DoInit[MDI_BATTERYMANAGER] = true;
}

bool GiveBatteryWarnings(double t) {
  // A fix time before the last allowed one (a new replay, midnight without a
  // date) starts the hour again, as one long after it does.
  if (t > budget.last_time + kBudgetPeriod || t < budget.last_time) {
    budget.toomany = false;
    budget.numwarn = 1;
    budget.last_time = t;
    return true;
  }
  if (budget.toomany) return false;
  // The 16th request is refused and announced once; toomany then silences the rest.
  if (++budget.numwarn > kBudgetMessages) {
    DoStatusMessage(MsgToken(1357));
    char time[64];
    FixTimeText(t, time, sizeof time);
    StartupStore("... Too many battery warnings, disabling Battery Manager at %s%s", time, "\r\n");
    budget.toomany = true;
    return false;
  }
  budget.last_time = t;
  return true;
}

void ZVBatteryManager(double t) {
  // Tested before the DoInit flag, so a monitor that has switched itself off stays off until
  // ResetBatteryManager.
  if (!battInitialized || mon.invalid) return;
  const int percent = PDABatteryPercent;

  if (DoInit[MDI_BATTERYMANAGER]) {
    mon = MonitorState{};
    budget.numwarn = 0;
    DoInit[MDI_BATTERYMANAGER] = false;
    if (!HaveBatteryInfo || percent < 1 || percent > 100) {
      StartupStore("... ZV BatteryManager V1: internal battery information not available, function disabled%s",
                   "\r\n");
      mon.invalid = true;
      return;
    }
    StartupStore(". ZV Battery Manager V1 started, current charge=%d%%%s", percent, "\r\n");
    mon.init_time = t;
  }

  const int status = PDABatteryStatus;
  if (mon.last_percent == 0) {
    if (t < mon.init_time) mon.init_time = t;  // time went back: wait again
    if (t < mon.init_time + kFirstCheck) return;
    if (percent <= 50) {
      mon.last_time = t;
      ShowTokenAndPercent(1352, percent);
      if (percent <= 0) {
        StartupStore("... ZV Battery Manager disabled, low battery %s", "\r\n");
        DoStatusMessage(MsgToken(1353));
        mon.invalid = true;
        return;
      }
    }
    mon.last_percent = percent;
    if (status != Battery::UNKNOWN) mon.last_status = status;
    return;
  }

  // Not held back by the five-minute wait. The new status is stored even when the budget refuses
  // the message, so that change is not told later.
  if (status != Battery::UNKNOWN && status != mon.last_status) {
    const unsigned token = status == Battery::OFFLINE ? 514
                           : status == Battery::ONLINE ? 515
                           : status == Battery::BACKUP_POWER ? 119
                                                             : 0;
    if (token != 0 && GiveBatteryWarnings(t)) DoStatusMessage(MsgToken(token));
    mon.last_status = status;
  }

  if (t < mon.last_time) mon.last_time = t;  // time went back: wait again
  if (t < mon.last_time + kCheckPeriod) return;

  if (percent > mon.last_percent) {
    mon.last_percent = percent;
    // A rising charge arms the one-time messages at 30 and 100 percent again.
    mon.warn33 = mon.warn100 = true;
    if (!mon.recharging) {
      mon.recharging = true;
      if (PDABatteryFlag == Battery::CHARGING || status == Battery::ONLINE) {
        if (GiveBatteryWarnings(t)) DoStatusMessage(MsgToken(124));
        mon.last_time = t;
      }
    }
    return;
  }
  // last_time stays as it was, so once the wait is over a drop is noticed on the very next call.
  if (percent == mon.last_percent) {
    if (percent == 100 && mon.recharging && mon.warn100) {
      if (GiveBatteryWarnings(t)) DoStatusMessage(MsgToken(123));
      mon.warn100 = false;
      mon.last_time = t;
    }
    return;
  }

  mon.recharging = false;
  if (percent <= 5) {
    ShowPercentAndToken(percent, 1354);
    ZVSound("ZV_RED.WAV");
    mon.last_percent = percent;
    mon.last_time = t - 240;  // next check in a minute
  } else if (percent <= 10) {
    ShowPercentAndToken(percent, 1355);
    mon.last_percent = percent;
    mon.last_time = t - 180;  // next check in two minutes
  } else if (percent <= 20) {
    ShowPercentAndToken(percent, 1356);
    mon.last_time = t;
    mon.last_percent = percent;
  } else if (percent <= 30) {
    // Said once between 21 and 30 percent, until the charge rises; the lower bands warn at each
    // drop they find.
    if (mon.warn33) {
      ShowTokenAndPercent(1352, percent);
      mon.warn33 = false;
    }
    mon.last_time = t;
    mon.last_percent = percent;
  } else if (percent <= 50) {
    mon.last_time = t;
    mon.last_percent = percent;
  }
}
