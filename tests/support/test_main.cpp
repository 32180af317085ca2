// The main of every test binary.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#include <tlhelp32.h>

namespace {

int testResult = 0;
HANDLE mainThread = nullptr;

// True when a thread other than the calling one still runs in this process.
bool otherThreadRuns() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return false;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Thread32First(snapshot, &entry); more && !found; more = Thread32Next(snapshot, &entry))
    found = entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId();
  CloseHandle(snapshot);
  return found;
}

DWORD WINAPI finish(void *) {
  WaitForSingleObject(mainThread, INFINITE);
  // A thread that will not end (a driver's) is left after a second.
  for (int wait = 0; wait < 100 && otherThreadRuns(); ++wait)
    Sleep(10);
  std::exit(testResult);
}

// GoogleTest watches every thread that uses its per-thread state (a
// SCOPED_TRACE, a failure) with a thread of its own that waits for that
// thread to end. Ending the process kills such a watcher in its wait, and
// Wine, under load, now and then crashes while it kills a waiting thread.
// So the main thread ends first, its watcher follows it, and the process
// ends from a last thread once the others are gone.
[[noreturn]] void exitWhenAlone(int result) {
  testResult = result;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, SYNCHRONIZE, FALSE, 0);
  if (!mainThread || !CreateThread(nullptr, 0, finish, nullptr, 0, nullptr))
    std::exit(result);
  ExitThread(DWORD(result));
}

} // namespace
#endif

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
#ifdef _WIN32
  exitWhenAlone(result);
#else
  return result;
#endif
}
