#pragma once
#include <cstdint>

namespace hx {

class ConfigFile;
class MixSession;

// Library-wide state shared by every session. These are plain process-wide
// values without a lock of their own.
void setLastError(int number);
// Returns the last-error number and clears it.
int takeLastError();

// The active session, the one HXWaveMixPump drives.
MixSession *currentSession();
void setCurrentSession(MixSession *session);

// Drives whose mapped waves may be played: bit n for drive letter n. Empty,
// and nothing in the library changes it.
uint32_t allowedDrives();

// The configuration reader, made by the first session creation that finds
// none and dropped by every session close.
ConfigFile *configReader();
void setConfigReader(ConfigFile *reader);
void dropConfigReader();

} // namespace hx
