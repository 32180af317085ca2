#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Small helpers the tests of every layer share: environment variables and
// scratch files beside the test binary, on both targets.
namespace hx::test {

inline void setEnv(const char *name, const char *value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

inline std::string scratchPath(const std::string &name) {
  return (std::filesystem::current_path() / name).string();
}

inline void writeFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

} // namespace hx::test
