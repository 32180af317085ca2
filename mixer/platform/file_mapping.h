#pragma once
#include "mixer/platform/file_stream.h"

#include <cstdint>
#include <utility>

namespace hx {

// A read-only view of a whole file. The view stays valid while the mapping
// lives, even after the file is closed; unmapped when destroyed. On Windows
// it maps the file, which then cannot be truncated; elsewhere, where a
// mapped file can shrink under its view, it holds a copy read into memory.
class FileMapping {
public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(FileMapping &&other) noexcept
      : mapping_(std::exchange(other.mapping_, 0)), view_(std::exchange(other.view_, nullptr)),
        size_(std::exchange(other.size_, 0)) {}
  FileMapping(const FileMapping &) = delete;
  FileMapping &operator=(const FileMapping &) = delete;

  // False when the file cannot be mapped (an empty file cannot).
  bool map(FileStream &file);
  const uint8_t *view() const { return view_; }
  uint64_t size() const { return size_; }

private:
  void unmap();

  intptr_t mapping_ = 0;
  const uint8_t *view_ = nullptr;
  uint64_t size_ = 0;
};

} // namespace hx
