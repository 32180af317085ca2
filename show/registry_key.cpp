/*
 * Keeps the show's settings and texts in the registry. Loading only opens the key, while saving
 * also creates it; readSettings and writeSettings then reach the single values through the key
 * object.
 */
#include "show/registry_key.h"

#include <cstring>

namespace show {

RegistryKey::RegistryKey(bool create) {
  LONG result =
      create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
             : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WRITE, &key);
  // A null key marks the failure: isOpen reports it and the destructor skips closing.
  if (result != ERROR_SUCCESS)
    key = nullptr;
}

RegistryKey::~RegistryKey() {
  if (key)
    RegCloseKey(key);
}

bool RegistryKey::readInteger(const char *name, uint32_t &value) {
  DWORD size = sizeof value;
  return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(&value), &size) == ERROR_SUCCESS;
}

int RegistryKey::readText(const char *name, char *text, int size) {
  // One byte is held back for the NUL added below, so size must be at least 1. Text that does not
  // fit is refused with -1, not cut.
  DWORD bytes = DWORD(size - 1);
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(text), &bytes) != ERROR_SUCCESS) {
    text[0] = 0;
    return -1;
  }
  text[bytes] = 0;
  // The count includes a stored NUL: "abc" saved by writeText returns 4.
  return int(bytes);
}

void RegistryKey::writeInteger(const char *name, uint32_t value) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
}

void RegistryKey::writeText(const char *name, const char *text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text), DWORD(std::strlen(text) + 1));
}

ShowSettings loadShowSettings() {
  RegistryKey key(false);
  return readSettings(key.isOpen() ? &key : nullptr);
}

void saveShowSettings(const ShowSettings &settings) {
  RegistryKey key(true);
  if (key.isOpen())
    writeSettings(settings, key);
}

} // namespace show
