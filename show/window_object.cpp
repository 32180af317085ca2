/*
 * Turns raw window messages into calls on a window's own object. WM_CREATE brings the object in as
 * the creation parameter, and its pointer is then kept at offset 0 of the window's extra bytes, so
 * the window class must reserve room for a pointer there. Later messages fetch that pointer,
 * unpack wParam and lParam and call the matching handler, while messages without a case go to the
 * system's default procedure.
 */
#include "show/window_object.h"

namespace show {

void WindowObject::attach(HWND handle) { window = handle; }
void WindowObject::onActivate(int, HWND, int) {}
void WindowObject::onActivateApp(int, DWORD) {}
void WindowObject::onCommand(int, HWND, int) {}
// WM_CLOSE is answered without the default procedure, so the window stays open unless an override
// destroys it.
void WindowObject::onClose() {}
LRESULT WindowObject::onCreate(CREATESTRUCTA *) { return 0; }
void WindowObject::onDestroy() {}
LRESULT WindowObject::onEraseBackground(HDC dc) { return DefWindowProcA(window, WM_ERASEBKGND, WPARAM(dc), 0); }
void WindowObject::onKeyDown(int, int, int, int) {}
void WindowObject::onLButtonDown(int, int, int, int) {}
void WindowObject::onLButtonUp(int, int, int) {}
void WindowObject::onRButtonDown(int, int, int, int) {}
void WindowObject::onRButtonUp(int, int, int) {}
void WindowObject::onMenuSelect(HMENU, int, HMENU, int) {}
void WindowObject::onMouseMove(int, int, int) {}
// The default procedure validates the update region; without that the system would keep sending
// WM_PAINT.
void WindowObject::onPaint() { DefWindowProcA(window, WM_PAINT, 0, 0); }
void WindowObject::onSize(int, int, int) {}
void WindowObject::onTimer(int) {}
void WindowObject::onNotify(int, NMHDR *) {}
void WindowObject::onVScroll(HWND, int, int) {}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto *createStruct = reinterpret_cast<CREATESTRUCTA *>(lParam);
    auto *object = static_cast<WindowObject *>(createStruct->lpCreateParams);
    // The handle is attached before onCreate runs, so an override can already use it there.
    object->attach(window);
    SetWindowLongPtrA(window, 0, LONG_PTR(object));
    return object->onCreate(createStruct);
  }
  auto *object = reinterpret_cast<WindowObject *>(GetWindowLongPtrA(window, 0));
  // Messages such as WM_NCCREATE arrive before WM_CREATE, while the extra bytes are still zero.
  if (!object)
    return DefWindowProcA(window, message, wParam, lParam);
  // The words are taken as signed: 0xFFF6 becomes -10, a point left of or above the client area.
  int x = short(LOWORD(lParam)), y = short(HIWORD(lParam)), keys = int(wParam);
  switch (message) {
  case WM_ACTIVATE:
    object->onActivate(LOWORD(wParam), HWND(lParam), HIWORD(wParam));
    return 0;
  case WM_ACTIVATEAPP:
    object->onActivateApp(int(wParam), DWORD(lParam));
    return 0;
  case WM_COMMAND:
    object->onCommand(LOWORD(wParam), HWND(lParam), HIWORD(wParam));
    return 0;
  case WM_CLOSE:
    object->onClose();
    return 0;
  case WM_DESTROY:
    object->onDestroy();
    return 0;
  case WM_ERASEBKGND:
    return object->onEraseBackground(HDC(wParam));
  case WM_KEYDOWN:
    object->onKeyDown(int(wParam), 1, short(LOWORD(lParam)), HIWORD(lParam));
    return 0;
  case WM_LBUTTONDOWN:
    object->onLButtonDown(0, x, y, keys);
    return 0;
  case WM_LBUTTONUP:
    object->onLButtonUp(x, y, keys);
    return 0;
  case WM_RBUTTONDOWN:
    object->onRButtonDown(0, x, y, keys);
    return 0;
  case WM_RBUTTONUP:
    object->onRButtonUp(x, y, keys);
    return 0;
  case WM_MENUSELECT: {
    HMENU menu = HMENU(lParam);
    int item = LOWORD(wParam), flags = HIWORD(wParam);
    // With MF_POPUP the item is a position, which is what GetSubMenu takes. A closing menu sends
    // flags 0xFFFF with a null menu, hence the test of menu.
    object->onMenuSelect(menu, item, (flags & MF_POPUP) && menu ? GetSubMenu(menu, item) : nullptr, flags);
    return 0;
  }
  case WM_MOUSEMOVE:
    object->onMouseMove(x, y, keys);
    return 0;
  case WM_PAINT:
    object->onPaint();
    return 0;
  case WM_SIZE:
    object->onSize(int(wParam), x, y);
    return 0;
  case WM_TIMER:
    object->onTimer(int(wParam));
    return 0;
  case WM_NOTIFY:
    object->onNotify(int(wParam), reinterpret_cast<NMHDR *>(lParam));
    return 0;
  case WM_VSCROLL:
    object->onVScroll(HWND(lParam), short(LOWORD(wParam)), HIWORD(wParam));
    return 0;
  default:
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

} // namespace show
