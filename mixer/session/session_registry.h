#pragma once

namespace hx {

class MixSession;

// The sessions that are alive, with the calls in flight on each. Every entry
// into a session (an exported function, a device's pump) is counted, so a
// close defers the destruction until the outermost call has returned: no
// call ever runs on a freed session, whatever its callbacks call.

// False when out of memory.
bool registerSession(MixSession *session);

// The session behind a handle, with one more call in flight; null when the
// handle names no live session or the session's close has begun. A stale or
// stray handle is never read.
MixSession *enterSession(const void *handle);
// Ends a call. The last call out of a closed session destroys it.
void leaveSession(MixSession *session);

// Closes a session the caller has entered and ends that call; false when
// another close of it had begun first. When this thread is inside a call
// further out (a callback of this or another session), the last call out
// destroys the session on its way out; otherwise the close waits for the
// calls of other threads to return and destroys it at once.
bool closeSession(MixSession *session);

// True while the handle names a session whose close has not begun.
bool isLiveSession(const void *handle);

// Sessions made and not yet destroyed, closing ones included.
int sessionCount();

// Deactivates and destroys a session no call is in any more (mix_session.cpp).
void destroySession(MixSession *session);

} // namespace hx
