/*
 * Drives a framebuffer as an 8-bit greyscale panel behind a shadow buffer of one byte per pixel.
 * Create opens, checks and maps the device, switches its pixel format and allocates the buffer.
 * Painting goes through a canvas from Lock; Flip then dithers or copies the pixels into the
 * mapping and requests a screen update. Updates carry epd_update_marker, which Wait and the next
 * Flip use to wait for them. After a failed Create fd is -1, and Flip, Wait and CheckResize do
 * nothing.
 */
#include "platform/screen/TopCanvas.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lib/Clock.h"
#include "platform/screen/TextRecord.h"

void TopCanvas::Create(PixelSize, bool, bool) { Create(CreateFramebufferDevice()); }

void TopCanvas::Create(std::unique_ptr<FramebufferDevice> device) {
  // The old mapping is released through the old device_, so this must run before device_ is
  // replaced. The new device must not be null.
  Destroy();
  device_ = std::move(device);
  FramebufferDevice& dev = *device_;
  auto fail = [&](const char* format) {
    std::fprintf(stderr, format, std::strerror(errno));
    dev.Close();
    fd = -1;
  };

  fd = dev.Open();
  if (fd < 0) {
    std::fprintf(stderr, "Failed to open %s: %s\n", dev.Path().c_str(), std::strerror(errno));
    return;
  }
  fb_fix_screeninfo finfo{};
  if (dev.GetFixedInfo(finfo) < 0) return fail("FBIOGET_FSCREENINFO failed: %s\n");
  if (finfo.type != FB_TYPE_PACKED_PIXELS ||
      !(finfo.visual == FB_VISUAL_TRUECOLOR || finfo.visual == FB_VISUAL_PSEUDOCOLOR ||
        finfo.visual == FB_VISUAL_STATIC_PSEUDOCOLOR || finfo.visual == FB_VISUAL_DIRECTCOLOR)) {
    std::fprintf(stderr, "Unsupported console hardware\n");
    dev.Close();
    fd = -1;
    return;
  }
  const long page = sysconf(_SC_PAGESIZE);
  // The mapping has to start on a page boundary, so the offset of smem_start within its page is
  // added: with 4096-byte pages a start of 0x1200 adds 512 bytes to smem_len.
  map_length_ = size_t(finfo.smem_start % static_cast<unsigned long>(page > 0 ? page : 4096)) +
                finfo.smem_len;
  map = dev.Map(map_length_);
  if (map == nullptr) return fail("Unable to memory map the video hardware: %s\n");

  auto unmap_and_fail = [&](const char* format) {
    // Unmap may change errno, so the value of the failed call is kept for fail to print.
    const int e = errno;
    dev.Unmap(map, map_length_);
    map = nullptr;
    errno = e;
    fail(format);
  };
  fb_var_screeninfo vinfo{};
  if (dev.GetVariableInfo(vinfo) < 0) return unmap_and_fail("Couldn't get console pixel format: %s\n");
  vinfo.bits_per_pixel = 8;
  vinfo.grayscale = 1;
  if (dev.PutVariableInfo(vinfo) < 0)
    return unmap_and_fail("Couldn't set greyscale pixel format: %s\n");
  // The line length can change with the pixel format, so it is read again after the switch to 8
  // bits.
  if (dev.GetFixedInfo(finfo) < 0) return unmap_and_fail("FBIOGET_FSCREENINFO failed: %s\n");
  map_pitch = finfo.line_length;
  map_bpp = 1;
  epd_update_marker = 0;
  if (dev.SetUpdateScheme(epd::UPDATE_SCHEME_QUEUE_AND_MERGE) < 0)
    std::fprintf(stderr, "Couldn't set update_scheme: %s\n", std::strerror(errno));
  const int model = dev.ModelCode();
  frame_sync = !(model >= 1 && model <= 3);  // Mini, Touch and Glo do not wait
  AllocateBuffer(vinfo.xres, vinfo.yres);
}

void TopCanvas::AllocateBuffer(unsigned width, unsigned height) {
  FreeBuffer();
  // The pixels are zeroed, so a new buffer is black until something is painted.
  buffer.data = new uint8_t[size_t(width) * height + 1]();
  buffer.pitch = width;
  buffer.width = width;
  buffer.height = height;
  zv::text_record::Register(buffer.data, width, width, height);
}

