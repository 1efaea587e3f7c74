/*
 * Turns framebuffer requests into system calls on one descriptor, and chooses which device a run
 * gets. CreateFramebufferDevice reads the settings and returns a device that is not yet opened;
 * the caller opens it before mapping or sending requests, since ioctl and mmap on descriptor -1
 * fail with EBADF. The model detector is shared by the whole process and consulted on each
 * ModelCode call.
 */
#include "platform/screen/FramebufferDevice.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/screen/EmulatedFramebuffer.h"

namespace {
int (*kobo_model_detector)() = nullptr;
}

void SetKoboModelDetector(int (*detect)()) { kobo_model_detector = detect; }

int LinuxFramebuffer::Open() {
  // Closing first keeps a repeated Open from leaking the earlier descriptor.
  Close();
  fd_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  return fd_;
}

void LinuxFramebuffer::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int LinuxFramebuffer::GetFixedInfo(fb_fix_screeninfo& info) {
  return ioctl(fd_, epd::GET_FSCREENINFO, &info) < 0 ? -1 : 0;
}

int LinuxFramebuffer::GetVariableInfo(fb_var_screeninfo& info) {
  return ioctl(fd_, epd::GET_VSCREENINFO, &info) < 0 ? -1 : 0;
}

int LinuxFramebuffer::PutVariableInfo(fb_var_screeninfo& info) {
  return ioctl(fd_, epd::PUT_VSCREENINFO, &info) < 0 ? -1 : 0;
}

void* LinuxFramebuffer::Map(size_t length) {
  void* map = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  return map == MAP_FAILED ? nullptr : map;
}

void LinuxFramebuffer::Unmap(void* map, size_t length) {
  if (map != nullptr) munmap(map, length);
}

int LinuxFramebuffer::SendUpdate(const MxcfbUpdateData& update) {
  return ioctl(fd_, epd::MXCFB_SEND_UPDATE, &update) < 0 ? -1 : 0;
}

int LinuxFramebuffer::WaitForUpdateComplete(uint32_t marker) {
  return ioctl(fd_, epd::MXCFB_WAIT_FOR_UPDATE_COMPLETE, &marker) < 0 ? -1 : 0;
}

int LinuxFramebuffer::SetUpdateScheme(uint32_t scheme) {
  return ioctl(fd_, epd::MXCFB_SET_UPDATE_SCHEME, &scheme) < 0 ? -1 : 0;
}

// Without an installed detector the model is 0, unknown.
int LinuxFramebuffer::ModelCode() { return kobo_model_detector ? kobo_model_detector() : 0; }

#ifndef ZV_EREADER_BUILD
namespace {

// Whether the framebuffer at path is the e-paper controller's. Only reads its
// fixed information, so a desktop's console is never reconfigured.
bool IsEpaperFramebuffer(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  fb_fix_screeninfo fix{};
  // The name is compared only once the query succeeds, and only by its first 8 characters, so
  // mxc_epdc_fb matches as well.
  const bool epdc = ioctl(fd, epd::GET_FSCREENINFO, &fix) == 0 &&
                    std::strncmp(fix.id, "mxc_epdc", 8) == 0;
  close(fd);
  return epdc;
}

}  // namespace
#endif

std::unique_ptr<FramebufferDevice> CreateFramebufferDevice() {
  const ScreenSettings settings = ScreenSettings::FromEnvironment();
#ifdef ZV_EREADER_BUILD
  if (!settings.force_emulation) return std::make_unique<LinuxFramebuffer>(settings.device);
#else
  // The probe comes second: forced emulation never opens the real device, and a path that can't be
  // opened also falls through to the emulation.
  if (!settings.force_emulation && IsEpaperFramebuffer(settings.device))
    return std::make_unique<LinuxFramebuffer>(settings.device);
#endif
  return std::make_unique<EmulatedFramebuffer>(settings);
}
