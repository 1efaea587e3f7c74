// "f.u.n.k.e. ATR833": a radio on frames 0x02 'r' command arguments
// checksum, with every argument byte 0x02 sent twice and the XOR of the
// bytes after the STX as the checksum; each checked frame is answered with
// ACK (0x02 'r' 0x06 command) or NAK (0x02 'r' 0x15 command reason).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/Device.h"

bool ATR833IsRadio(PDeviceDescriptor_t d);
bool ATR833PutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool ATR833PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName);
bool ATR833PutVolume(PDeviceDescriptor_t d, int Volume);
bool ATR833PutSquelch(PDeviceDescriptor_t d, int Squelch);
bool ATR833StationSwap(PDeviceDescriptor_t d);
bool ATR833RadioMode(PDeviceDescriptor_t d, int mode);
bool ATR833RequestAllData(PDeviceDescriptor_t d);
// The slot's ParseStream; answers RadioPara.Changed.
bool ATR833ParseString(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO* pGPS);

// Writes a frame with checksum; false without a slot, or when Length
// arguments are announced and uiArg is null.
bool Send_Command(PDeviceDescriptor_t d, uint8_t Command, uint8_t Length, const uint8_t* uiArg);
bool Send_ACK(PDeviceDescriptor_t d, uint8_t Command);
bool Send_NACK(PDeviceDescriptor_t d, uint8_t Command, uint8_t reason);

// The bytes of a frame as transmitted: the arguments' 0x02 doubled, the
// checksum (when withChecksum) once.
std::vector<uint8_t> ATR833Frame(uint8_t Command, const uint8_t* args, size_t length, bool withChecksum);
