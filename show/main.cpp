#include "mixer/platform/module.h"
#include "show/show_program.h"

#include <windows.h>

// The show program hosts the library: its instance handle is the library's
// module handle (error texts, configuration file, window class).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int) {
  hx::setModuleHandle(instance);
  return show::runShow(instance, previousInstance, SW_SHOWDEFAULT);
}
