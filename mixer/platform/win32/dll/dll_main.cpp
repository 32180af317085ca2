#include "mixer/platform/module.h"

#include <windows.h>

// hxwavemix.dll is its own host: it records its instance handle, so its error
// texts, configuration file and window class belong to the DLL.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    hx::setModuleHandle(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
