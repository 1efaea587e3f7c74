// Files mapped into memory (the terrain grid is read this way).
#pragma once

#include <cstddef>

namespace memory_mapped_file {

enum mmf_exists_mode {
  if_exists_fail = 0,
  if_exists_just_open = 1,
  if_exists_map_all = 2,
  if_exists_truncate = 3,
};

enum mmf_doesnt_exist_mode {
  if_doesnt_exist_fail = 0,
  if_doesnt_exist_create = 1,
};

// The system page size.
size_t mmf_granularity();

class base_mmf {
public:
  base_mmf();
  ~base_mmf();
  base_mmf(const base_mmf&) = delete;
  base_mmf& operator=(const base_mmf&) = delete;

  size_t offset() const { return offset_; }
  size_t mapped_size() const { return mapped_size_; }
  size_t file_size() const { return file_size_; }
  bool is_open() const { return file_handle_ != -1; }

  void unmap();
  void close();

protected:
  // Maps [offset, offset + size) from the page boundary before it; data_
  // stays null on failure.
  void MapRange(size_t offset, size_t size, int protection);
  // The whole page-aligned mapping that begins at or before data_.
  char* MappingStart() const { return data_ - (offset_ % granularity_); }
  size_t MappingLength() const { return mapped_size_ + (offset_ % granularity_); }

  char* data_;
  size_t offset_;
  size_t mapped_size_;
  size_t file_size_;
  size_t granularity_;
  int file_handle_;
};

class read_only_mmf : public base_mmf {
public:
  read_only_mmf() = default;
  explicit read_only_mmf(const char* pathname, bool map_all = true);

  void open(const char* pathname, bool map_all = true);
  // Maps [offset, offset + requested_size), 0 meaning up to the end; nothing
  // at or beyond the end of the file; data() stays null on failure.
  void map(size_t offset = 0, size_t requested_size = 0);
  const char* data() const { return data_; }
};

class writable_mmf : public base_mmf {
public:
  writable_mmf() = default;
  writable_mmf(const char* pathname, mmf_exists_mode exists_mode, mmf_doesnt_exist_mode doesnt_exist_mode);

  void open(const char* pathname, mmf_exists_mode exists_mode, mmf_doesnt_exist_mode doesnt_exist_mode);
  // Maps the range, enlarging the file when the range passes its end.
  void map(size_t offset = 0, size_t requested_size = 0);
  // Writes the mapped range back; true on success.
  bool flush();
  char* data() const { return data_; }
};

}  // namespace memory_mapped_file

using memory_mapped_file::read_only_mmf;
