#pragma once
#include <cstdint>
#include <memory>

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
// True when session is now the active one (it was, or none was); false
// when another session is.
bool claimCurrentSession(MixSession *session);
// No session is active any more, if session was.
void releaseCurrentSession(MixSession *session);

// Of the given drives (bit n for drive letter n), those whose mapped waves
// may be played: the local fixed disks, asked of the system at each play. A
// removable, remote or optical drive can go, or be swapped, while a wave is
// mapped from it, and the mix would then read a view whose pages fault.
uint32_t allowedDrives(uint32_t drives);

// The configuration reader of the library's module, made by the first
// session creation that finds none and dropped by every session close. Both
// happen under a lock of their own, and a creation keeps its share while it
// reads, so that sessions made and closed on different threads never read a
// freed reader. Null when out of memory.
std::shared_ptr<ConfigFile> sharedConfigReader();
void dropConfigReader();

} // namespace hx
