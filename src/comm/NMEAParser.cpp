// The generic parser: GGA, RMC, VTG, HCHDG, PGRMZ, PTAS1, PZVAS.
#include "comm/NMEAParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "comm/BaroSource.h"
#include "core/NMEAInfo.h"
#include "comm/StatusMessage.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/StatusMessage.h"
#include "core/RuntimeLog.h"
#include "lib/math/Atmosphere.h"
#include "navdb/Geoid.h"

// The constructor runs this too, so these are also the starting values of the fields. It leaves
// the day counting alone, because StartDay is shared by all parsers.
void NMEAParser::_Reset() {
  connected = false;
  gpsValid = false;
  nSatellites = 0;
  activeGPS = true;
  isFlarm = false;
  GGAAvailable = false;
  RMCAvailable = false;
  RMZAvailable = false;
  TASAvailable = false;
  RMZAltitude = 0;
  LastTime = 0;
  // With 3, the first three PGRMZ sentences that have enough fields are only counted down, and the
  // fourth is the first to reach RMZ.
  RMZDelayed = 3;
  GGAtime = 0;
  RMCtime = 0;
}

namespace {

constexpr double KNOTS_TO_MS = 0.5144;

// Numbers of a sentence; a field that is not a finite number counts 0, so
// nothing infinite or undefined enters the record.
double ToDouble(const char* s) {
  // strtod gives 0 for text without a number, but it accepts "inf" and "nan" and returns infinity
  // on overflow, hence the test.
  const double v = std::strtod(s, nullptr);
  return std::isfinite(v) ? v : 0;
}

// A speed or airspeed field: 0 beyond what any instrument sends.
double ToMeasure(const char* s) {
  const double v = ToDouble(s);
  return std::fabs(v) <= kLargestMeasure ? v : 0;
}

// Clamps before the cast, so a long run of digits cannot overflow int. Text without a number gives
// 0.
int ToInt(const char* s) {
  const long v = std::strtol(s, nullptr, 10);
  return v > 1000000 ? 1000000 : (v < -1000000 ? -1000000 : static_cast<int>(v));
}

// Position fields (value, hemisphere, value, hemisphere); false for 0,0.
bool ReadPosition(char** p, double& lat, double& lon) {
  // lat and lon are written even when the result is false, so callers pass locals and copy them
  // into the record only on success.
  lat = NorthOrSouth(MixedFormatToDegrees(ToDouble(p[0])), p[1][0]);
  lon = EastOrWest(MixedFormatToDegrees(ToDouble(p[2])), p[3][0]);
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) return false;
  return !(lat == 0 && lon == 0);
}

// Brings a bearing into 0 up to but not including 360. fmod keeps the sign, so -10 stays -10 and
// becomes 350 by the addition; 360 becomes 0.
double NormalizeBearing(double b) {
  b = std::fmod(b, 360.0);
  if (b < 0) b += 360.0;
  return b;
}

// Shared by all parsers and not cleared by _Reset, so a bad date is reported once per program run.
bool dateErrorReported = false;

}  // namespace

