/*
 * Owns the demo's main window and drives the program in it. Startup builds the window, status bar,
 * graphics and sound in that order; after that a loop empties the message queue and gives the
 * scene program one pass per round. Window messages find the object through a pointer stored in
 * the window and become calls on program_, which calls back through the SceneWindow overrides for
 * boxes, menu ticks, status text, resources and pictures. The status bar keeps only pointers to
 * its texts, so they live in the object. Shutdown goes through releaseAll, whose work is done
 * once.
 */
#include "scenedemo/program/win32/demo_window.h"

#include "scenedemo/program/commands.h"
#include "scenedemo/program/win32/boxes.h"

#include <commctrl.h>
#include <cstdio>
#include <mmsystem.h>

namespace hxdemo {

namespace {

constexpr char className[] = "HXDemoClass";

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    // TRUE lets the system give the focus to the dialog's default control.
    return TRUE;
  case WM_COMMAND:
    if (LOWORD(wParam) == IDOK) {
      EndDialog(dialog, 1);
      return TRUE;
    }
    return FALSE;
  case WM_CLOSE:
    EndDialog(dialog, 1);
    return FALSE;
  default:
    return FALSE;
  }
}

// Sets out only when it returns true, so the caller must test the result before using the key.
// VK_ADD and VK_SUBTRACT are the numeric keypad's keys; plus and minus on the main keyboard do not
// match.
bool cameraKeyOf(WPARAM key, CameraKey &out) {
  switch (key) {
  case VK_UP:
    out = CameraKey::up;
    return true;
  case VK_DOWN:
    out = CameraKey::down;
    return true;
  case VK_LEFT:
    out = CameraKey::left;
    return true;
  case VK_RIGHT:
    out = CameraKey::right;
    return true;
  case VK_PRIOR:
    out = CameraKey::pageUp;
    return true;
  case VK_NEXT:
    out = CameraKey::pageDown;
    return true;
  case VK_ADD:
    out = CameraKey::add;
    return true;
  case VK_SUBTRACT:
    out = CameraKey::subtract;
    return true;
  default:
    return false;
  }
}

} // namespace

bool registerDemoClass(HINSTANCE instance) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = DefWindowProcA; // each window takes its own at creation
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_HXDEMO));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = "HXDemoMenu";
  windowClass.lpszClassName = className;
  return RegisterClassA(&windowClass) != 0;
}

// Sound and scene go before the window whose handle they were given. When the user closed the
// window it is already destroyed but mainWindow still holds the old handle, hence the IsWindow
// test.
DemoWindow::~DemoWindow() {
  releaseAll();
  if (mainWindow && IsWindow(mainWindow))
    DestroyWindow(mainWindow);
}

bool DemoWindow::create(HINSTANCE instance, int showCommand, Sound3D *sound) {
  instance_ = instance;
  InitCommonControls();
  mainWindow = CreateWindowExA(0, className, "Halvix: DirectSound Demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, CW_USEDEFAULT, 480, 360, nullptr, nullptr, instance, nullptr);
  if (!mainWindow)
    return false;
  // The pointer is stored before the procedure is swapped, so mainWndProc finds its object from
  // the first message on. Messages sent during CreateWindowExA, such as WM_CREATE, have already
  // gone to DefWindowProcA.
  SetWindowLongPtrA(mainWindow, GWLP_USERDATA, LONG_PTR(this));
  SetWindowLongPtrA(mainWindow, GWLP_WNDPROC, LONG_PTR(mainWndProc));
  statusBar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, mainWindow,
                              HMENU(INT_PTR(IDC_STATUS_BAR)), instance, nullptr);
  if (!initGraphics())
    return false;
  // A sound passed in stays the caller's; only one opened here is owned through directSound_.
  if (!sound) {
    directSound_ = std::make_unique<DirectSound3D>(mainWindow);
    sound = directSound_.get();
  }
  if (!program_.initSound(*sound)) {
    program_.graphics().releaseAll();
    return false;
  }
  // Showing the window sends it WM_SIZE, which ends in resizeView, so the graphics must be set up
  // by now.
  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);
  accelerators = LoadAcceleratorsA(instance, "HXDemoAccel");
  program_.loadScene(timeGetTime());
  return true;
}

