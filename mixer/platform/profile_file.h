#pragma once

namespace hx {

// True when a file exists at path at this moment.
bool fileExists(const char *path);

// The integer under key in section of the profile file at path, as the
// platform's profile reader parses it; fallback when the key is absent.
int profileInt(const char *section, const char *key, int fallback, const char *path);

} // namespace hx