bool NMEAParser::ParseNMEAString_Internal(const char* line, NMEA_INFO* pGPS) {
  char buffer[NMEA_BUF_SIZE];
  char* params[MAX_NMEA_PARAMS];
  // The fields live in this stack buffer, so a handler must not keep pointers to them after it
  // returns.
  const size_t n = ValidateAndExtract(line, buffer, NMEA_BUF_SIZE, params, MAX_NMEA_PARAMS);
  if (n == 0) return false;
  const char* tag = params[0];
  if (tag[0] != '$') return false;
  char** data = params + 1;
  const size_t ndata = n - 1;

  if (tag[1] == 'P') {
    const char* t = tag + 1;
    if (std::strcmp(t, "PTAS1") == 0) {
      // The field counts tested here and below are what keeps the handlers inside the filled part
      // of params: PTAS1 reads up to params[3], so it needs 4.
      if (ndata >= 4) PTAS1(line, data, ndata, pGPS);
      return false;
    }
    if (std::strcmp(t, "PFLAV") == 0 || std::strcmp(t, "PFLAA") == 0 || std::strcmp(t, "PFLAU") == 0) {
      // The FLARM handlers get the text after the tag and its comma.
      const char* rest = std::strlen(line) > 7 ? line + 7 : "";
      if (t[4] == 'V') return PFLAV(rest, data, ndata, pGPS);
      if (t[4] == 'A') return PFLAA(rest, data, ndata, pGPS);
      return PFLAU(rest, data, ndata, pGPS);
    }
    if (std::strcmp(t, "PGRMZ") == 0) {
      if (ndata >= 2) {
        if (RMZDelayed > 0) {
          --RMZDelayed;
        } else {
          RMZ(line, data, ndata, pGPS);
        }
      }
      return false;
    }
    if (std::strcmp(t, "PZVAS") == 0) {
      if (ndata >= 1) PZVAS(line, data, ndata, pGPS);
      return false;
    }
    return false;
  }

  // Any two-character talker: GP, GN, GL, ...
  const char* s = std::strlen(tag) >= 3 ? tag + 3 : "";
  // The offset of 3 skips the "$" and the talker, so "$GPGGA" and "$GNGGA" both compare as "GGA".
  if (std::strcmp(s, "GSA") == 0) return true;
  if (std::strcmp(s, "GLL") == 0 || std::strcmp(s, "RMB") == 0) return false;
  // RMC reads up to params[8] and GGA up to params[10], hence the minimum of 9 and 11 fields.
  if (std::strcmp(s, "RMC") == 0) return ndata >= 9 ? RMC(line, data, ndata, pGPS) : false;
  if (std::strcmp(s, "GGA") == 0) return ndata >= 11 ? GGA(line, data, ndata, pGPS) : false;
  if (std::strcmp(s, "VTG") == 0) {
    if (ndata < 5) return false;
    if (!activeGPS) return true;
    // RMC brings speed and track itself, so VTG is passed over once an RMC has been seen.
    if (RMCAvailable) return false;
    return VTG(line, data, ndata, pGPS);
  }
  if (std::strcmp(tag + 1, "HCHDG") == 0) {
    if (ndata >= 1) HCHDG(line, data, ndata, pGPS);
    return false;
  }
  return false;
}

void NMEAParser::OfferRMZ(NMEA_INFO* pGPS, bool asFlarm) {
  UpdateBaroSource(pGPS, asFlarm ? BARO__RMZ_FLARM : BARO__RMZ, nullptr, RMZAltitude);
}

// An equal time is accepted, since GGA and RMC of one fix carry the same time. When time goes
// back, pGPS->Time keeps its old value, but LastTime takes the earlier one, so later fixes are
// compared with that. Callers stop handling the sentence on false.
bool NMEAParser::StoreFixTime(double fixTime, NMEA_INFO* pGPS) {
  if (fixTime < LastTime) {
    // Time went back: restart the day counting and the time-dependent state.
    LastTime = fixTime;
    ResetNMEATimeState();
    MasterTimeReset();
    return false;
  }
  pGPS->Time = fixTime;
  LastTime = fixTime;
  return true;
}

// GGA and RMC of one fix are paired by their raw time fields. The one that comes second finds the
// times equal and triggers the update, so the record then holds the data of both, in whichever
// order the receiver sends them.
bool NMEAParser::GGA(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  GGAAvailable = true;
  connected = true;
  const int sats = ToInt(params[6]);
  nSatellites = sats >= 16 ? 16 : (sats < 0 ? 0 : sats);
  const int quality = ToInt(params[5]);
  gpsValid = quality >= 1 && quality <= 5;

  if (!activeGPS) {
    // A parser that is not the active GPS leaves position and time alone but may still supply its
    // pressure altitude.
    if (RMZAvailable && !RMCAvailable) OfferRMZ(pGPS, isFlarm);
    return true;
  }

  pGPS->SatellitesUsed = nSatellites;
  pGPS->NAVWarning = !gpsValid;
  GGAtime = ToDouble(params[0]);
  // An empty time field reads as 0 and stores no time. Once RMC is in use, a GGA of another time
  // leaves the clock to the RMC that belongs to it.
  if (GGAtime > 0 && (!RMCAvailable || GGAtime == RMCtime)) {
    if (!StoreFixTime(TimeModify(params[0], pGPS, StartDay), pGPS)) return false;
  }

  if (gpsValid) {
    double lat, lon;
    if (ReadPosition(params + 1, lat, lon)) {
      pGPS->Latitude = lat;
      pGPS->Longitude = lon;
    } else {
      gpsValid = false;
      pGPS->NAVWarning = true;
    }
    if (RMZAvailable) OfferRMZ(pGPS, isFlarm);
  }
  // Without a fix the update is triggered at once, so the warning does not wait for a matching
  // RMC. The stored altitude stays as it was.
  if (!gpsValid) {
    TriggerGPSUpdate();
    return false;
  }

  // The offset is held in thousandths of the altitude unit: 1500 adds 1.5.
  pGPS->Altitude = ParseAltitude(params[8], params[9]) + GPSAltitudeOffset / 1000.0;
  // An empty separation field means the receiver did not supply the geoid separation, so it is
  // looked up and taken off here: 500 with a separation of 48 gives 452. The lookup needs the
  // position stored above.
  if (params[10][0] == '\0' && UseGeoidSeparation) {
    pGPS->Altitude -= LookupGeoidSeparation(pGPS->Latitude, pGPS->Longitude);
  }

  // The RMC of this fix is still to come and will trigger the update.
  if (RMCAvailable && GGAtime != RMCtime) return true;
  TriggerGPSUpdate();
  return true;
}

