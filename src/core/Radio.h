// State of the connected airband radio, written by the radio drivers and
// shown by the radio dialog.
#pragma once

#include <cstddef>

#include "core/Locks.h"

struct Radio_t {
  double ActiveFrequency;   // MHz
  double PassiveFrequency;  // MHz, standby
  char PassiveName[30];
  char ActiveName[30];
  int Volume;
  int Squelch;
  int Vox;
  bool Changed;  // a driver took radio data; the dialog clears it once shown
  bool Enabled;  // radio support active: ports hand every byte to the byte parsers
  bool Dual;
  bool Enabled8_33;
  bool RX;
  bool TX;
  bool RX_active;
  bool RX_standy;
  bool lowBAT;
  bool TXtimeout;
};

// Written by the radios' receive threads and by the main thread (the puts,
// the dialog), read by the dialog: every field is used under RadioLock, a
// private lock under which nothing else is taken (a driver writes to its
// port, looks up stations and shows messages only after releasing it).
// Enabled is also read without the lock, atomically, for every byte a port
// receives; it is written only through SetRadioEnabled.
extern Radio_t RadioPara;

// Holds the radio record's lock for a scope.
class RadioLock {
public:
  RadioLock();
  ~RadioLock();
  RadioLock(const RadioLock&) = delete;
  RadioLock& operator=(const RadioLock&) = delete;
};

// Clears the record and sets the start-up defaults: both frequencies
// 118.000 MHz, volume 6, squelch 3, VOX 5.
void InitRadioDefaults();

// A copy of the record, taken under its lock.
Radio_t RadioSnapshot();

// Radio support on or off (takes the lock; the store is atomic).
void SetRadioEnabled(bool on);
bool RadioEnabled();

// Station name as a radio sent it, length bytes at most (a zero ends it
// before), into a record name: at most 29 bytes of valid UTF-8, always
// terminated. Control bytes become blanks, bytes that are no UTF-8 are read
// as Latin-1.
void RadioCopyName(char (&dest)[30], const char* src, size_t length);
// A name the program chose (a waypoint's), cut to 29 bytes on a character.
void RadioSetName(char (&dest)[30], const char* name);
