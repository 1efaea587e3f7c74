#include "comm/FlarmInput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/FlarmCalculations.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "comm/UiHooks.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/waypoints/Waypoint.h"

double FLARM_NorthingToLatitude = 0;
double FLARM_EastingToLongitude = 0;

namespace {

bool flarmConflict = false;    // FLARM seen on two ports: ignored for the run
bool announceFlarm = false;    // availability to be announced
int flarmAnnouncements = 0;    // at most 10 per run
bool trafficShown = false;     // "traffic" told, "no traffic" not since
double lastTrafficTime = 0;    // GPS time a PFLAU last counted traffic
int refreshPass = 0;           // 0, 1, 2

// A PFLAA copy: at most 167 characters.
constexpr size_t kPFLAACopySize = 168;
constexpr int kMaxAnnouncements = 10;
constexpr double kBackAfterSeconds = 900;

// An unsigned 16-bit field; a field that is no such number reads as 0.
uint16_t FieldU16(char** params, size_t nparams, size_t n) {
  if (n >= nparams || params[n] == nullptr) return 0;
  const char* s = params[n];
  while (*s == ' ') ++s;
  if (!std::isdigit(static_cast<unsigned char>(*s))) return 0;
  const unsigned long v = std::strtoul(s, nullptr, 10);
  return v > 0xFFFF ? 0 : static_cast<uint16_t>(v);
}

const char* Field(char** params, size_t nparams, size_t n) {
  return (n < nparams && params[n] != nullptr) ? params[n] : "";
}

// A version field; one that is not a finite number reads as 0.
double VersionNumber(const char* field) {
  const double v = std::atof(field);
  return std::isfinite(v) ? v : 0;
}

bool ValidSlot(int i) { return i >= 0 && i < FLARM_MAX_TRAFFIC; }

// A target heard within the traffic time-out.
bool LiveTarget(const NMEA_INFO& info) {
  for (const FLARM_TRAFFIC& t : info.FLARM_Traffic)
    if (t.ID > 0 && info.Time >= t.Time_Fix && info.Time - t.Time_Fix <= ZVTime_Real) return true;
  return false;
}


// The sign shown for a traffic: up to 3 characters whole, a longer one as its
// first and its last two characters.
void ShortSign(char (&cn)[FLARM_CN_SIZE], const char* sign) {
  const size_t length = std::strlen(sign);
  if (length <= 3) {
    CopyTruncateString(cn, sign);
    return;
  }
  cn[0] = sign[0];
  cn[1] = sign[length - 2];
  cn[2] = sign[length - 1];
  cn[3] = '\0';
  if (!ValidateUTF8(cn)) CopyTruncateString(cn, sign);  // never half a character
}

// Copies src writing ",0," for every ",,", so that empty fields read as 0.
void FillEmptyFields(const char* src, char* dst, size_t size) {
  size_t n = 0;
  for (const char* p = src; *p != '\0' && n + 1 < size; ++p) {
    dst[n++] = *p;
    if (p[0] == ',' && p[1] == ',' && n + 1 < size) dst[n++] = '0';
  }
  dst[n] = '\0';
}

// No aircraft FLARM reports is farther than this (metres), in any direction.
constexpr double kFarthestTraffic = 2e7;

// The fields of a PFLAA copy, read in turn: each read takes one whole field,
// and a field that is not a number of its kind stops the reading, leaving it
// and every later field as it was.
class TrafficFields {
public:
  explicit TrafficFields(const char* text) : p_(text) {}

  bool Unsigned16(unsigned short& out, int base = 10) {
    unsigned long v;
    if (!Integer(base, v) || v > 0xFFFF) return Stop();
    out = static_cast<unsigned short>(v);
    return true;
  }
  // A FLARM identifier: hexadecimal, above 0, within a long of every build.
  bool Identifier(long& out) {
    unsigned long v;
    if (!Integer(16, v) || v == 0 || v > 0x7FFFFFFFUL) return Stop();
    out = static_cast<long>(v);
    return true;
  }
  bool Number(double& out, double limit = 1e9) {
    const char* start = Begin();
    if (start == nullptr) return false;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (!Ends(start, end) || !std::isfinite(v) || std::fabs(v) > limit) return Stop();
    out = v;
    return true;
  }

private:
  static bool FieldEnd(char c) { return c == ',' || c == '*' || c == '\0' || c == '\r' || c == '\n'; }

