// Prints where the running show's Top view puts the listener on the screen
// and how many pixels stand for 5 m: "x y radius", for a driver of the
// pointer. Exit code 1 while the view does not exist yet.
#include <windows.h>

#include <algorithm>
#include <cstdio>

int main() {
  HWND main = FindWindowA("KV95Show", "KV95Show");
  HWND top = main ? GetDlgItem(main, 666) : nullptr;
  RECT client;
  if (!top || !GetClientRect(top, &client) || client.right == 0)
    return 1;
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(top, &centre);
  std::printf("%ld %ld %ld\n", long(centre.x), long(centre.y), long(std::min(client.right, client.bottom) / 2 - 25));
  return 0;
}
