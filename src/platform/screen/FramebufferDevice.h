// The framebuffer the screen canvas talks to: the e-reader's /dev/fb0 with its
// e-paper controller, or, on any other machine, an emulation of it.
#pragma once

#include <linux/fb.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/screen/EpdController.h"

// The framebuffer requests the screen canvas makes, one call each. Results
// are 0 or -1 with errno set, as the system calls give them.
class FramebufferDevice {
public:
  virtual ~FramebufferDevice() = default;
  virtual const std::string& Path() const = 0;
  // The descriptor, or -1 with errno set.
  virtual int Open() = 0;
  virtual void Close() = 0;
  virtual int GetFixedInfo(fb_fix_screeninfo& info) = 0;
  virtual int GetVariableInfo(fb_var_screeninfo& info) = 0;
  virtual int PutVariableInfo(fb_var_screeninfo& info) = 0;
  // Shared, readable and writable, from offset 0; nullptr on failure.
  virtual void* Map(size_t length) = 0;
  virtual void Unmap(void* map, size_t length) = 0;
  virtual int SendUpdate(const MxcfbUpdateData& update) = 0;
  virtual int WaitForUpdateComplete(uint32_t marker) = 0;
  virtual int SetUpdateScheme(uint32_t scheme) = 0;
  // The e-reader model code (0 unknown, 1 Mini, 2 Touch, 3 Glo, 4 Glo HD,
  // 5 Touch 2, 6 Aura); it decides whether flips wait for the previous update.
  virtual int ModelCode() = 0;
};

// The Linux framebuffer device at a path, driven by ioctl.
class LinuxFramebuffer : public FramebufferDevice {
public:
  explicit LinuxFramebuffer(std::string path) : path_(std::move(path)) {}
  ~LinuxFramebuffer() override { Close(); }
  const std::string& Path() const override { return path_; }
  int Open() override;
  void Close() override;
  int GetFixedInfo(fb_fix_screeninfo& info) override;
  int GetVariableInfo(fb_var_screeninfo& info) override;
  int PutVariableInfo(fb_var_screeninfo& info) override;
  void* Map(size_t length) override;
  void Unmap(void* map, size_t length) override;
  int SendUpdate(const MxcfbUpdateData& update) override;
  int WaitForUpdateComplete(uint32_t marker) override;
  int SetUpdateScheme(uint32_t scheme) override;
  int ModelCode() override;

private:
  std::string path_;
  int fd_ = -1;
};

// Installs the e-reader's model detection for the real device (null: unknown).
void SetKoboModelDetector(int (*detect)());

// The screen device this run uses (see the screen settings): the e-paper
// framebuffer when there is one, else the emulated screen.
std::unique_ptr<FramebufferDevice> CreateFramebufferDevice();
