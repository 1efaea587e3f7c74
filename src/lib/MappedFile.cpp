/*
 * Maps a range of a file into memory, one range at a time. Opening records the handle and the file
 * size; map replaces the previous range and leaves data_ null when it fails. The base class owns
 * both mapping and handle, and its destructor releases them.
 */
#include "lib/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace memory_mapped_file {

size_t mmf_granularity() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

base_mmf::base_mmf()
    : data_(nullptr), offset_(0), mapped_size_(0), file_size_(0), granularity_(mmf_granularity()),
      file_handle_(-1) {}

base_mmf::~base_mmf() { close(); }

void base_mmf::unmap() {
  // The mapping's start and length derive from data_, offset_ and mapped_size_, so these are reset
  // only afterwards.
  if (data_ != nullptr) munmap(MappingStart(), MappingLength());
  data_ = nullptr;
  offset_ = 0;
  mapped_size_ = 0;
}

void base_mmf::MapRange(size_t offset, size_t size, int protection) {
  // mmap accepts only page-aligned offsets. With 4096-byte pages, offset 5000 and size 100 map
  // 1004 bytes from 4096, and data_ points 904 bytes in.
  const size_t start = offset - offset % granularity_;
  void* p = mmap(nullptr, size + (offset - start), protection, MAP_SHARED, file_handle_, static_cast<off_t>(start));
  if (p == MAP_FAILED) return;
  data_ = static_cast<char*>(p) + (offset - start);
  offset_ = offset;
  mapped_size_ = size;
}

void base_mmf::close() {
  unmap();
  if (file_handle_ != -1) ::close(file_handle_);
  file_handle_ = -1;
  file_size_ = 0;
}

namespace {

size_t SizeOf(int fd) {
  struct stat st;
  // A failed fstat counts as an empty file.
  return fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

}  // namespace

read_only_mmf::read_only_mmf(const char* pathname, bool map_all) { open(pathname, map_all); }

void read_only_mmf::open(const char* pathname, bool map_all) {
  close();
  if (pathname == nullptr) return;
  file_handle_ = ::open(pathname, O_RDONLY | O_CLOEXEC);
  if (file_handle_ == -1) return;
  file_size_ = SizeOf(file_handle_);
  if (map_all) map();
}

void read_only_mmf::map(size_t offset, size_t requested_size) {
  unmap();
  // An offset below the file size also keeps the subtractions below from wrapping.
  if (file_handle_ == -1 || offset >= file_size_) return;
  if (requested_size == 0 || requested_size > file_size_ - offset) requested_size = file_size_ - offset;
  MapRange(offset, requested_size, PROT_READ);
}

writable_mmf::writable_mmf(const char* pathname, mmf_exists_mode exists_mode,
                           mmf_doesnt_exist_mode doesnt_exist_mode) {
  open(pathname, exists_mode, doesnt_exist_mode);
}

void writable_mmf::open(const char* pathname, mmf_exists_mode exists_mode,
                        mmf_doesnt_exist_mode doesnt_exist_mode) {
  close();
  if (pathname == nullptr) return;
  struct stat st;
  const bool exists = stat(pathname, &st) == 0;
  int flags = O_RDWR | O_CLOEXEC;
  if (exists) {
    if (exists_mode == if_exists_fail) return;
    if (exists_mode == if_exists_truncate) flags |= O_TRUNC;
  } else {
    if (doesnt_exist_mode == if_doesnt_exist_fail) return;
    flags |= O_CREAT;
  }
  file_handle_ = ::open(pathname, flags, 0644);
  if (file_handle_ == -1) return;
  file_size_ = SizeOf(file_handle_);
  // A file just created or truncated is empty, so there is nothing to map until map is called with
  // a size.
  if (exists && exists_mode == if_exists_map_all) map();
}

void writable_mmf::map(size_t offset, size_t requested_size) {
  unmap();
  if (file_handle_ == -1) return;
  // Size 0 means up to the present end, and so never enlarges the file.
  if (requested_size == 0) {
    if (offset >= file_size_) return;
    requested_size = file_size_ - offset;
  }
  if (offset + requested_size > file_size_) {
    // The file must grow before it is mapped: touching pages wholly beyond its end raises SIGBUS.
    if (ftruncate(file_handle_, static_cast<off_t>(offset + requested_size)) != 0) return;
    file_size_ = offset + requested_size;
  }
  MapRange(offset, requested_size, PROT_READ | PROT_WRITE);
}

bool writable_mmf::flush() {
  if (data_ == nullptr) return false;
  // msync needs a page-aligned address, hence the mapping's start and not data_; MS_SYNC waits for
  // the write to finish.
  return msync(MappingStart(), MappingLength(), MS_SYNC) == 0;
}

}  // namespace memory_mapped_file
