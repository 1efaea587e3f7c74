/*
 * Stands in for a display with a file: Open creates and sizes it, Map shares it with the drawing
 * code, and SendUpdate reads the pixels back through that mapping to write a numbered PNG.
 * Requests that change or refresh the screen leave a line through Record, in memory and in the log
 * file. Pictures appear only after opening, setting 8 bits per pixel and mapping; the line length
 * must be read again after a change of depth or a rotation.
 */
#include "platform/screen/EmulatedFramebuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/screen/PngWriter.h"

namespace {

// Lines are padded to 32 pixels, as the device's driver pads them.
unsigned PaddedLine(unsigned pixels) { return (pixels + 31u) & ~31u; }

// Appends, dropping the oldest half once twice the kept number is reached.
void Keep(std::vector<std::string>& list, std::string entry, size_t kept) {
  // With 512 kept, the 1025th entry finds 1024 in the list: 1024 - 512 + 1 = 513 go, 511 stay, and
  // the new one makes 512. Erasing in bulk spares shifting the list on every append.
  if (list.size() >= 2 * kept) list.erase(list.begin(), list.begin() + long(list.size() - kept + 1));
  list.push_back(std::move(entry));
}

// The highest number of the update PNGs in the folder, 0 for none.
unsigned LastPictureNumber(const std::string& folder) {
  unsigned last = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    unsigned n = 0;
    char end = 0;
    // Both conversions succeed only when the name reaches the character after ".pn":
    // update-000012.png gives 12, while updates.log matches nothing.
    if (std::sscanf(entry.path().filename().c_str(), "update-%u.pn%c", &n, &end) == 2 && end == 'g')
      last = std::max(last, n);
  }
  return last;
}

}  // namespace

EmulatedFramebuffer::EmulatedFramebuffer(ScreenSettings settings)
    : settings_(std::move(settings)), xres_(settings_.width), yres_(settings_.height) {
  // Room for either orientation at the start-up depth of 16 bits.
  const unsigned side = std::max(xres_, yres_);
  // Rotation doesn't resize the file, so it holds a square of the longer side: 600 x 800 gives 800
  // * 800 * 2 = 1280000 bytes.
  memory_size_ = size_t(PaddedLine(side)) * side * 2;
}

EmulatedFramebuffer::~EmulatedFramebuffer() {
  Close();
  if (log_file_) std::fclose(log_file_);
}

unsigned EmulatedFramebuffer::LineLength() const {
  // 600 pixels pad to 608: 1216 bytes a line at 16 bits, 608 at 8.
  return PaddedLine(xres_) * std::max(bits_per_pixel_ / 8u, 1u);
}

void EmulatedFramebuffer::Record(const std::string& line) {
  Keep(log_, line, kKept);
  if (log_file_ == nullptr) return;
  std::fprintf(log_file_, "%s\n", line.c_str());
  std::fflush(log_file_);
}

int EmulatedFramebuffer::Open() {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(settings_.output_dir, ec);
  const std::filesystem::path memory(settings_.video_memory);
  if (memory.has_parent_path()) std::filesystem::create_directories(memory.parent_path(), ec);
  fd_ = open(settings_.video_memory.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) return -1;
  // The file must have its full size before mapping, since touching mapped pages beyond a file's
  // end raises SIGBUS.
  if (ftruncate(fd_, off_t(memory_size_)) != 0) {
    // close may overwrite errno, and the caller needs the reason ftruncate failed.
    const int e = errno;
    close(fd_);
    fd_ = -1;
    errno = e;
    return -1;
  }
  // Close leaves the log open, so a second Open goes on appending without scanning the folder
  // again.
  if (log_file_ == nullptr) {
    log_file_ = std::fopen((settings_.output_dir + "/updates.log").c_str(), "ae");
    // A later process on the same panel (the power-off program after the
    // glide computer) numbers on, and leaves the earlier pictures be.
    updates_ = std::max(updates_, LastPictureNumber(settings_.output_dir));
  }
  char line[128];
  std::snprintf(line, sizeof line, "open %ux%u model %d", xres_, yres_, settings_.model);
  Record(line);
  return fd_;
}

void EmulatedFramebuffer::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int EmulatedFramebuffer::GetFixedInfo(fb_fix_screeninfo& info) {
  if (fd_ < 0) { errno = EBADF; return -1; }
  info = fb_fix_screeninfo{};
  std::snprintf(info.id, sizeof info.id, "%s", "zevaro-emulated");
  info.smem_start = 0;
  info.smem_len = uint32_t(memory_size_);
  info.type = FB_TYPE_PACKED_PIXELS;
  info.visual = settings_.visual;
  info.line_length = LineLength();
  return 0;
}

