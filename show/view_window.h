#pragma once
#include "show/window_object.h"

#include "hxwavemix.h"

namespace show {

// A view of the sources in the listener frame, as the frame uses it.
class ViewWindow : public WindowObject {
public:
  // The source whose sprite is nearest (x, y), or -1.
  virtual int hitTest(int x, int y) = 0;
  virtual int isOutsideRoom(int source) = 0;
  // Sprite moves between these two reach the screen together.
  virtual void beginUpdate() = 0;
  virtual void moveSprite(int source, const Vector3 &point) = 0;
  virtual void endUpdate() = 0;
};

// Top, Back and Side view, in that order; the frame calls them all.
constexpr int viewCount = 3;

} // namespace show
