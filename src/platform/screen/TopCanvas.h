// The screen canvas: a shadow buffer the window tree paints on, sent to the
// e-paper on every flip (dithered to black and white, one full-screen update,
// an inverted flash on request to clear ghosts).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/screen/Canvas.h"
#include "platform/screen/Dither.h"
#include "platform/screen/FramebufferDevice.h"
#include "platform/screen/ImageBuffer.h"

class TopCanvas {
public:
  static constexpr uint64_t unghost_delay_us = 1000000;  // 1 s

  WritableImageBuffer buffer;
  Dither dither;
  int fd = -1;
  void* map = nullptr;
  unsigned map_pitch = 0;
  unsigned map_bpp = 0;
  uint32_t epd_update_marker = 0;
  bool enable_dither = true;
  bool frame_sync = true;
  bool unghost = false;
  uint64_t unghost_request_time = 0;  // monotonic microseconds

  TopCanvas() = default;
  ~TopCanvas() { Destroy(); }
  TopCanvas(const TopCanvas&) = delete;
  TopCanvas& operator=(const TopCanvas&) = delete;

  // Opens and configures the framebuffer of this run; the arguments are not
  // used (the framebuffer decides the size). On failure fd stays -1.
  void Create(PixelSize size, bool full_screen, bool resizable);
  // The same over a given device (tests, the emulated screen).
  void Create(std::unique_ptr<FramebufferDevice> device);
  void Destroy();

  bool IsDefined() const { return fd >= 0; }
  PixelRect GetRect() const { return {0, 0, int(buffer.width), int(buffer.height)}; }
  PixelSize GetSize() const { return {int(buffer.width), int(buffer.height)}; }

  Canvas Lock();
  void Unlock() {}
  void Flip();
  void Wait();
  bool CheckResize();
  void OnResize(PixelSize) {}
  // Asks for an inverted flash; it is sent once a second has passed.
  void RequestUnghost();
  // Blanks the panel as the program ends: black, then white.
  void ExitSequence();

  FramebufferDevice* Device() { return device_.get(); }

private:
  void AllocateBuffer(unsigned width, unsigned height);
  void FreeBuffer();

  std::unique_ptr<FramebufferDevice> device_;
  size_t map_length_ = 0;
};
