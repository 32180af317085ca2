#include "mixer/output/config_file.h"

#include "mixer/platform/debug_output.h"
#include "mixer/platform/module.h"
#include "mixer/platform/profile_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace hx {

namespace {

#ifdef _WIN32
constexpr char directorySeparator = '\\';
#else
constexpr char directorySeparator = '/';
#endif

bool copyText(char *dst, std::size_t size, const char *first, const char *second = "") {
  std::size_t a = std::strlen(first), b = std::strlen(second);
  if (a + b + 1 > size)
    return false;
  std::memcpy(dst, first, a);
  std::memcpy(dst + a, second, b + 1);
  return true;
}

// A file counts only when it is a regular one of at most maxProfileBytes: a
// device or a huge file would hold session creation for as long as it reads.
bool usableFile(const char *path) {
  uint64_t size = 0;
  FileKind kind = fileKind(path, size);
  if (kind == FileKind::regular && size <= maxProfileBytes)
    return true;
  if (kind != FileKind::none) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Kavrel:  configuration file %.300s ignored: not a regular file of at most %u bytes.\n", path,
                  unsigned(maxProfileBytes));
    debugOutput(text);
  }
  return false;
}

} // namespace

ConfigFile *ConfigFile::create(void *module, const char *baseName) {
  return new (std::nothrow) ConfigFile(module, baseName);
}

// The file's existence is decided once, here; a file that appears later is
// seen by the next reader.
ConfigFile::ConfigFile(void *module, const char *baseName) {
  if (const char *chosen = std::getenv("HXWAVEMIX_CONFIG")) {
    if (copyText(path, sizeof path, chosen))
      exists = usableFile(path) ? 1 : 0;
    return;
  }
  if (!moduleFileName(module, scratch, sizeof scratch))
    return;
  char *slash = std::strrchr(scratch, directorySeparator);
  if (!slash)
    return;
  slash[1] = '\0';
  char name[32];
  if (!copyText(name, sizeof name, baseName, ".ini") || !copyText(path, sizeof path, scratch, name)) {
    path[0] = '\0';
    return;
  }
  exists = usableFile(path) ? 1 : 0;
}

int ConfigFile::getInt(const char *section, const char *key, int fallback) {
  return exists ? profileInt(section, key, fallback, path) : fallback;
}

int ConfigFile::deviceValue(const char *deviceSection, const char *key, int builtIn) {
  return getInt(deviceSection, key, getInt("default", key, builtIn));
}

} // namespace hx
