/*
 * Passes text to an attached debugger through the ANSI debug output call.
 */
#include <windows.h>

namespace hx {

void systemDebugOutput(const char *text) { OutputDebugStringA(text); }

} // namespace hx
