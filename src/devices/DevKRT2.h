// "Dittel KRT2": a radio on short binary frames that begin with STX (0x02).
// The puts send frames and record what they set; the receive thread hands
// every byte to the frame assembly, which follows the radio's own frames
// and answers its heartbeat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "comm/Device.h"

bool KRT2IsRadio(PDeviceDescriptor_t d);
bool KRT2PutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool KRT2PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool KRT2PutVolume(PDeviceDescriptor_t d, int Volume);
bool KRT2PutSquelch(PDeviceDescriptor_t d, int Squelch);
bool KRT2StationSwap(PDeviceDescriptor_t d);
// Dual watch on for mode 1 and above, off otherwise.
bool KRT2RadioMode(PDeviceDescriptor_t d, int mode);
bool KRT2RequestAllData(PDeviceDescriptor_t d);
// The slot's ParseStream; answers RadioPara.Changed.
bool KRT2ParseString(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO* pGPS);

constexpr size_t KRT2_STATION_FRAME = 13;
constexpr size_t KRT2_AUDIO_FRAME = 6;
// The frequency frame of command 'U' (active) or 'R' (standby): STX, the
// command, MHz, the 5 kHz channel, the name's 8 bytes padded from
// "   ---  ", MHz XOR channel.
void SetKRT2Station(uint8_t (&frame)[KRT2_STATION_FRAME], char command, double Freq, const char* StationName);
// STX, 'A', volume, squelch, vox, squelch + vox.
void SetKRT2Audio(uint8_t (&frame)[KRT2_AUDIO_FRAME], int Volume, int Squelch, int Vox);
