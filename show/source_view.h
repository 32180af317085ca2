#pragma once
#include "show/frame_window.h"
#include "show/room.h"
#include "show/view_window.h"

namespace show {

// A source's picture in a view, centred on (x, y).
struct SourceSprite {
  int32_t x = 0, y = 0;
  RECT rect{}; // the bitmap around the centre, unscaled
  HBITMAP bitmap = nullptr;
  int32_t visible = 1;
  float scale = 1.0f;

  RECT screenRect() const;
};

// A memory context with a bitmap of the view's size selected.
struct OffscreenBuffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ replaced = nullptr;

  void create(HDC compatible, int width, int height);
  void release();
};

// A view of the room, the listener and the sprites in two of the listener
// frame's axes; the three kinds differ in their mapping and pictures.
class SourceView : public ViewWindow {
public:
  SourceView(FrameWindow &frame, float spriteScale);
  ~SourceView() override;

  int hitTest(int x, int y) override;
  int isOutsideRoom(int source) override;
  void beginUpdate() override;
  void moveSprite(int source, const Vector3 &point) override;
  void endUpdate() override;

  LRESULT onCreate(CREATESTRUCTA *createStruct) override;
  void onDestroy() override;
  LRESULT onEraseBackground(HDC dc) override;
  void onLButtonDown(int doubleClick, int x, int y, int keys) override;
  void onLButtonUp(int x, int y, int keys) override;
  void onMouseMove(int x, int y, int keys) override;
  void onPaint() override;
  void onSize(int sizeType, int width, int height) override;

  virtual void drawListener(HDC dc) = 0;
  virtual void drawLabel(HDC dc);
  virtual int dragAxes() = 0;
  virtual Vector3 pixelToMetres(int x, int y) = 0;
  virtual POINT metresToPixel(float x, float y, float z) = 0;
  // current with the view's two coordinates taken from pixel (x, y).
  virtual Vector3 dragPoint(const Vector3 &current, int x, int y) = 0;

  SourceSprite sprites[sourceCount];
  float spriteScale;
  int32_t width = 0, height = 0;
  int32_t radius = 0; // pixels for viewExtent / 2
  int32_t roomHalf = 0;
  HRGN dirtyRegion = nullptr;
  int32_t dragged = -1;
  // The two colours of the view, for displays with a palette.
  struct {
    WORD version = 0x300, count = 2;
    PALETTEENTRY entries[2] = {{210, 210, 210, 0}, {180, 180, 180, 0}};
  } logicalPalette;
  HPALETTE palette = nullptr;
  // The view without its sprites, as the latest paint drew it.
  OffscreenBuffer background;
  // Where an update puts the sprites together before they reach the screen.
  OffscreenBuffer composition;
  int32_t centreX = 0, centreY = 0;

protected:
  // Draws the view's name centred on x, its top at y.
  void drawText(HDC dc, const char *text, int x, int y);
  // Source 8 first, so that source 1 lies on top, as hitTest picks them.
  void drawSprites(HDC dc);
  void releaseBuffers();
  void addToDirtyRegion(const SourceSprite &sprite);

  FrameWindow &frame;
};

} // namespace show
