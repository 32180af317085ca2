/*
 * Walks a borrowed byte range with one position, where the number reads go through the bounds
 * check in take. A failure sticks, so a parser can read a whole header and test failed once. The
 * bytes are not copied and must outlive the reader and the pointers from take.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scene {

// Little-endian reads that never pass the end of the bytes: a read beyond
// it fails and leaves the reader failed.
class ByteReader {
public:
  ByteReader(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}

  bool failed() const { return failed_; }
  std::size_t offset() const { return at_; }
  std::size_t left() const { return failed_ ? 0 : size_ - at_; }
  // Moving to the very end is allowed; a seek does not clear an earlier failure.
  bool seek(std::size_t offset) { return offset <= size_ ? (at_ = offset, true) : fail(); }
  bool skip(std::size_t n) { return n <= left() ? (at_ += n, true) : fail(); }
  const uint8_t *take(std::size_t n) {
    // Compares against what is left, not at_ + n, which could wrap for a huge n.
    if (n > left()) {
      fail();
      return nullptr;
    }
    const uint8_t *p = data_ + at_;
    at_ += n;
    return p;
  }
  uint8_t u8() { return readLe<uint8_t>(); }
  uint16_t u16() { return readLe<uint16_t>(); }
  uint32_t u32() { return readLe<uint32_t>(); }
  int32_t s32() { return int32_t(readLe<uint32_t>()); }

private:
  bool fail() {
    failed_ = true;
    return false;
  }
  template <typename T> T readLe() {
    const uint8_t *p = take(sizeof(T));
    if (!p)
      return 0;
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      value = T(value | T(p[i]) << (8 * i));
    return value;
  }

  const uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

} // namespace scene
