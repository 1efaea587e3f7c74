// The e-paper screen of the e-reader emulated on any other machine: the video
// memory is a memory-mapped file, every request goes to an update log, and
// every e-paper update writes the screen as a PNG.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen/FramebufferDevice.h"
#include "platform/screen/ScreenSettings.h"

class EmulatedFramebuffer : public FramebufferDevice {
public:
  explicit EmulatedFramebuffer(ScreenSettings settings);
  ~EmulatedFramebuffer() override;

  const std::string& Path() const override { return settings_.video_memory; }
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
  int ModelCode() override { return settings_.model; }

  // Turns the panel: the resolution becomes width x height.
  void Rotate(unsigned width, unsigned height);

  // The latest requests, one line each, as in the log file, and the latest
  // PNG files written, in order: at least the last kKept of each (a long run
  // keeps only those, the files hold the whole record).
  static constexpr size_t kKept = 512;
  const std::vector<std::string>& Log() const { return log_; }
  const std::vector<std::string>& Pictures() const { return pictures_; }
  // The last update request sent.
  const MxcfbUpdateData& LastUpdate() const { return last_update_; }
  unsigned LineLength() const;

private:
  void Record(const std::string& line);

  ScreenSettings settings_;
  unsigned xres_, yres_;
  unsigned bits_per_pixel_ = 16;  // as the e-reader starts, before the screen sets 8
  unsigned grayscale_ = 0;
  size_t memory_size_ = 0;
  int fd_ = -1;
  uint8_t* map_ = nullptr;
  FILE* log_file_ = nullptr;
  unsigned updates_ = 0;
  MxcfbUpdateData last_update_{};
  std::vector<std::string> log_;
  std::vector<std::string> pictures_;
};