bool DemoWindow::initGraphics() {
  HDC dc = GetDC(mainWindow);
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(mainWindow, dc);
  if (bits != 8) {
    boxes().show(mainWindow, "Due to Graphical performance considerations\nThis application requires a 256 Color Mode",
                 "Display Settings.", MB_OK | MB_ICONWARNING);
    return false;
  }
  RECT client;
  GetClientRect(mainWindow, &client);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  return program_.initGraphics(client.right, client.bottom);
}

// Empties the whole queue before the one program pass. WM_QUIT stops the emptying and sets
// exitCode, yet the pass still runs once more before false is returned.
bool DemoWindow::runPass() {
  bool quit = false;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      exitCode = int(message.wParam);
      break;
    }
    // A key that matches an accelerator has already been sent on as WM_COMMAND, so it must not be
    // dispatched as a key too.
    if (!accelerators || !TranslateAcceleratorA(message.hwnd, accelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  program_.pass(timeGetTime());
  return !quit;
}

int DemoWindow::run() {
  // Sleep to the millisecond while the loop runs, not to the 15.6 ms tick.
  timeBeginPeriod(1);
  for (;;) {
    const DWORD began = timeGetTime();
    if (!runPass())
      break;
    Sleep(frameWait(began, timeGetTime()));
  }
  // Must match timeBeginPeriod with the same value, which is why the loop is left by break and not
  // by return.
  timeEndPeriod(1);
  releaseAll();
  return exitCode;
}

void DemoWindow::releaseAll() {
  if (released_)
    return;
  // Set before the work starts, so the destructor's call after run, or a call made during the
  // release, does nothing.
  released_ = true;
  // program_ was handed a reference to the sound in create, so it must let go before directSound_
  // is destroyed.
  program_.releaseAll();
  directSound_.reset();
}

LRESULT CALLBACK DemoWindow::mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *self = reinterpret_cast<DemoWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return self ? self->handle(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks hands it to DefWindowProcA at
// the end.
LRESULT DemoWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  case WM_SIZE:
    if (!program_.fullScreen())
      onSize(LOWORD(lParam), HIWORD(lParam));
    // A status bar places itself along the parent's bottom edge when it gets WM_SIZE, so it could
    // be created with zero size.
    if (statusBar && !program_.fullScreen())
      SendMessageA(statusBar, WM_SIZE, wParam, lParam);
    return 0;
  case WM_PAINT: {
    // Default handling still validates the update region; left invalid, it would make WM_PAINT
    // come again and again.
    if (program_.fullScreen() || !program_.graphics().app().device)
      break;
    RECT update;
    if (GetUpdateRect(mainWindow, &update, FALSE)) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(mainWindow, &paint);
      picture_.paint(dc);
      EndPaint(mainWindow, &paint);
    }
    return 0;
  }
  case WM_ACTIVATEAPP:
    // Our device needs no word of activation; full screen hides the cursor.
    if (program_.fullScreen() && wParam)
      while (ShowCursor(FALSE) > 0) {
      }
    return 0;
  case WM_KEYDOWN:
  case WM_KEYUP: {
    CameraKey key;
    // A held key repeats WM_KEYDOWN, so keyDown can come several times before its one keyUp.
    if (cameraKeyOf(wParam, key))
      message == WM_KEYDOWN ? program_.keyDown(key) : program_.keyUp(key);
    return 0;
  }
  case WM_COMMAND:
    onCommand(LOWORD(wParam));
    return 0;
  case WM_DRAWITEM:
    if (wParam != IDC_STATUS_BAR)
      break;
    drawStatusPart(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
    return TRUE;
  default:
    break;
  }
  return DefWindowProcA(mainWindow, message, wParam, lParam);
}

void DemoWindow::onSize(int width, int height) {
  if (statusBar) {
    // Right edges of the parts, -1 meaning up to the border: a width of 400 gives 0 to 200, 200 to
    // 320 and the rest.
    int parts[3] = {width / 2, width - 80, -1};
    SendMessageA(statusBar, SB_SETPARTS, 3, LPARAM(parts));
    // The parts are drawn here (drawStatusPart): Wine's own status bar
    // fills and writes them in black at 8 bits per pixel, where the
    // program runs.
    for (int part = 0; part < 3; ++part)
      SendMessageA(statusBar, SB_SETTEXTA, WPARAM(part | SBT_OWNERDRAW), LPARAM(statusTexts_[part]));
  }
  program_.graphics().resizeView(width, height);
}

