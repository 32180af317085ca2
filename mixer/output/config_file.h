#pragma once

namespace hx {

// The library's configuration file, "KAVREL95.ini" beside the module that
// holds the library (or the file named by HXWAVEMIX_CONFIG). Read only.
class ConfigFile {
public:
  // Null when out of memory.
  static ConfigFile *create(void *module, const char *baseName);

  virtual ~ConfigFile() = default;
  // The integer under key in section; fallback when absent or no file.
  virtual int getInt(const char *section, const char *key, int fallback);

  // value(key) of the device lookup: the device section over "default" over
  // the built-in value.
  int deviceValue(const char *deviceSection, const char *key, int builtIn);

  const char *fileName() const { return path; }
  bool fileExisted() const { return exists != 0; }

private:
  ConfigFile(void *module, const char *baseName);

  char path[260] = {};
  char scratch[260] = {};
  int exists = 0;
};

} // namespace hx