void TopCanvas::FreeBuffer() {
  // Unregistering comes before the delete, so that the text record is not left with a pointer to
  // freed pixels.
  if (buffer.data != nullptr) zv::text_record::Unregister(buffer.data);
  delete[] buffer.data;
  buffer = WritableImageBuffer{};
}

void TopCanvas::Destroy() {
  FreeBuffer();
  if (device_) {
    device_->Unmap(map, map_length_);
    device_->Close();
  }
  map = nullptr;
  map_length_ = 0;
  fd = -1;
}

Canvas TopCanvas::Lock() {
  Canvas canvas(buffer);
  canvas.pen = Pen(Pen::SOLID, 0, Color(0, Color::OPAQUE));
  canvas.brush = Brush(Color(0, Color::TRANSPARENT));
  canvas.font = nullptr;
  canvas.background_mode = Canvas::OPAQUE;
  return canvas;
}

void TopCanvas::RequestUnghost() {
  unghost = true;
  unghost_request_time = MonotonicClockUS();
}

void TopCanvas::Wait() {
  if (device_ && fd >= 0) device_->WaitForUpdateComplete(epd_update_marker);
}

void TopCanvas::Flip() {
  if (fd < 0 || map == nullptr || buffer.data == nullptr) return;
  // A driver that reports lines longer than its memory gets nothing written.
  if (map_pitch < buffer.width || size_t(map_pitch) * buffer.height > map_length_) return;
  uint8_t* dest = static_cast<uint8_t*>(map);
  if (enable_dither) {
    dither.DitherGreyscale(buffer.data, buffer.pitch, dest, map_pitch, buffer.width, buffer.height);
  } else {
    for (unsigned y = 0; y < buffer.height; ++y)
      std::memcpy(dest + size_t(y) * map_pitch, buffer.At(0, y), buffer.width);
  }
  if (zv::TextRecording()) zv::text_record::Flip(buffer, dest, map_pitch);
  // Results of the update requests are not checked: a lost update is
  // repaired by the next one.
  if (frame_sync) device_->WaitForUpdateComplete(epd_update_marker);
  ++epd_update_marker;
  MxcfbUpdateData update{};
  update.update_region = {0, 0, buffer.width, buffer.height};
  update.waveform_mode = enable_dither ? epd::WAVEFORM_MODE_A2 : epd::WAVEFORM_MODE_AUTO;
  update.update_mode = epd::UPDATE_MODE_FULL;
  update.update_marker = epd_update_marker;
  update.temp = epd::TEMP_USE_AMBIENT;
  update.flags = enable_dither ? epd::FLAG_FORCE_MONOCHROME : 0;
  // Flips within the first second leave the request pending. The flash is the same update
  // inverted; it is waited for, so that the normal update below starts after it. Both carry the
  // same marker.
  if (unghost && MonotonicClockUS() - unghost_request_time >= unghost_delay_us) {
    unghost = false;
    update.flags |= epd::FLAG_ENABLE_INVERSION;
    device_->SendUpdate(update);
    device_->WaitForUpdateComplete(epd_update_marker);
    update.flags &= ~epd::FLAG_ENABLE_INVERSION;
  }
  device_->SendUpdate(update);
}

// Returns true only when the buffer was reallocated: it is then black and needs repainting,
// through a newly locked canvas. The mapping keeps its length, and Flip checks the new size
// against it.
bool TopCanvas::CheckResize() {
  if (fd < 0) return false;
  fb_var_screeninfo vinfo{};
  if (device_->GetVariableInfo(vinfo) < 0) return false;
  if (vinfo.xres == buffer.width && vinfo.yres == buffer.height) return false;
  fb_fix_screeninfo finfo{};
  if (device_->GetFixedInfo(finfo) < 0) return false;
  map_pitch = finfo.line_length;
  AllocateBuffer(vinfo.xres, vinfo.yres);
  return true;
}

void TopCanvas::ExitSequence() {
  Canvas canvas = Lock();
  if (canvas.IsDefined()) {
    canvas.Clear(Color(0, Color::OPAQUE));
    Flip();
    // Lets the black update finish before the white one is sent; the white one is not waited for.
    Wait();
    canvas.Clear(Color(255, Color::OPAQUE));
    Unlock();
    Flip();
  }
}
