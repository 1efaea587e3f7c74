/*
 * Computes two 16-bit checksums bit by bit, without a table; the two loops differ only in their
 * polynomial, and size 0 gives 0.
 */
#include "lib/Crc16.h"

uint16_t crcCalc(const void* Buffer, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(Buffer);
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // The byte enters at the top, so its highest bit is the first one tested against 0x8000.
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

uint16_t crc16Umts(const void* Buffer, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(Buffer);
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x8005) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}