  bool Integer(int base, unsigned long& out) {
    const char* start = Begin();
    if (start == nullptr) return false;
    const char* digits = start;
    while (*digits == ' ') ++digits;
    if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;  // no sign
    char* end = nullptr;
    errno = 0;
    out = std::strtoul(digits, &end, base);
    return errno == 0 && Ends(digits, end);
  }
  // The start of the next field, or null once the reading stopped.
  const char* Begin() {
    if (p_ == nullptr) return nullptr;
    const char* start = p_;
    const char* q = p_;
    while (!FieldEnd(*q)) ++q;
    p_ = *q == ',' ? q + 1 : nullptr;  // no field after the last one
    return start;
  }
  // A number that fills its field.
  static bool Ends(const char* start, const char* end) { return end != start && FieldEnd(*end); }
  bool Stop() {
    p_ = nullptr;
    return false;
  }

  const char* p_;
};

}  // namespace

void FLARM_ResetInputState() {
  flarmConflict = false;
  announceFlarm = false;
  flarmAnnouncements = 0;
  trafficShown = false;
  lastTrafficTime = 0;
  refreshPass = 0;
}

bool FLARM_ParsePFLAU(const char*, char** params, size_t nparams, NMEA_INFO* pGPS, bool& isFlarm,
                      int flarmPorts) {
  if (flarmConflict || pGPS == nullptr) return false;
  if (flarmPorts > 1) {
    DoStatusMessage("FLARM DETECTED ON MULTIPLE COM PORTS! AUTO-EXCLUDING.");
    StartupStore("......... WARNING! FLARM DETECTED ON TWO COM PORTS! %s", "\n");
    pGPS->FLARM_Available = false;
    flarmConflict = true;
    isFlarm = false;
    return false;
  }

  LastFlarmCommandTime = pGPS->Time;
  if (!pGPS->FLARM_Available) announceFlarm = true;
  pGPS->FLARM_Available = true;
  isFlarm = true;

  if (announceFlarm) {
    pGPS->FLARM_SW_Version = 0;
    pGPS->FLARM_HW_Version = 0;
    if (flarmAnnouncements < kMaxAnnouncements) {
      ++flarmAnnouncements;
      DoStatusMessage(MsgToken(279));
    }
    announceFlarm = false;
  }

  double northDistance = 0, eastDistance = 0;
  DistanceBearing(pGPS->Latitude, pGPS->Longitude, pGPS->Latitude + 0.01, pGPS->Longitude, &northDistance, nullptr);
  DistanceBearing(pGPS->Latitude, pGPS->Longitude, pGPS->Latitude, pGPS->Longitude + 0.01, &eastDistance, nullptr);
  if (northDistance > 0 && eastDistance > 0) {
    FLARM_NorthingToLatitude = 0.01 / northDistance;
    FLARM_EastingToLongitude = 0.01 / eastDistance;
  } else {
    FLARM_NorthingToLatitude = 0;
    FLARM_EastingToLongitude = 0;
  }

  pGPS->FLARM_RX = FieldU16(params, nparams, 0);
  pGPS->FLARM_TX = FieldU16(params, nparams, 1);
  pGPS->FLARM_GPS = FieldU16(params, nparams, 2);
  pGPS->FLARM_AlarmLevel = FieldU16(params, nparams, 4);

  // A unit counts its received aircraft anew each second, and one near the
  // edge of its range comes and goes: traffic is told once, and its end only
  // when for the traffic time-out neither the count nor a target was seen.
  if (pGPS->FLARM_RX > 0 || pGPS->Time < lastTrafficTime) lastTrafficTime = pGPS->Time;
  if (!trafficShown && pGPS->FLARM_RX > 0) {
    trafficShown = true;
    CommFlarmTrafficEvent(true);
  } else if (trafficShown && pGPS->FLARM_RX == 0 && pGPS->Time - lastTrafficTime > ZVTime_Real &&
             !LiveTarget(*pGPS)) {
    trafficShown = false;
    CommFlarmTrafficEvent(false);
  }
  return false;
}

