// The shared record of everything the instruments report, its FLARM traffic
// slots and trace ring, and the one global instance GPS_INFO.
//
// Every write and every whole copy of GPS_INFO happens under LockFlightData.
// A flag ending in Available says the value beside it is current; a field
// keeps its last value until a source writes it again.
#pragma once

#include <cstdint>

// Number of FLARM traffic slots and of points in the traffic trace ring.
constexpr int FLARM_MAX_TRAFFIC = 50;
constexpr int MAX_FLARM_TRACES = 5000;

// FLARM_TRAFFIC::Status: the slot's age class.
constexpr unsigned short FLARM_STATUS_FREE = 0;
constexpr unsigned short FLARM_STATUS_LIVE = 1;
constexpr unsigned short FLARM_STATUS_ZOMBIE = 2;
constexpr unsigned short FLARM_STATUS_GHOST = 3;

// Sizes of the text fields, terminator included.
constexpr int FLARM_NAME_SIZE = 11;  // at most 10 characters
constexpr int FLARM_CN_SIZE = 4;     // at most 3 characters

struct FLARM_TRAFFIC {
  double Latitude = 0;
  double Longitude = 0;
  double TrackBearing = 0;
  double Speed = 0;
  double Altitude = 0;  // absolute: own altitude plus RelativeAltitude
  double TurnRate = 0;
  double ClimbRate = 0;
  double RelativeNorth = 0;
  double RelativeEast = 0;
  double RelativeAltitude = 0;
  long ID = 0;  // 0 or less: the slot is free
  char Name[FLARM_NAME_SIZE] = {};
  char Cn[FLARM_CN_SIZE] = {};
  unsigned short IDType = 0;
  unsigned short AlarmLevel = 0;
  double Time_Fix = 0;  // NMEA_INFO::Time of the last PFLAA
  unsigned short Type = 0;
  unsigned short Status = FLARM_STATUS_FREE;
  bool Locked = false;
  bool UpdateNameFlag = false;
  double Average30s = 0;
  // Computed by the traffic calculations, not by the instrument input.
  double Distance = 0;
  double Bearing = 0;
  double AltArriv = 0;
  double GR = 0;
  double EIAS = 0;
};

struct FLARM_TRACE {
  double fLat = 0;
  double fLon = 0;
  double fAlt = 0;  // not filled
  int iColorIdx = 0;  // climb colour class, 0 to 8
};

struct NMEA_INFO {
  double Latitude = 0;
  double Longitude = 0;
  double TrackBearing = 0;
  double Speed = 0;
  double Altitude = 0;  // GPS, above mean sea level, offset applied
  double Time = 0;      // seconds since midnight UTC of the first date, plus a day per day passed
  // Grows each time the altitude is set by hand (the simulator's start and
  // buttons, a new home, a replay's start): the next altitude was not flown.
  unsigned AltitudeSetCount = 0;

  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Month = 0;
  int Day = 0;
  int Year = 0;  // full year

  bool NAVWarning = false;  // true while there is no valid fix

  double IndicatedAirspeed = 0;
  double TrueAirspeed = 0;
  double BaroAltitude = 0;  // referred to the current QNH
  double MacReady = 0;

  bool BaroAltitudeAvailable = false;
  bool ExternalWindAvailable = false;
  double ExternalWindSpeed = 0;
  double ExternalWindDirection = 0;  // where the wind comes from

  bool VarioAvailable = false;
  bool NettoVarioAvailable = false;
  bool AirspeedAvailable = false;
  double Vario = 0;
  double NettoVario = 0;

  double Ballast = 0;  // fraction
  double Bugs = 0;     // fraction

  bool AccelerationAvailable = false;
  double AccelX = 0;  // g
  double AccelY = 0;
  double AccelZ = 0;

  int SatellitesUsed = 0;  // -1: valid fix without a satellite count

  bool TemperatureAvailable = false;
  double OutsideAirTemperature = 0;  // degrees Celsius
  bool HumidityAvailable = false;
  double RelativeHumidity = 0;  // percent

  int ExtBatt_Bank = 0;
  // Volts, or a charge in percent plus 1000; negative while charging.
  double ExtBatt1_Voltage = 0;
  double ExtBatt2_Voltage = 0;

  uint16_t FLARM_RX = 0;
  uint16_t FLARM_TX = 0;
  uint16_t FLARM_GPS = 0;
  uint16_t FLARM_AlarmLevel = 0;
  bool FLARM_Available = false;
  bool haveRMZfromFlarm = false;
  double FLARM_SW_Version = 0;
  double FLARM_HW_Version = 0;

  // The elements start from their own member values; an initializer on these
  // arrays makes g++ 12 fail on `x = NMEA_INFO{}` in optimised builds.
  FLARM_TRAFFIC FLARM_Traffic[FLARM_MAX_TRAFFIC];
  FLARM_TRACE FLARM_RingBuf[MAX_FLARM_TRACES];
  bool FLARMTRACE_bBuffFull = false;
  int FLARMTRACE_iLastPtr = 0;  // next element to write

  int HardwareId = 0;
  int SerialNumber = 0;
  double SoftwareVer = 0;

  bool MagneticHeadingAvailable = false;
  double MagneticHeading = 0;

  bool GyroscopeAvailable = false;
  double Pitch = 0;
  double Roll = 0;
};

// The one shared instrument record; all of it zero until start-up sets it.
extern NMEA_INFO GPS_INFO;
