#pragma once

namespace hx {

// Addresses of the sessions that are alive. The handle test consults it before
// it reads anything behind a handle, so a stale or stray handle never faults.
void registerSession(const void *session);
void unregisterSession(const void *session);
bool isLiveSession(const void *session);

} // namespace hx
