#pragma once
#include <windows.h>

namespace show {

// Every window of the program is one of these: the shared window procedure
// finds the object in the window's extra bytes and calls its handler. The
// slot order is fixed; a handler that is not overridden does nothing.
class WindowObject {
public:
  virtual ~WindowObject() = default;
  virtual void attach(HWND handle);
  virtual void onActivate(int state, HWND otherWindow, int minimized);
  virtual void onActivateApp(int active, DWORD threadId);
  virtual void onCommand(int id, HWND control, int notifyCode);
  virtual void onClose();
  virtual LRESULT onCreate(CREATESTRUCTA *createStruct);
  virtual void onDestroy();
  virtual LRESULT onEraseBackground(HDC dc);
  virtual void onKeyDown(int key, int down, int repeatCount, int keyFlags);
  virtual void onLButtonDown(int doubleClick, int x, int y, int keys);
  virtual void onLButtonUp(int x, int y, int keys);
  virtual void onRButtonDown(int doubleClick, int x, int y, int keys);
  virtual void onRButtonUp(int x, int y, int keys);
  virtual void onMenuSelect(HMENU menu, int item, HMENU submenu, int flags);
  virtual void onMouseMove(int x, int y, int keys);
  virtual void onPaint();
  virtual void onSize(int sizeType, int width, int height);
  virtual void onTimer(int id);
  virtual void onNotify(int id, NMHDR *header);
  virtual void onVScroll(HWND control, int code, int position);

  HWND window = nullptr;
};

// The window procedure of both window classes; the creation parameter is
// the window's object.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace show