void DemoWindow::onCommand(int id) {
  switch (id) {
  case IDM_ABOUT:
    // The box is modal and runs its own message loop inside this call, so the scene stands still
    // until it is closed.
    DialogBoxParamA(HINSTANCE(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE)), "AboutBox", mainWindow, aboutProc, 0);
    return;
  case IDM_EXIT:
    // Ends the loop without destroying the window; the destructor does that later.
    PostQuitMessage(0);
    return;
  default:
    program_.command(id);
  }
}

// ShowCursor counts up and down rather than setting a state, so each hide needs its own show.
void DemoWindow::showCursor(bool shown) { ShowCursor(shown ? TRUE : FALSE); }

void DemoWindow::message(const char *text, const char *caption, BoxIcon icon) {
  boxes().show(mainWindow, text, caption, MB_OK | (icon == BoxIcon::error ? MB_ICONERROR : MB_ICONWARNING));
}

BoxAnswer DemoWindow::askAbortRetryIgnore(const char *text, const char *caption) {
  switch (boxes().show(mainWindow, text, caption, MB_ABORTRETRYIGNORE | MB_ICONWARNING)) {
  case IDABORT:
    return BoxAnswer::abort;
  case IDRETRY:
    return BoxAnswer::retry;
  // Any answer other than abort or retry counts as ignore.
  default:
    return BoxAnswer::ignore;
  }
}

// Posted, not sent, so the caller finishes first. DefWindowProcA then destroys the window, and
// WM_DESTROY posts the quit message that ends run.
void DemoWindow::requestClose() { PostMessageA(mainWindow, WM_CLOSE, 0, 0); }

void DemoWindow::checkCommand(int id, bool checked) {
  // By command: the sound items sit in a sub-menu of the "&Sound" menu.
  CheckMenuItem(GetSubMenu(GetMenu(mainWindow), 3), UINT(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void DemoWindow::checkRendererItem(int position, bool checked) {
  // The position counts from 0 within the second top-level menu, separators included, so changing
  // the menu's order changes which item is ticked.
  CheckMenuItem(GetSubMenu(GetMenu(mainWindow), 1), UINT(position),
                MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Rewrites the buffer that the third part points at, then sets the same pointer again so that the
// part is redrawn with the new number.
void DemoWindow::showFps(int rate) {
  std::snprintf(statusTexts_[2], sizeof statusTexts_[2], "FPS: %i", rate);
  SendMessageA(statusBar, SB_SETTEXTA, 2 | SBT_OWNERDRAW, LPARAM(statusTexts_[2]));
}

void DemoWindow::drawStatusPart(const DRAWITEMSTRUCT &item) {
  // The face and text colours the status bar would use itself.
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_3DFACE));
  RECT text = item.rcItem;
  text.left += 2;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  // itemData is the pointer given with SB_SETTEXTA, here one of statusTexts_; -1 means the text
  // runs to its terminating zero.
  DrawTextA(item.hDC, reinterpret_cast<const char *>(item.itemData), -1, &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Finds, loads and locks in turn, and gives an empty result if a step fails. The bytes belong to
// the loaded module, so the caller must not free them.
ResourceBytes DemoWindow::resource(const char *type, int number) {
  HRSRC found = FindResourceA(instance_, MAKEINTRESOURCEA(number), type);
  HGLOBAL loaded = found ? LoadResource(instance_, found) : nullptr;
  const void *bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes)
    return {};
  return {static_cast<const uint8_t *>(bytes), SizeofResource(instance_, found)};
}

void DemoWindow::present(const scene::Device &device) { picture_.present(mainWindow, device); }

bool DemoWindow::beginFullScreen(int width, int height) { return display_.begin(mainWindow, width, height); }

void DemoWindow::endFullScreen() { display_.end(); }

void DemoWindow::presentFullScreen(const scene::Device &device, int rate) { display_.present(device, rate); }

} // namespace hxdemo
