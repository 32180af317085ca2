#pragma once
#include <cstdlib>
#include <type_traits>

namespace hx {

// A zero-filled array of trivial values whose allocation failure is a result,
// not an exception.
template <typename T> class OwnedArray {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  OwnedArray() = default;
  ~OwnedArray() { std::free(items_); }
  OwnedArray(const OwnedArray &) = delete;
  OwnedArray &operator=(const OwnedArray &) = delete;

  // False (and the old contents kept) when the storage cannot be obtained.
  bool allocate(int count) {
    if (count < 0 || size_t(count) > size_t(-1) / sizeof(T))
      return false;
    T *fresh = static_cast<T *>(std::calloc(count > 0 ? size_t(count) : 1, sizeof(T)));
    if (!fresh)
      return false;
    std::free(items_);
    items_ = fresh;
    size_ = count;
    return true;
  }

  T *data() { return items_; }
  const T *data() const { return items_; }
  int size() const { return size_; }
  T &operator[](int i) { return items_[i]; }
  const T &operator[](int i) const { return items_[i]; }

private:
  T *items_ = nullptr;
  int size_ = 0;
};

} // namespace hx
