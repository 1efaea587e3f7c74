#include "lib/Crc16.h"

namespace {

struct Crc16Table {
  uint16_t entry[256];
  constexpr Crc16Table() : entry() {
    for (unsigned i = 0; i < 256; ++i) {
      uint16_t crc = static_cast<uint16_t>(i << 8);
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
      }
      entry[i] = crc;
    }
  }
};

constexpr Crc16Table kTable;

}  // namespace

uint16_t Crc16Update(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>(kTable.entry[(byte ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
}

uint16_t Crc16Update(uint16_t crc, const void* Buffer, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(Buffer);
  for (size_t i = 0; i < size; ++i) crc = Crc16Update(crc, p[i]);
  return crc;
}

uint16_t crcCalc(const void* Buffer, size_t size) { return Crc16Update(0, Buffer, size); }

uint16_t crc16Umts(const void* Buffer, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(Buffer);
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x8005) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}
