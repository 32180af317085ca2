/*
 * Builds the program's windows around one frame object and three view objects, then runs them
 * until the quit message. Each window receives its object as its creation parameter, and the frame
 * is handed its bars before it starts the mixer. The main loop empties the message queue, runs the
 * CPU display and the path tick when they are due, and sleeps until the next message or job.
 */
#include "show/show_program.h"

#include "show/resource.h"
#include "show/views.h"

#include <commctrl.h>
#include <mmsystem.h>

namespace show {

namespace {

constexpr uint32_t cpuInterval = 1000; // milliseconds

TBBUTTON button(int image, int command, BYTE style, BYTE state) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = BYTE(TBSTATE_ENABLED | state);
  b.fsStyle = style;
  return b;
}

TBBUTTON separator() {
  TBBUTTON b{};
  b.fsStyle = TBSTYLE_SEP;
  return b;
}

// Milliseconds until a job last run at stamp is due again (more than
// interval passed).
uint32_t untilDue(uint32_t now, uint32_t stamp, uint32_t interval) {
  // With stamp 500 and interval 1000, now 1200 gives 1001 - 700 = 301, because the loop wants more
  // than the interval to have passed. The unsigned difference stays right when the clock wraps.
  uint32_t passed = now - stamp;
  return passed > interval ? 0 : interval + 1 - passed;
}

} // namespace

bool registerWindowClasses(HINSTANCE instance) {
  WNDCLASSA frameClass{};
  frameClass.style = CS_HREDRAW | CS_VREDRAW;
  frameClass.lpfnWndProc = windowProcedure;
  frameClass.cbWndExtra = sizeof(WindowObject *);
  frameClass.hInstance = instance;
  frameClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SHOW));
  frameClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frameClass.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  frameClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
  frameClass.lpszClassName = "KV95Show";
  // The copy keeps the procedure and the extra bytes for the object pointer.
  WNDCLASSA viewClass = frameClass;
  viewClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  viewClass.lpszMenuName = nullptr;
  viewClass.lpszClassName = "KV95 Client";
  return RegisterClassA(&frameClass) && RegisterClassA(&viewClass);
}

// The frame keeps a reference to the array, not a copy, so it can be made before the views, which
// need the frame.
ShowProgram::ShowProgram() : frame(new ShowFrame(views)) {
  views[0] = new TopView(*frame);
  views[1] = new BackView(*frame);
  views[2] = new SideView(*frame);
}

ShowProgram::~ShowProgram() {
  for (ViewWindow *view : views)
    delete view;
  delete frame;
}

bool ShowProgram::create(HINSTANCE instance, int showState) {
  mainWindow = CreateWindowExA(0, "KV95Show", "KV95Show", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, frame);
  if (!mainWindow)
    return false;
  const TBBUTTON buttons[] = {
      separator(),
      button(0, ID_SPEAKERS, TBSTYLE_CHECKGROUP, TBSTATE_CHECKED),
      button(1, ID_HEADPHONES, TBSTYLE_CHECKGROUP, 0),
      separator(),
      button(2, ID_SMALL_ROOM, TBSTYLE_CHECKGROUP, 0),
      button(3, ID_MEDIUM_ROOM, TBSTYLE_CHECKGROUP, TBSTATE_CHECKED),
      button(4, ID_LARGE_ROOM, TBSTYLE_CHECKGROUP, 0),
      separator(),
      button(5, ID_ENABLE, TBSTYLE_CHECK, TBSTATE_CHECKED),
      separator(),
      button(6, ID_CROSSOVER, TBSTYLE_CHECK, TBSTATE_CHECKED),
      button(7, ID_ENHANCED_REAR, TBSTYLE_CHECK, TBSTATE_CHECKED),
  };
  frame->toolbar = CreateToolbarEx(mainWindow, WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS, IDC_TOOLBAR, 9, instance,
                                   IDB_TOOLBAR, buttons, int(std::size(buttons)), 16, 16, 16, 16, sizeof(TBBUTTON));
  HMENU menu = GetMenu(mainWindow);
  // Matches the buttons checked above. This must precede startMixer, which reads the speaker check
  // from the menu.
  CheckMenuItem(menu, ID_SPEAKERS, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(menu, ID_MEDIUM_ROOM, MF_BYCOMMAND | MF_CHECKED);
  frame->statusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_BORDER, nullptr, mainWindow, IDC_STATUS_BAR);
  for (int i = 0; i < viewCount; ++i)
    CreateWindowExA(0, "KV95 Client", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0,
                    mainWindow, HMENU(INT_PTR(IDC_TOP_VIEW + i)), instance, views[i]);
  accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
  // Showing the window brings its first size message, and onSize then places the bars and views,
  // so all of them must exist by now.
  ShowWindow(mainWindow, showState);
  // A failure here still returns true: startMixer has posted the quit message, and run returns its
  // code 1.
  frame->startMixer();
  return true;
}

int ShowProgram::run() {
  uint32_t cpuStamp = timeGetTime(), tickStamp = cpuStamp;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT)
        return int(message.wParam);
      // Accelerators come before the dialog's own keys, so they reach the main window while the
      // volumes dialog is active.
      if (TranslateAcceleratorA(mainWindow, accelerators, &message))
        continue;
      if (frame->volumesDialog && IsDialogMessageA(frame->volumesDialog, &message))
        continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    uint32_t now = timeGetTime();
    if (now - cpuStamp > cpuInterval) {
      frame->updateCpuUsage();
      // The stamp takes the present time, so runs missed during a delay are not made up.
      cpuStamp = now;
    }
    if (now - tickStamp > tickMilliseconds) {
      frame->pathTick();
      tickStamp = now;
    }
    // Sleep until a message arrives or the next job is due.
    now = timeGetTime();
    DWORD wait = std::min(untilDue(now, tickStamp, tickMilliseconds), untilDue(now, cpuStamp, cpuInterval));
    // MWMO_INPUTAVAILABLE also wakes the loop for input already in the queue, which would
    // otherwise wait out the time.
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

int runShow(HINSTANCE instance, HINSTANCE previousInstance, int showState) {
  if (!previousInstance && !registerWindowClasses(instance))
    return 0;
  InitCommonControls();
  ShowProgram program;
  if (!program.create(instance, showState))
    return 0;
  return program.run();
}

} // namespace show
