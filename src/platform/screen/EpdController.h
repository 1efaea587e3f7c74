// The e-paper display controller's update request and the framebuffer
// requests, laid out as the e-reader's kernel expects them.
#pragma once

#include <cstdint>

struct MxcfbRect {
  uint32_t top;
  uint32_t left;
  uint32_t width;
  uint32_t height;
};

struct MxcfbAltBufferData {
  uint32_t virt_addr;
  uint32_t phys_addr;
  uint32_t width;
  uint32_t height;
  MxcfbRect alt_update_region;
};

// Every field is 32 bits wide, as on the device, whatever the build's pointer size.
struct MxcfbUpdateData {
  MxcfbRect update_region;
  uint32_t waveform_mode;
  uint32_t update_mode;
  uint32_t update_marker;
  int32_t temp;
  int32_t flags;
  MxcfbAltBufferData alt_buffer_data;
};
static_assert(sizeof(MxcfbUpdateData) == 68, "the controller reads 68 bytes");

namespace epd {

// FBIOGET_VSCREENINFO, FBIOPUT_VSCREENINFO, FBIOGET_FSCREENINFO
constexpr unsigned long GET_VSCREENINFO = 0x4600;
constexpr unsigned long PUT_VSCREENINFO = 0x4601;
constexpr unsigned long GET_FSCREENINFO = 0x4602;
constexpr unsigned long MXCFB_SEND_UPDATE = 0x4044462E;
constexpr unsigned long MXCFB_WAIT_FOR_UPDATE_COMPLETE = 0x4004462F;
constexpr unsigned long MXCFB_SET_UPDATE_SCHEME = 0x40044632;

constexpr uint32_t UPDATE_SCHEME_QUEUE_AND_MERGE = 2;
constexpr uint32_t WAVEFORM_MODE_A2 = 4;      // black and white, after dithering
constexpr uint32_t WAVEFORM_MODE_AUTO = 257;  // the driver chooses
constexpr uint32_t UPDATE_MODE_FULL = 1;
constexpr int32_t TEMP_USE_AMBIENT = 0x1000;
constexpr int32_t FLAG_ENABLE_INVERSION = 1;
constexpr int32_t FLAG_FORCE_MONOCHROME = 2;

}  // namespace epd
