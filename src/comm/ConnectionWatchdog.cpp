/*
 * Checks the device slots at each call, then reacts to the result. RunMonitor works under the
 * flight-data and comm locks: it picks the active GPS slot, resets silent parsers and withdraws
 * FLARM and baro data that can no longer be relied on. ConnectionProcessTimer copies the outcome
 * out, releases the locks and only then plays sounds, updates the connection state and restarts
 * ports. What must be remembered from one check to the next is in the shared state, so messages
 * mark changes and are not repeated at each check.
 */
#include "comm/ConnectionWatchdog.h"

#include <cmath>
#include <cstdio>

#include "core/DerivedInfo.h"
#include "comm/BaroSource.h"
#include "comm/Device.h"
#include "comm/DeviceSend.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "comm/UiHooks.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"

namespace {

// State kept between checks.
struct WatchdogState {
  double lastGPSAltitudeOffset = 0;
  int lastActiveSlot = 0;
  bool lastConnected = false;
  // Set once the loss of the connection has been announced, cleared by the next connection.
  bool waitingConnection = false;
  bool waitingFix = false;
  // Keeps the lost-connection sound quiet until there has been a connection to lose.
  bool noConnectionYet = true;
  bool silent[NUMDEV] = {};
  bool lastValidBaro = false;
  bool baroProblemLogged = false;
  // Both last altitudes start at -1, which stands for no reading yet.
  double lastBaro = -1;
  double lastGPSAltitude = -1;
  int baroSame = 0;
  int gpsSame = 0;
  int baroRecoveries = 0;
  int flarmLostMessages = 0;
};
WatchdogState state;

constexpr unsigned kStartBeats = 20;
constexpr int kMaxFlarmLostMessages = 10;
constexpr int kMaxPortMessages = 15;
constexpr int kRestartTicks = 90;  // 45 s of 500 ms ticks

// The signed difference survives a wrap of the beat counter, and a stamp slightly ahead of it
// counts as recent. With the counter at 100 and 9 beats allowed, a stamp of 91 passes and 90 does
// not.
bool Within(unsigned hb, unsigned beats) {
  return static_cast<int>(ZVHearthBeats - hb) <= static_cast<int>(beats);
}

// The baro flag is not among these; callers that want it off clear it themselves.
void ClearInstrumentFlags(NMEA_INFO& info) {
  info.AirspeedAvailable = false;
  info.VarioAvailable = false;
  info.NettoVarioAvailable = false;
  info.AccelerationAvailable = false;
  EnableExternalTriggerCruise = false;
}

// Every slot's parser starts again; the active GPS source stays the only one
// that writes the position.
void ResetAllParsers(int active) {
  for (int i = 0; i < NUMDEV; ++i) {
    DeviceList[i].nmeaParser._Reset();
    DeviceList[i].nmeaParser.activeGPS = i == active;
  }
}

// A valid fix beats a GPS source heard lately, which beats a mere connection. Within a pass the
// lowest slot wins, and 0 is also the answer when no slot qualifies.
int ChooseActiveSlot() {
  for (int i = 0; i < NUMDEV; ++i) {
    if (DeviceList[i].nmeaParser.gpsValid) return i;
  }
  for (int i = 0; i < NUMDEV; ++i) {
    if (devIsGPSSource(&DeviceList[i]) && Within(DeviceList[i].HB, 9)) return i;
  }
  for (int i = 0; i < NUMDEV; ++i) {
    if (DeviceList[i].nmeaParser.connected) return i;
  }
  return 0;
}

// Steps under the flight-data and comm locks; returns the active slot.
int RunMonitor(NMEA_INFO& info) {
  const int active = ChooseActiveSlot();
  for (int i = 0; i < NUMDEV; ++i) DeviceList[i].nmeaParser.activeGPS = i == active;
  // During the first 20 beats only the active slot is chosen, so devices that have not spoken yet
  // are not treated as lost.
  if (ZVHearthBeats < kStartBeats) return active;

  if (info.FLARM_Available && info.Time - LastFlarmCommandTime > 2.0 * ZVTime_Real) {
    // The limit covers only the log line and the message; the FLARM data is withdrawn at every
    // loss.
    if (state.flarmLostMessages < kMaxFlarmLostMessages) {
      ++state.flarmLostMessages;
      StartupStore(". FLARM lost! Disable FLARM functions !%s", "\n");
      DoStatusMessage(MsgToken(947));
    }
    info.FLARM_Available = false;
    info.FLARM_SW_Version = 0;
    info.FLARM_HW_Version = 0;
  }

  int validBaro = 0;
  int invalidBaro = 0;
  for (int i = 0; i < NUMDEV; ++i) {
    DeviceDescriptor_t& d = DeviceList[i];
    if (d.Disabled) continue;
    NMEAParser& parser = d.nmeaParser;
    if (Within(d.HB, 10)) {
      state.silent[i] = false;
      if (devIsBaroSource(&d) || parser.RMZAvailable || parser.TASAvailable) ++validBaro;
      continue;
    }
    if (i == active && parser.gpsValid) {
      StartupStore("... GPS Port %d no hearthbeats, but still gpsValid: forced invalid  %s\r\n", i, "");
    }
    if (info.BaroAltitudeAvailable && (&d == pDevPrimaryBaroSource || parser.RMZAvailable || parser.TASAvailable)) {
      ++invalidBaro;
    }
    parser._Reset();
    parser.activeGPS = false;
    // The instrument flags are shared by all slots, so they are cleared only when a slot falls
    // silent. Clearing them at each check would keep wiping what another, live device reports.
    if (!state.silent[i]) {
      ClearInstrumentFlags(info);
      state.silent[i] = true;
    }
  }

  if (validBaro > 0) {
    if (!state.lastValidBaro) {
      if (GotFirstBaroAltitude) {
        DoStatusMessage(MsgToken(EnableNavBaroAltitude ? 1796 : 1795));
        StartupStore("... GPS baro source back available %s\r\n", "");
        state.lastValidBaro = true;
      } else if (!state.baroProblemLogged) {
        state.baroProblemLogged = true;
        StartupStore("... GPS BARO SOURCE PROBLEM, umnanaged port activity. Wrong device? %s\r\n", "");
      }
    } else if (invalidBaro > 0 || !GotFirstBaroAltitude) {
      info.BaroAltitudeAvailable = false;
    }
  } else if (info.BaroAltitudeAvailable) {
    StartupStore("... GPS no active baro source, and still BaroAltitudeAvailable, forced off  %s%s", "", "\n");
    if (active != 0 && EnableNavBaroAltitude) {
      DoStatusMessage(MsgToken(122));
      ++PortMonitorMessages;
    } else {
      DoStatusMessage(MsgToken(121));
    }
    info.BaroAltitudeAvailable = false;
    ClearInstrumentFlags(info);
    ResetAllParsers(active);
    state.lastValidBaro = false;
  }

  if (LastRMZHB != 0 && !Within(LastRMZHB, 5)) {
    LastRMZHB = 0;
    for (DeviceDescriptor_t& d : DeviceList) d.nmeaParser.RMZAvailable = false;
  }

  if (info.BaroAltitudeAvailable && EnableNavBaroAltitude && !info.NAVWarning) {
    // The exact comparison is intended: a stuck source repeats the same value, while a working one
    // normally varies a little.
    if (info.BaroAltitude == state.lastBaro) {
      ++state.baroSame;
    } else {
      state.baroSame = 0;
      state.lastBaro = info.BaroAltitude;
    }
    if (info.Altitude == state.lastGPSAltitude) {
      ++state.gpsSame;
    } else {
      state.gpsSame = 0;
      state.lastGPSAltitude = info.Altitude;
    }
    // The count must exceed the limit, so 16 repeats are needed at first, about 80 s at one check
    // every 5 s, and 41 repeats, about 205 s, after three recoveries.
    const int limit = state.baroRecoveries >= 3 ? 40 : 15;
    // A flat baro altitude alone may be level flight or a parked aircraft. It counts as a fault
    // only while the GPS altitude keeps changing, the two differ by more than 100 and the aircraft
    // is not on the ground.
    if (state.baroSame > limit && state.gpsSame <= 1 && std::fabs(info.Altitude - info.BaroAltitude) > 100 &&
        !CALCULATED_INFO.OnGround) {
      DoStatusMessage(MsgToken(122));
      EnableNavBaroAltitude = false;
      StartupStore("... WARNING, NavBaroAltitude DISABLED due to possible fault: baro steady at %f, HGPS=%f @%s%s",
                   info.BaroAltitude, info.Altitude, "", "\n");
      state.baroSame = state.gpsSame = 0;
      state.lastBaro = state.lastGPSAltitude = -1;
      // The first three faults also restart the parsers and wait for a new first baro altitude.
      // From the fourth on, only its use for navigation is switched off.
      if (state.baroRecoveries < 3) {
        info.BaroAltitudeAvailable = false;
        ClearInstrumentFlags(info);
        ResetAllParsers(active);
        state.lastValidBaro = false;
        GotFirstBaroAltitude = false;
        ++state.baroRecoveries;
      }
    }
  }

  trackbearingminspeed = AircraftCategory == 2 ? 0 : 1;

  if (active != state.lastActiveSlot) {
    if (active == 0) {
      StartupStore("... GPS NMEA source PROBLEM, no active GPS!  %s\r\n", "");
    } else {
      StartupStore(". GPS NMEA source changed to port %d  %s\r\n", active, "");
    }
    if (PortMonitorMessages < kMaxPortMessages) {
      if (state.lastActiveSlot != 0 && DeviceList[active].nmeaParser.gpsValid) {
        char slot[16];
        std::snprintf(slot, sizeof(slot), "%d", active);
        DoStatusMessage(MsgToken(277), slot);
        ++PortMonitorMessages;
      }
    } else if (PortMonitorMessages == kMaxPortMessages) {
      StartupStore("... GOING SILENT on too many Com reportings.  %s\r\n", "");
      DoStatusMessage(MsgToken(317));
      ++PortMonitorMessages;
    }
    state.lastActiveSlot = active;
  }
  return active;
}

// An ordered or periodic restart of the ports, with no lock held: closing a
// port joins its receive thread, which may be waiting for either lock.
void RestartPorts() {
  StartupStore(". ComPort RESET ordered\r\n");
  if (CommDisplayPage() != 0) CommPortRestartEvent();
  RestartCommPorts();
}

void OrderedRestart() {
  if (!ZVForceComPortReset) return;
  // Both flags are cleared before the restart, so one order gives one restart, and periodic
  // restarts are allowed again.
  ZVDoNotResetComms = false;
  ZVForceComPortReset = false;
  RestartPorts();
}

}  // namespace