bool NMEAParser::RMC(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  connected = true;
  RMCAvailable = true;
  gpsValid = !NAVWarn(params[1][0]);

  if (!activeGPS) {
    if (RMZAvailable) OfferRMZ(pGPS, isFlarm);
    return true;
  }

  pGPS->NAVWarning = !gpsValid;

  const char* date = params[8];
  // Without a full date the sentence ends here, with only the validity updated; DevIsCondor goes
  // on with the date already in the record. The length test also keeps the reads of date[0] to
  // date[3] in bounds.
  if (std::strlen(date) <= 5) {
    if (!DevIsCondor) return true;
  } else {
    const long day = (date[0] - '0') * 10 + (date[1] - '0');
    const long month = (date[2] - '0') * 10 + (date[3] - '0');
    // Reads all that follows day and month: "150624" gives 15, 6 and 24, stored as 2024, while
    // "15062024" gives a year of 2024 and is rejected by the limit of 99.
    const long year = std::strtol(date + 4, nullptr, 10);
    const bool digits = std::isdigit(static_cast<unsigned char>(date[0])) && std::isdigit(static_cast<unsigned char>(date[1])) &&
                        std::isdigit(static_cast<unsigned char>(date[2])) && std::isdigit(static_cast<unsigned char>(date[3]));
    if (digits && year >= 0 && year <= 99 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
      pGPS->Day = static_cast<int>(day);
      pGPS->Month = static_cast<int>(month);
      pGPS->Year = 2000 + static_cast<int>(year);
    } else if (!DevIsCondor && gpsValid && !dateErrorReported) {
      dateErrorReported = true;
      StartupStore("------ NMEAParser:RMC Receiving an invalid or null DATE from GPS");
      StartupStore("------ NMEAParser: Date received is y=%ld m=%ld d=%ld", year, month, day);
      StartupStore("------ This message will NOT be repeated. ");
      ComShowMessage(nullptr, ComMsgToken(875));
    }
  }

  RMCtime = ToDouble(params[0]);
  // The date must be in the record before this call, because TimeModify counts the days from
  // pGPS->Day.
  if (!StoreFixTime(TimeModify(params[0], pGPS, StartDay), pGPS)) return false;

  if (gpsValid) {
    double lat, lon;
    if (ReadPosition(params + 2, lat, lon)) {
      pGPS->Latitude = lat;
      pGPS->Longitude = lon;
    } else {
      // 0,0 is a receiver without a fix, as in GGA.
      gpsValid = false;
      pGPS->NAVWarning = true;
    }
  }
  // Tested again because the position check above may have withdrawn the fix.
  if (gpsValid) {
    pGPS->Speed = ToMeasure(params[6]) * KNOTS_TO_MS;
    // At or below the minimum speed the last bearing is kept.
    if (pGPS->Speed > trackbearingminspeed) {
      pGPS->TrackBearing = NormalizeBearing(ToDouble(params[7]));
    }
  }

  if (RMZAvailable) OfferRMZ(pGPS, false);

  if (!GGAAvailable) {
    // RMC carries no satellite count, so without GGA a valid fix is stored as -1 and a missing one
    // as 0.
    pGPS->SatellitesUsed = gpsValid ? -1 : 0;
    TriggerGPSUpdate();
  } else if (GGAtime != RMCtime) {
    return true;
  } else {
    TriggerGPSUpdate();
  }
  return true;
}

