// The choice of the barometric altitude source and the watchdog values the
// parsers read.
#pragma once

struct NMEA_INFO;
struct DeviceDescriptor_t;

// Kinds of barometric altitude offered to UpdateBaroSource.
enum BaroSourceKind : int {
  BARO__CUSTOMDEVICE = 0,  // a driver, with its slot
  BARO__RMZ = 1,           // PGRMZ through the generic parser
  BARO__RMZ_FLARM = 2,     // PGRMZ of a slot that has seen FLARM
  BARO__TASMAN = 6,        // PTAS1
  BARO__CPROBE = 7,        // a static-pressure probe
};

// Offers an altitude (metres, referred to QNH) from slot d (null for the
// generic parser); true when it became BaroAltitude. Flight-data lock held.
bool UpdateBaroSource(NMEA_INFO* pGPS, int kind, DeviceDescriptor_t* d, double fAlt);

// Ground speed (m/s) above which a track is taken from RMC and VTG; set by
// the connection watchdog, 0 until then.
extern double trackbearingminspeed;

// Heart beat of the last PGRMZ taken by any parser; 0 when none is recent.
extern unsigned LastRMZHB;

// A plausible barometric altitude (-1,000 to 30,000 m) has arrived.
extern bool GotFirstBaroAltitude;

// Takes a QNH (hPa) from an instrument or a dialog: values outside 100 to
// 1,500 are ignored; true when it changed (the airspace heights follow).
bool UpdateQNH(double newqnh);

// Forgets which sources delivered and the invalid-altitude warning (tests).
void ResetBaroSourceState();
