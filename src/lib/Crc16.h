#pragma once

#include <cstddef>
#include <cstdint>

// CRC-16 with polynomial 0x1021, initial value 0, most significant bit
// first, no final inversion (the XMODEM parameters).
uint16_t crcCalc(const void* Buffer, size_t size);
// CRC-16 with polynomial 0x8005, initial value 0, most significant bit
// first, no final inversion (the UMTS parameters; "123456789" gives 0xFEE8).
uint16_t crc16Umts(const void* Buffer, size_t size);
