#pragma once
#include "show/show_settings.h"
#include "show/value_store.h"

#include <windows.h>

namespace show {

// The show's key under HKEY_CURRENT_USER: its settings and source files.
class RegistryKey : public ValueStore {
public:
  static constexpr const char *path = "Software\\Halvix\\KV95Show";

  // Opens the key; create: creates it when it is missing.
  explicit RegistryKey(bool create);
  ~RegistryKey() override;
  RegistryKey(const RegistryKey &) = delete;
  RegistryKey &operator=(const RegistryKey &) = delete;

  bool isOpen() const { return key != nullptr; }
  bool readInteger(const char *name, uint32_t &value) override;
  int readText(const char *name, char *text, int size) override;
  void writeInteger(const char *name, uint32_t value) override;
  void writeText(const char *name, const char *text) override;

private:
  HKEY key = nullptr;
};

// The settings of the registry (the defaults when the key cannot be opened),
// and all 21 of them saved (nothing when the key cannot be created).
ShowSettings loadShowSettings();
void saveShowSettings(const ShowSettings &settings);

} // namespace show
