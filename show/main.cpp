#include "mixer/platform/module.h"

#include <windows.h>

// The show program hosts the library: its instance handle is the library's
// module handle (error texts, configuration file, window class).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hx::setModuleHandle(instance);
  return 0;
}