bool FLARM_ParsePFLAA(const char* text, char** params, size_t nparams, NMEA_INFO* pGPS, bool& isFlarm) {
  if (nparams < 6 || pGPS == nullptr || text == nullptr) return false;
  isFlarm = true;

  // A slot with an identifier of 0 or less is free: such a sentence (or one
  // whose identifier is no number) would fill a slot that stays free.
  long id = 0;
  TrafficFields idField(Field(params, nparams, 5));
  if (!idField.Identifier(id)) return false;
  const int slot = FLARM_FindSlot(pGPS, id);
  if (slot < 0) return false;

  CheckBackTarget(pGPS, slot);
  FLARM_TRAFFIC& traffic = pGPS->FLARM_Traffic[slot];
  traffic.Time_Fix = pGPS->Time;

  char copy[kPFLAACopySize];
  FillEmptyFields(text, copy, sizeof(copy));

  TrafficFields fields(copy);
  long readId = 0;
  // A field that cannot be read leaves it and every later one as it was. The
  // aircraft type is a hexadecimal digit (A unknown, B balloon, ... F obstacle).
  const bool climbRead =
      fields.Unsigned16(traffic.AlarmLevel) && fields.Number(traffic.RelativeNorth, kFarthestTraffic) &&
      fields.Number(traffic.RelativeEast, kFarthestTraffic) &&
      fields.Number(traffic.RelativeAltitude, kFarthestTraffic) && fields.Unsigned16(traffic.IDType) &&
      fields.Identifier(readId) && fields.Number(traffic.TrackBearing) && fields.Number(traffic.TurnRate) &&
      fields.Number(traffic.Speed) && fields.Number(traffic.ClimbRate);
  if (climbRead) fields.Unsigned16(traffic.Type, 16);
  // The slot was taken for this identifier.
  traffic.ID = id;

  traffic.Latitude = pGPS->Latitude + traffic.RelativeNorth * FLARM_NorthingToLatitude;
  traffic.Longitude = pGPS->Longitude + traffic.RelativeEast * FLARM_EastingToLongitude;
  const double ownAltitude = pGPS->BaroAltitude > 0 ? pGPS->BaroAltitude : pGPS->Altitude;
  traffic.Altitude = ownAltitude + traffic.RelativeAltitude;
  // The climb the unit reports is the target's own; only without it does the
  // change of the altitude above stand in (it carries the own climb along).
  const double fromAltitude = flarmCalculations.Average30s(traffic.ID, pGPS->Time, traffic.Altitude);
  const char* climbField = Field(params, nparams, 9);
  while (*climbField == ' ') ++climbField;
  const bool climbReported = climbRead && *climbField != '\0';
  traffic.Average30s = climbReported
                           ? flarmCalculations.AverageReported30s(traffic.ID, pGPS->Time, traffic.ClimbRate)
                           : fromAltitude;

  if (traffic.Name[0] == '\0' || traffic.UpdateNameFlag) {
    traffic.UpdateNameFlag = false;
    const char* name = LookupFLARMDetails(traffic.ID);
    if (name != nullptr) {
      CopyTruncateString(traffic.Name, name);
      const char* sign = LookupFLARMCn(traffic.ID);
      if (sign != nullptr && sign[0] != '\0') {
        ShortSign(traffic.Cn, sign);
      } else {
        CopyTruncateString(traffic.Cn, "Err");
      }
    } else {
      CopyTruncateString(traffic.Name, "?");
      CopyTruncateString(traffic.Cn, "?");
    }
  }

  if (slot == ZVTargetIndex) FLARM_SetTargetWaypoint(traffic.Latitude, traffic.Longitude, traffic.Altitude);
  return false;
}

bool FLARM_ParsePFLAV(const char*, char** params, size_t nparams, NMEA_INFO* pGPS) {
  if (pGPS == nullptr) return true;
  pGPS->FLARM_HW_Version = VersionNumber(Field(params, nparams, 1));
  pGPS->FLARM_SW_Version = VersionNumber(Field(params, nparams, 2));
  StartupStore("FLARM  found SW:%4.2f  HW:%4.2f  OBS:%s%s", pGPS->FLARM_SW_Version, pGPS->FLARM_HW_Version,
               Field(params, nparams, 3), "\n");
  return true;
}

void FLARM_EmptySlot(NMEA_INFO* pGPS, int i) {
  if (pGPS == nullptr || !ValidSlot(i)) return;
  FLARM_TRAFFIC& slot = pGPS->FLARM_Traffic[i];
  FLARM_TRAFFIC cleared;
  cleared.Latitude = slot.Latitude;
  cleared.Longitude = slot.Longitude;
  cleared.Distance = slot.Distance;
  cleared.Bearing = slot.Bearing;
  cleared.AltArriv = slot.AltArriv;
  cleared.GR = slot.GR;
  cleared.EIAS = slot.EIAS;
  slot = cleared;
}

