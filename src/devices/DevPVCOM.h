// "PVCOM": a radio that speaks checked NMEA sentences. The puts send
// "$PVCOM,S,..." and leave the record alone; the radio's answers
// "$PVCOM,A,..." fill RadioPara, and its attitude sentence "$PEYI" fills
// the GPS record.
#pragma once

#include <cstddef>

#include "comm/Device.h"

bool PVCOMIsRadio(PDeviceDescriptor_t d);
bool PVCOMPutVolume(PDeviceDescriptor_t d, int Volume);
bool PVCOMPutSquelch(PDeviceDescriptor_t d, int Squelch);
bool PVCOMPutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool PVCOMPutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool PVCOMStationSwap(PDeviceDescriptor_t d);
// Dual watch on for mode not 0.
bool PVCOMRadioMode(PDeviceDescriptor_t d, int mode);
// "$PVCOM,R,ALL" under the comm lock.
bool PVCOMRequestAllData(PDeviceDescriptor_t d);
// The slot's ParseNMEA: true for a radio answer and a complete $PEYI.
bool PVCOMParseString(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
// The attitude sentence; true when all twelve fields are numbers.
bool PVCOM_ProcessPEYI(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);

// Appends "*HH\r\n" (the XOR of the bytes after the "$") to text of size
// bytes and answers the value; -1, text unchanged, when it does not begin
// with "$" or the tail does not fit.
int PVCOMNMEAddCheckSumStrg(char* text, size_t size);

// A station name that cannot break a sentence, into dest (size bytes): null
// or empty is "???"; bytes below 32, 127 and above become "_", "$" "s" and
// "*" "#".
void ReplaceNMEAControlChars(const char* name, char* dest, size_t size);