void ResetConnectionWatchdog() { state = WatchdogState{}; }

int ConnectionProcessTimer(int ticks) {
  if (GPSAltitudeOffset != state.lastGPSAltitudeOffset) {
    StartupStore(". GPS ALTITUDE OFFSET CHANGED FROM: %f TO: %f%s", state.lastGPSAltitudeOffset, GPSAltitudeOffset,
                 "\n");
    state.lastGPSAltitudeOffset = GPSAltitudeOffset;
  }

  int active;
  bool connected;
  bool navWarning;
  {
    // The order of the receive threads: flight data, then comm.
    ScopeLock flight(CritSec_FlightData);
    CommLock comm;
    // The results are copied to locals because the code below must run unlocked: it may join
    // receive threads that wait for these locks.
    active = RunMonitor(GPS_INFO);
    connected = DeviceList[active].nmeaParser.connected;
    navWarning = GPS_INFO.NAVWarning;
  }

  if (connected) {
    extGPSCONNECT = true;
    if (state.lastConnected) {
      if (navWarning) {
        if (!state.waitingFix) {
          state.waitingFix = true;
          ZVSound("ZV_GPSNOFIX.WAV");
          CommFullScreen();
          TriggerGPSUpdate();
        }
      } else if (state.waitingFix) {
        state.waitingFix = false;
        TriggerGPSUpdate();
      }
    } else {
      state.noConnectionYet = false;
      // A new connection restarts the count towards the periodic port restart.
      ticks = 0;
      if (state.waitingConnection) {
        state.waitingConnection = false;
        TriggerGPSUpdate();
      }
    }
    OrderedRestart();
  } else {
    // One missed check is tolerated. If nothing else changes extGPSCONNECT, the first check after
    // a loss only runs an ordered restart, the second announces the loss and clears extGPSCONNECT,
    // and the third raises the navigation warning here.
    if (!extGPSCONNECT) {
      ScopeLock flight(CritSec_FlightData);
      GPS_INFO.NAVWarning = true;
    }
    if (state.lastConnected) {
      OrderedRestart();
    } else {
      devLinkTimeout(nullptr);
      state.waitingFix = false;
      if (!state.waitingConnection) {
        extGPSCONNECT = false;
        state.waitingConnection = true;
        if (!state.noConnectionYet) ZVSound("ZV_GPSNOCOM.WAV");
        // The counter returns to 0 even when slots 0 and 1 are both disabled and no restart is
        // made.
        CommFullScreen();
      } else if (ticks % kRestartTicks == 0 && !ZVDoNotResetComms && !MenuActive) {
        if (!devIsDisabled(0) || !devIsDisabled(1)) {
          extGPSCONNECT = false;
          RestartPorts();
        }
        ticks = 0;
      }
      OrderedRestart();
      TriggerGPSUpdate();
    }
  }
  // Stored last, since the branches above compare with the previous check.
  state.lastConnected = connected;
  return ticks;
}
