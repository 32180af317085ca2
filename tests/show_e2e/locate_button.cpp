// Prints where the OK button of the top-level window with the caption given
// lies on the screen: "x y" of its centre, for a driver of the pointer.
// Exit code 1 while there is no such window or button.
#include <windows.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2)
    return 2;
  HWND window = FindWindowA(nullptr, argv[1]);
  HWND button = window ? GetDlgItem(window, IDOK) : nullptr;
  RECT r;
  if (!button || !IsWindowVisible(button) || !GetWindowRect(button, &r))
    return 1;
  std::printf("%ld %ld\n", long((r.left + r.right) / 2), long((r.top + r.bottom) / 2));
  return 0;
}