// Takes time and position from the sentence but triggers no update, and returns false even when
// the data was stored.
bool NMEAParser::GLL(const char*, char** params, size_t nparams, NMEA_INFO* pGPS) {
  if (nparams < 6 || !activeGPS) return false;
  gpsValid = !NAVWarn(params[5][0]);
  pGPS->NAVWarning = !gpsValid;
  if (!StoreFixTime(TimeModify(params[4], pGPS, StartDay), pGPS)) return false;
  if (gpsValid) {
    double lat, lon;
    if (ReadPosition(params, lat, lon)) {
      pGPS->Latitude = lat;
      pGPS->Longitude = lon;
    }
  }
  return false;
}

bool NMEAParser::VTG(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  if (gpsValid) {
    pGPS->Speed = ToMeasure(params[4]) * KNOTS_TO_MS;
    if (AircraftCategory == 2 && pGPS->Speed > trackbearingminspeed) {
      pGPS->TrackBearing = NormalizeBearing(ToDouble(params[0]));
    }
  }
  // When GGA sentences come, they trigger the update instead.
  if (!GGAAvailable) TriggerGPSUpdate();
  return true;
}

bool NMEAParser::HCHDG(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  // Only a number counts: a damaged field is no heading of 0.
  char* end = nullptr;
  const double heading = std::strtod(params[0], &end);
  if (end == params[0]) return false;
  // Out of range leaves the earlier heading in place. A "nan" passes the number test above but
  // fails both comparisons here.
  if (heading >= 0 && heading <= 360) {
    pGPS->MagneticHeading = heading;
    pGPS->MagneticHeadingAvailable = true;
  }
  return false;
}

// Keeps the altitude in the parser, from where the next GGA or RMC offers it. It is offered
// directly only while neither of them has been seen, as nothing else would pass it on.
bool NMEAParser::RMZ(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  RMZDelayed = 0;
  RMZAltitude = QNEAltitudeToQNHAltitude(ParseAltitude(params[0], params[1]));
  RMZAvailable = true;
  LastRMZHB = ZVHearthBeats;
  if (!RMCAvailable && !GGAAvailable) OfferRMZ(pGPS, isFlarm);
  return false;
}

bool NMEAParser::PTAS1(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  // The first and third fields carry an offset so that they can express negative values: 200 gives
  // a vario of 0, and an altitude field of 5281 gives 3281 / 3.281 = 1000.
  const double vario = (ToMeasure(params[0]) - 200.0) / 19.44;
  const double qneAltitude = (ToMeasure(params[2]) - 2000.0) / 3.281;
  const double tas = ToMeasure(params[3]) / 1.944;
  pGPS->Vario = vario;
  pGPS->TrueAirspeed = tas;
  pGPS->AirspeedAvailable = true;
  pGPS->VarioAvailable = true;
  UpdateBaroSource(pGPS, BARO__TASMAN, nullptr, QNEAltitudeToQNHAltitude(qneAltitude));
  // The reverse of the step in PZVAS: true airspeed is divided by the density ratio there used as
  // a factor. The ratio is taken at the pressure altitude, before the QNH correction.
  pGPS->IndicatedAirspeed = tas / AirDensityRatio(qneAltitude);
  TASAvailable = true;
  return false;
}

bool NMEAParser::PZVAS(const char*, char** params, size_t, NMEA_INFO* pGPS) {
  // The field counts tenths: 250 gives 25. A result of 1 or less is stored as standing still, with
  // the airspeed still marked available.
  const double ias = ToMeasure(params[0]) / 10.0;
  if (ias > 1.0) {
    pGPS->IndicatedAirspeed = ias;
    pGPS->TrueAirspeed = ias * AirDensityRatio(QNHAltitudeToQNEAltitude(pGPS->Altitude));
  } else {
    pGPS->IndicatedAirspeed = 0;
    pGPS->TrueAirspeed = 0;
  }
  pGPS->AirspeedAvailable = true;
  return false;
}

// Public way to the private StoreFixTime; false also means that the day counting was restarted.
bool NMEAParser::TimeHasAdvanced(double ThisTime, NMEA_INFO* pGPS) { return StoreFixTime(ThisTime, pGPS); }
