#pragma once
#include "show/show_frame.h"
#include "show/view_window.h"

#include <windows.h>

namespace show {

// The two window classes of the program; false when one cannot be
// registered.
bool registerWindowClasses(HINSTANCE instance);

// The program from its windows to its end: the frame, the three views, the
// main window with its bars, and the main loop.
class ShowProgram {
public:
  ShowProgram();
  // Deletes the views, then the frame.
  ~ShowProgram();
  ShowProgram(const ShowProgram &) = delete;
  ShowProgram &operator=(const ShowProgram &) = delete;

  // Creates the windows and starts the mixer; false when the main window
  // cannot be created.
  bool create(HINSTANCE instance, int showState);
  // Runs until the quit request; its exit code.
  int run();

  ShowFrame *frame;
  ViewWindow *views[viewCount];
  HWND mainWindow = nullptr;
  HACCEL accelerators = nullptr;
};

// The program entry's work after it handed the library its module handle.
int runShow(HINSTANCE instance, HINSTANCE previousInstance, int showState);

} // namespace show
