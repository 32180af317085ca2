#pragma once
#include "show/window_object.h"

#include "hxwavemix.h"

namespace show {

// The main window's object as the views see it.
class FrameWindow : public WindowObject {
public:
  // The session's DirectSound object, or null.
  virtual void *directSoundInUse() = 0;
  // The source's wave and image file names from the registry (each at most
  // size bytes; empty when missing).
  virtual void readSourceFiles(int source, char *waveName, char *imageName, int size) = 0;
  virtual void setSourceFiles(int source, const char *waveName, const char *imageName) = 0;
  // Starts or stops the source's sound as it lies inside or outside the room.
  virtual int syncSourcePlayback(int source) = 0;
  virtual void sourceInListenerFrame(Vector3 &out, int source) = 0;
  // A drag of a source in the axes a view shows: 0 when it cannot start.
  virtual int beginDrag(int source, int axes) = 0;
  virtual void dragTo(const Vector3 &point, int axes) = 0;
  virtual void endDrag() = 0;
};

} // namespace show
