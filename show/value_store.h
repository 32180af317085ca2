#pragma once
#include <cstdint>

namespace show {

// A per-user key of named values (the registry's key of the show): 32-bit
// integers and texts.
class ValueStore {
public:
  virtual ~ValueStore() = default;
  // The value's first 4 bytes, whatever its type; false when it is missing
  // or longer.
  virtual bool readInteger(const char *name, uint32_t &value) = 0;
  // At most size - 1 bytes of the value's data, always terminated; the
  // number of bytes the store returned (with its terminator, if any), or -1
  // when the value is missing or longer.
  virtual int readText(const char *name, char *text, int size) = 0;
  virtual void writeInteger(const char *name, uint32_t value) = 0;
  virtual void writeText(const char *name, const char *text) = 0;
};

} // namespace show
