// "Becker AR620x": a radio on binary frames with a CRC-16,
// 0xA5 0x14 L command data[L-1] CRC-high CRC-low. Every frame the program
// sends goes out twice, 100 ms apart; the radio repeats its own frames too,
// so each kind of answer acts only when its CRC differs from the last one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/Device.h"

bool AR620xIsRadio(PDeviceDescriptor_t d);
bool AR620xPutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool AR620xPutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool AR620xStationSwap(PDeviceDescriptor_t d);
bool AR620xPutVolume(PDeviceDescriptor_t d, int Volume);
bool AR620xPutSquelch(PDeviceDescriptor_t d, int Squelch);
// Dual watch on for mode above 0.
bool AR620xRadioMode(PDeviceDescriptor_t d, int mode);
// The slot's ParseStream; answers RadioPara.Changed.
bool AR620xParseString(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO* pGPS);

// The frequency index: 16 per 100 kHz above 118.000 MHz plus the code of
// the last two kHz digits (00, 05, 10, 15, 25, ... 90 are 0 to 15).
uint16_t Frq2Idx(double Freq);
double Idx2Freq(uint16_t idx);

// The whole frame of a command and its data bytes, CRC included.
std::vector<uint8_t> AR620xFrame(uint8_t command, const uint8_t* data, size_t length);