int FLARM_FindSlot(NMEA_INFO* pGPS, long Id) {
  if (pGPS == nullptr) return -1;
  FLARM_TRAFFIC* traffic = pGPS->FLARM_Traffic;
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    if (traffic[i].ID == Id) return i;
  }
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    if (traffic[i].ID <= 0) return i;
  }
  for (unsigned short status : {FLARM_STATUS_GHOST, FLARM_STATUS_ZOMBIE}) {
    int oldest = -1;
    for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
      if (traffic[i].Locked || traffic[i].Status != status) continue;
      if (oldest < 0 || traffic[i].Time_Fix < traffic[oldest].Time_Fix) oldest = i;
    }
    if (oldest >= 0) {
      FLARM_EmptySlot(pGPS, oldest);
      return oldest;
    }
  }
  return -1;
}

void FLARM_RefreshSlots(NMEA_INFO* pGPS) {
  if (pGPS == nullptr) return;
  refreshPass = (refreshPass + 1) % 3;
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    FLARM_TRAFFIC& traffic = pGPS->FLARM_Traffic[i];
    if (traffic.ID <= 0) continue;
    if (pGPS->Time < traffic.Time_Fix) {
      // The clock went back: nothing of this traffic is current.
      if (traffic.Locked) {
        FLARM_SetTargetWaypoint(RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER);
        ZVTargetIndex = -1;
        ZVTargetType = 0;
      }
      FLARM_EmptySlot(pGPS, i);
      continue;
    }
    const double age = pGPS->Time - traffic.Time_Fix;
    if (age > ZVTime_Zombie) {
      if (traffic.Locked) {
        traffic.Status = FLARM_STATUS_GHOST;
      } else {
        FLARM_EmptySlot(pGPS, i);
      }
    } else if (age > ZVTime_Ghost) {
      traffic.Status = FLARM_STATUS_GHOST;
    } else if (age > ZVTime_Real) {
      traffic.Status = FLARM_STATUS_ZOMBIE;
    } else {
      traffic.Status = FLARM_STATUS_LIVE;
      if (refreshPass == 0) {
        const int index = std::clamp(pGPS->FLARMTRACE_iLastPtr, 0, MAX_FLARM_TRACES - 1);
        FLARM_TRACE& point = pGPS->FLARM_RingBuf[index];
        point.fLat = traffic.Latitude;
        point.fLon = traffic.Longitude;
        double colour = 2.0 * traffic.Average30s - 0.5;
        if (!(colour > -100.0)) colour = -100.0;  // not-a-number too
        if (colour > 100.0) colour = 100.0;
        point.iColorIdx = std::clamp(static_cast<int>(colour) + 4, 0, 8);
        if (index >= MAX_FLARM_TRACES - 1) {
          pGPS->FLARMTRACE_iLastPtr = 0;
          pGPS->FLARMTRACE_bBuffFull = true;
        } else {
          pGPS->FLARMTRACE_iLastPtr = index + 1;
        }
      }
    }
  }
}

void CheckBackTarget(NMEA_INFO* pGPS, int flarmslot) {
  if (pGPS == nullptr || !ValidSlot(flarmslot)) return;
  const FLARM_TRAFFIC& traffic = pGPS->FLARM_Traffic[flarmslot];
  if (traffic.Locked || traffic.Status != FLARM_STATUS_GHOST) return;
  const bool external = UseExtSound[0] || UseExtSound[1];
  if (pGPS->Time - traffic.Time_Fix >= kBackAfterSeconds) {
    DoStatusMessage(MsgToken(674));
    if (!external) ZVSound("TARGVISIBLE.WAV");
  } else {
    if (!external) PlayResource("IDR_WAV_DRIP");
  }
}

void FLARM_SetTargetWaypoint(double lat, double lon, double alt) {
  ScopeLock guard(CritSec_TaskData);
  if (WayPointList.size() <= static_cast<size_t>(RESWP_FLARMTARGET)) return;
  WAYPOINT& wp = WayPointList[RESWP_FLARMTARGET];
  wp.Latitude = lat;
  wp.Longitude = lon;
  wp.Altitude = alt;
}
