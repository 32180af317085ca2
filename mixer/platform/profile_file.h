#pragma once
#include <cstdint>

namespace hx {

// The largest profile file read: a configuration of a few keys is far
// smaller, and an endless one (a device) must not hold its reader forever.
constexpr uint64_t maxProfileBytes = 65536;

// What path names at this moment; the size of a regular file.
enum class FileKind { none, regular, other };
FileKind fileKind(const char *path, uint64_t &size);

// The integer under key in section of the profile file at path, as the
// platform's profile reader parses it; fallback when the key is absent.
int profileInt(const char *section, const char *key, int fallback, const char *path);

} // namespace hx