int EmulatedFramebuffer::GetVariableInfo(fb_var_screeninfo& info) {
  if (fd_ < 0) { errno = EBADF; return -1; }
  info = fb_var_screeninfo{};
  info.xres = xres_;
  info.yres = yres_;
  info.xres_virtual = PaddedLine(xres_);
  info.yres_virtual = yres_;
  info.bits_per_pixel = bits_per_pixel_;
  info.grayscale = grayscale_;
  return 0;
}

int EmulatedFramebuffer::PutVariableInfo(fb_var_screeninfo& info) {
  if (fd_ < 0) { errno = EBADF; return -1; }
  // Checked before anything changes, so a refused mode leaves the old one in force. An accepted
  // request sets only depth and grayscale; its resolution is ignored.
  if (info.bits_per_pixel != 8 && info.bits_per_pixel != 16) { errno = EINVAL; return -1; }
  bits_per_pixel_ = info.bits_per_pixel;
  grayscale_ = info.grayscale;
  char line[64];
  std::snprintf(line, sizeof line, "mode %u bpp grayscale %u", bits_per_pixel_, grayscale_);
  Record(line);
  return 0;
}

void* EmulatedFramebuffer::Map(size_t length) {
  if (fd_ < 0 || length > memory_size_) { errno = EINVAL; return nullptr; }
  void* map = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (map == MAP_FAILED) return nullptr;
  map_ = static_cast<uint8_t*>(map);
  return map;
}

void EmulatedFramebuffer::Unmap(void* map, size_t length) {
  if (map == nullptr) return;
  munmap(map, length);
  // Forgetting the mapping makes SendUpdate skip the PNG instead of reading unmapped memory.
  if (map == map_) map_ = nullptr;
}

int EmulatedFramebuffer::SendUpdate(const MxcfbUpdateData& u) {
  last_update_ = u;
  ++updates_;
  char line[200];
  std::snprintf(line, sizeof line,
                "update %u marker %u region %u,%u %ux%u waveform %u mode %u temp %d flags %d",
                updates_, u.update_marker, u.update_region.left, u.update_region.top,
                u.update_region.width, u.update_region.height, u.waveform_mode, u.update_mode,
                u.temp, u.flags);
  Record(line);
  // Pixels are read as one grey byte each, so in 16-bit mode the update is only logged.
  if (settings_.write_png && map_ != nullptr && bits_per_pixel_ == 8) {
    // What the panel shows: the inversion flag flashes the complement.
    const unsigned w = std::min(u.update_region.width, xres_);
    const unsigned h = std::min(u.update_region.height, yres_);
    const ConstImageBuffer screen(map_, LineLength(), w, h);
    // Declared outside the branch because picture only points into it, and it must live until the
    // PNG is written.
    std::vector<uint8_t> inverted;
    ConstImageBuffer picture = screen;
    if (u.flags & epd::FLAG_ENABLE_INVERSION) {
      inverted.resize(size_t(w) * h);
      for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) inverted[size_t(y) * w + x] = uint8_t(~*screen.At(x, y));
      picture = ConstImageBuffer(inverted.data(), w, w, h);
    }
    char name[48];
    std::snprintf(name, sizeof name, "/update-%06u.png", updates_);
    const std::string path = settings_.output_dir + name;
    if (WriteGreyPNG(path, picture)) Keep(pictures_, path, kKept);
    else Record("png failed " + path);
  }
  return 0;
}

// Nothing is pending here: SendUpdate finishes its work before it returns, so the wait is only
// logged.
int EmulatedFramebuffer::WaitForUpdateComplete(uint32_t marker) {
  char line[48];
  std::snprintf(line, sizeof line, "wait marker %u", marker);
  Record(line);
  return 0;
}

int EmulatedFramebuffer::SetUpdateScheme(uint32_t scheme) {
  char line[48];
  std::snprintf(line, sizeof line, "scheme %u", scheme);
  Record(line);
  return 0;
}

// Neither side may exceed the longer start-up side, because memory_size_ stays fixed.
void EmulatedFramebuffer::Rotate(unsigned width, unsigned height) {
  xres_ = width;
  yres_ = height;
  char line[64];
  std::snprintf(line, sizeof line, "rotate %ux%u", width, height);
  Record(line);
}
