// State of the connected airband radio, written by the radio drivers and
// shown by the radio dialog.
#pragma once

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

extern Radio_t RadioPara;

// Clears the record and sets the start-up defaults: both frequencies
// 118.000 MHz, volume 6, squelch 3, VOX 5.
void InitRadioDefaults();
