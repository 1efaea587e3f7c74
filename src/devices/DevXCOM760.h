// "XCOM760": a radio told its volume and frequencies by text sentences; it
// answers nothing the program reads.
#pragma once

#include "comm/Device.h"

bool xcom760Register();
bool XCOM760Install(PDeviceDescriptor_t d);
bool XCOM760IsRadio(PDeviceDescriptor_t d);
// "$RVOL=<volume>\r\n"
bool XCOM760PutVolume(PDeviceDescriptor_t d, int Volume);
// "$TXAF=<MHz, three decimals>\r\n"; the station name is not sent.
bool XCOM760PutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName);
// "$TXSF=<MHz>\r\n"
bool XCOM760PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName);
