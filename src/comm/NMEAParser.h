// The generic NMEA parser of one device slot and the field functions the
// drivers share.
#pragma once

#include <cstddef>

struct NMEA_INFO;

// Largest line the parser takes (including "\n" and terminator) and most
// fields of one sentence.
constexpr size_t NMEA_BUF_SIZE = 160;
constexpr size_t MAX_NMEA_PARAMS = 40;
// Largest magnitude of an altitude, speed or airspeed field; a field beyond it
// is damaged and reads as 0.
constexpr double kLargestMeasure = 1e6;

class NMEAParser {
public:
  NMEAParser() { _Reset(); }

  void _Reset();

  // Validates, splits and dispatches one line; true for the sentences that
  // count as taken.
  bool ParseNMEAString_Internal(const char* line, NMEA_INFO* pGPS);

  bool connected;
  bool gpsValid;
  int nSatellites;
  bool activeGPS;
  bool isFlarm;
  bool GGAAvailable;
  bool RMCAvailable;
  bool RMZAvailable;
  bool TASAvailable;
  double RMZAltitude;
  double LastTime;
  short RMZDelayed;
  double GGAtime;
  double RMCtime;

  // Sentence handlers: params[0] is the first data field.
  bool GGA(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool RMC(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool GLL(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool VTG(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool GSA(const char*, char**, size_t, NMEA_INFO*) { return true; }
  bool RMB(const char*, char**, size_t, NMEA_INFO*) { return true; }
  bool RMZ(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool PTAS1(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool PZVAS(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool HCHDG(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  // FLARM status, traffic and version sentences.
  bool PFLAU(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool PFLAA(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);
  bool PFLAV(const char* String, char** params, size_t nparams, NMEA_INFO* pGPS);

  // Stores the time of the fix unless it goes back.
  bool TimeHasAdvanced(double ThisTime, NMEA_INFO* pGPS);

  // --- field functions

  // True when checksums are not checked, else the checksum rule.
  static bool NMEAChecksum(const char* String);
  // Copies String, cuts it at the first "*" and splits it at "," into at
  // most MaxParams fields of arr; field 0 is the tag. Returns the count.
  static size_t ExtractParameters(const char* src, char* dst, char** arr, size_t sz);
  // 0 when src is size characters or longer, 6 or shorter, or fails the
  // checksum; else ExtractParameters.
  static size_t ValidateAndExtract(const char* src, char* dst, size_t dstsz, char** arr, size_t arrsz);
  // Field n (separated by "," or "*") into dst, cut at dstsize; "" when the
  // field does not exist.
  static void ExtractParameter(const char* Source, char* Destination, size_t dstsize, int DesiredFieldNumber);
  template <size_t N>
  static void ExtractParameter(const char* Source, char (&Destination)[N], int DesiredFieldNumber) {
    ExtractParameter(Source, Destination, N, DesiredFieldNumber);
  }
  // A number with its unit: feet ("F", "f") converted to metres; 0 for a
  // number that is not finite or beyond kLargestMeasure.
  static double ParseAltitude(const char* value, const char* format);

private:
  // Stores a fix time; false when it went back (the time state restarts).
  bool StoreFixTime(double fixTime, NMEA_INFO* pGPS);
  void OfferRMZ(NMEA_INFO* pGPS, bool asFlarm);
};

// ddmm.mmm (or dddmm.mmm) to degrees.
double MixedFormatToDegrees(double mixed);
double NorthOrSouth(double in, char code);
double EastOrWest(double in, char code);
// True unless the status letter is "A".
bool NAVWarn(char c);

// Day of the first date received; -1 before it. Shared by all parsers.
extern int StartDay;
// Time of day from "hhmmss[.f]" (Hour, Minute, Second are set from it) in
// seconds since midnight of the first date, counting days since then.
double TimeModify(const char* StrTime, NMEA_INFO* pGPS, int& StartDay);
// The same from the Hour, Minute, Second already in pGPS.
double TimeModify(NMEA_INFO* pGPS, int& StartDay);
// Restarts the day counting (a fix went back in time).
void ResetNMEATimeState();
